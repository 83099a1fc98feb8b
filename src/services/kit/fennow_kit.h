// The game's side of the publisher's kit: its start, and the values that the publisher tunes.
#pragma once

#include "core/prelude.h"
#include "engine/platform/kits/publisher_kit.h"

namespace Source {

using FennowKitConfig = PublisherKitConfig;

// An interval is two whole numbers with a comma between them.
struct FennowKitGameConfig {
    // The defaults, overlaid with whatever the kit has fetched.
    static FennowKitGameConfig Current();

    void Describe(Fields& fields);

    std::string ABTestGroupId;
    int some_param = 0;
    float other_param = 2;
    std::string string_param;
    std::string RichGuySpawnIntervalMinutes = "255,255";
    std::string SpawnGuestsEventInterval = "100,150";
    std::string SpawnGuestsWizardryInterval = "80,120";
    std::string SpawnGuestsEventCart = "160,240";
    // Minutes bought by one video.
    int VipCampaignTimePerAds = 20;
    // Hard currency for a rating; 0 shows no reward.
    int RateBonusReward = 0;
    // Whole days after registration before interstitials are shown.
    int MinRDForInterstitial = 10;
    // 1 lets the piggy bank's maximum grow with its purchases.
    int ProgressivePiggyBank = 1;
};

IPublisherKit& FennowKit();

namespace FennowKitApp {

inline constexpr std::string_view AD_INTERSTITIAL = "ad_interstitial";
inline constexpr std::string_view AD_REWARDED = "ad_rewarded";
inline constexpr bool notificationsEnabled = true;
inline constexpr bool purchasesEnabled = true;

// Runs once, before the first scene.
void init();

} // namespace FennowKitApp

} // namespace Source
