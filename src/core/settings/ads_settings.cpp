/*
 * Names every placement twice, once for storage and once as a plain list. A new member of
 * AdsPlacements therefore has to be added to Describe and to AdsPlacementsSettings, or it is left
 * out of one of them.
 */
#include "core/settings/ads_settings.h"

#include "engine/data/codec.h"

namespace Source {

void AdsPlacements::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, General, TaxiOffer, RichGuyOffer, VipCampaignOffer, SkipNightOffer,
                    CleanRoomsOffer, OfflineIncomeX2, RemoveNegativeProfitOffer, LandmarkOffer,
                    TaxiOfferEvent, TaxiOfferEventCart, ImportResourcesOffer, MergeBubblePop,
                    MergeEnergyPurchase, SpinWheelExtraSpin, MergeRefreshShopItems,
                    TripleRewardCard);
}

void AdsSettings::Describe(Fields& fields) { fields("Placements", Placements); }

// Builds a new list on each call. Its entries are the shared settings that the members hold, not
// copies of them.
List<AdsPlacements::Setting> AdsPlacements::AdsPlacementsSettings() const {
    return {General,         TaxiOffer,           RichGuyOffer,       VipCampaignOffer,
            SkipNightOffer,  CleanRoomsOffer,     OfflineIncomeX2,    RemoveNegativeProfitOffer,
            LandmarkOffer,   TaxiOfferEvent,      TaxiOfferEventCart, ImportResourcesOffer,
            MergeBubblePop,  MergeEnergyPurchase, SpinWheelExtraSpin, MergeRefreshShopItems,
            TripleRewardCard};
}

} // namespace Source
