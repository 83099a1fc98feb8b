// The placements of rewarded videos.
#pragma once

#include "services/model/ads_placements_setting.h"

namespace Source {

// Each member starts with a setting of its own from Create, so two AdsPlacements objects share
// none until one is copied from the other.
struct AdsPlacements {
    using Setting = Shared<AdsPlacementsSetting>;

    // The cap of a placement that is created without a second argument.
    static constexpr int NoCap = -1;
    static Setting Create(const char* placement, int maxCap = NoCap) {
        return Make<AdsPlacementsSetting>(placement, maxCap);
    }

    Setting General = Create("RewardedVideo_General");
    Setting TaxiOffer = Create("RewardedVideo_TaxiOffer");
    Setting RichGuyOffer = Create("RewardedVideo_RichGuyOffer");
    Setting VipCampaignOffer = Create("RewardedVideo_VipCampaignOffer");
    Setting SkipNightOffer = Create("RewardedVideo_SkipNightOffer");
    Setting CleanRoomsOffer = Create("RewardedVideo_CleanRoomsOffer");
    Setting OfflineIncomeX2 = Create("RewardedVideo_OfflineIncomeX2");
    // The placement's name differs from the member's, so a search for one does not find the other.
    Setting RemoveNegativeProfitOffer = Create("RewardedVideo_IgnoreExpenses");
    // The one placement here with a cap: Create passes 4 on instead of NoCap.
    Setting LandmarkOffer = Create("RewardedVideo_LandmarkOffer", 4);
    Setting TaxiOfferEvent = Create("RewardedVideo_TaxiOfferEvent");
    Setting TaxiOfferEventCart = Create("RewardedVideo_TaxiOfferEventCart");
    Setting ImportResourcesOffer = Create("RewardedVideo_ImportResourcesOffer");
    Setting MergeBubblePop = Create("RewardedVideo_MergeBubblePop");
    Setting MergeEnergyPurchase = Create("RewardedVideo_MergeEnergyPurchase");
    Setting SpinWheelExtraSpin = Create("RewardedVideo_SpinWheelExtraSpin");
    // This name lacks the "Merge" of the member's.
    Setting MergeRefreshShopItems = Create("RewardedVideo_RefreshShopItems");
    Setting TripleRewardCard = Create("RewardedVideo_TripleRewardCard");

    // All of them, in the order above.
    List<Setting> AdsPlacementsSettings() const;
    void Describe(Fields& fields);
};

class AdsSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    // Held by value, so the placements exist with their defaults as soon as the asset does.
    AdsPlacements Placements;
};

} // namespace Source
