#include "core/settings/ads_settings.h"

#include "engine/data/codec.h"

namespace Source {

void AdsPlacements::Describe(Fields& fields) {
    fields("General", General);
    fields("TaxiOffer", TaxiOffer);
    fields("RichGuyOffer", RichGuyOffer);
    fields("VipCampaignOffer", VipCampaignOffer);
    fields("SkipNightOffer", SkipNightOffer);
    fields("CleanRoomsOffer", CleanRoomsOffer);
    fields("OfflineIncomeX2", OfflineIncomeX2);
    fields("RemoveNegativeProfitOffer", RemoveNegativeProfitOffer);
    fields("LandmarkOffer", LandmarkOffer);
    fields("TaxiOfferEvent", TaxiOfferEvent);
    fields("TaxiOfferEventCart", TaxiOfferEventCart);
    fields("ImportResourcesOffer", ImportResourcesOffer);
    fields("MergeBubblePop", MergeBubblePop);
    fields("MergeEnergyPurchase", MergeEnergyPurchase);
    fields("SpinWheelExtraSpin", SpinWheelExtraSpin);
    fields("MergeRefreshShopItems", MergeRefreshShopItems);
    fields("TripleRewardCard", TripleRewardCard);
}

void AdsSettings::Describe(Fields& fields) { fields("Placements", Placements); }

List<AdsPlacements::Setting> AdsPlacements::AdsPlacementsSettings() const {
    return {General,         TaxiOffer,           RichGuyOffer,       VipCampaignOffer,
            SkipNightOffer,  CleanRoomsOffer,     OfflineIncomeX2,    RemoveNegativeProfitOffer,
            LandmarkOffer,   TaxiOfferEvent,      TaxiOfferEventCart, ImportResourcesOffer,
            MergeBubblePop,  MergeEnergyPurchase, SpinWheelExtraSpin, MergeRefreshShopItems,
            TripleRewardCard};
}

} // namespace Source
