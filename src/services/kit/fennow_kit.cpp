/*
 * Reads the publisher's tuned values from the kit's JSON, and starts the kit with the application
 * key from the deployment settings.
 */
#include "services/kit/fennow_kit.h"

#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"

namespace Source {

FennowKitGameConfig FennowKitGameConfig::Current() {
    FennowKitGameConfig config;
    // Parses the kit's JSON anew on each call, so a caller that keeps the result does not see
    // values fetched later.
    FillFromJson(config, FennowKit().GameConfig());
    return config;
}

void FennowKitGameConfig::Describe(Fields& fields) {
    // The member names serve as the JSON keys, so renaming a member cuts it off from its tuned
    // value.
    HARTHOLD_FIELDS(fields, ABTestGroupId, some_param, other_param, string_param,
                    RichGuySpawnIntervalMinutes, SpawnGuestsEventInterval,
                    SpawnGuestsWizardryInterval, SpawnGuestsEventCart, VipCampaignTimePerAds,
                    RateBonusReward, MinRDForInterstitial, ProgressivePiggyBank);
}

IPublisherKit& FennowKit() { return Outside<IPublisherKit>(); }

void FennowKitApp::init() {
    FennowKit().Initialize(
        FennowKitConfig{.appKey = Outside<DeploymentSettings>().PublisherAppKey});
}

} // namespace Source
