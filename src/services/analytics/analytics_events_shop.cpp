// The events of advertisements, tracking consent, the shop and purchases.
#include "features/bonuses/ads_bonus_service.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_utils.h"
#include "services/analytics/reward_parameters.h"
#include "services/kit/fennow_kit.h"
#include "shop/model/iap_item_info.h"
#include "state/model/balance/global_records.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/save/player_progress_data.h"

namespace Source {
namespace {

// Counts of watched videos that get an event of their own, such as "RV15". Adding a number here is
// enough to add its event, since SendRVCounter builds the name from the count.
constexpr std::array VideoMilestones{3, 5, 7, 10, 15, 20, 30, 40, 50, 100, 200, 300};

// Narrows the store's price to the float used for "Amount" in the purchase events.
float LocalizedPriceOf(const Product& product) {
    return static_cast<float>(product.LocalizedPrice);
}

} // namespace

// Takes another path than the other video events: the offer goes to the kit under
// FennowEventRvType, and AcquisitionEventService is told of the impression. Nothing passes through
// Send.
void AnalyticsEvents::RVImpression(const AdsPlacementsSetting& placement) {
    FennowKit().TrackRewardedOffer(placement.FennowEventRvType(), "");
    AcquisitionEventService::OnRWImpression();
}

void AnalyticsEvents::OnRVWatched(const AdsPlacementsSetting& placement) {
    TrackRvEvent(placement, "RVWatched");
}

void AnalyticsEvents::RVCanceled(const AdsPlacementsSetting& placement) {
    TrackRvEvent(placement, "RVCanceled");
}

// Takes the two things SendVideoEvent needs from the placement: the identifier to report and the
// offer type by which a bonus is looked up.
void AnalyticsEvents::TrackRvEvent(const AdsPlacementsSetting& placement,
                                   const std::string& eventName) {
    SendVideoEvent(eventName, placement.EventRvType(), placement.AdsOfferType);
}

// No placement is known here, so the identifier is derived from the offer type through
// OfferNameHere.
void AnalyticsEvents::OnRVMinimized(AdsOfferType type) {
    SendVideoEvent("RVMinimized", OfferNameHere(type), type);
}

// Adds the state of the ads bonus to a video event when the offer has one. The reward and the last
// step come from the bonus's current level, and the step is the number of ads watched.
void AnalyticsEvents::SendVideoEvent(const std::string& title, const std::string& id,
                                     AdsOfferType offer) {
    const AnalyticsParameters identity{{"ID", id}};
    const auto bonus = _utils->AdsBonusService->GetAdsBonus(offer);
    // An offer without a bonus is still reported, with its identifier alone.
    if (!bonus) return Send(title, identity);

    const AdsBonusLevelEconomy& level = *bonus->ViewOrigin->CurrentLevelEconomy;
    const AnalyticsParameters steps{{"Step", bonus->ViewOrigin->AdsWatched.Value()},
                                    {"MaxStep", level.AdsCount}};
    Send(title, Joined(identity, RewardParameters::ForBridge(*level.Reward->FirstOrNone()), steps));
}

void AnalyticsEvents::OnRVFailed(const std::string& typePlace, int errorCode,
                                 const std::string& networkName) {
    // The error code is sent as text, and the network's name takes the "Type" key.
    Send("RVFailed", {{"ID", typePlace}, {"Result", ToText(errorCode)}, {"Type", networkName}});
}

void AnalyticsEvents::AdsProgression_LevelUp(AdsBonusType type, int level) {
    Send("AdsProgrLevelUp", {{"ID", NameOf(type)}, {"Step", level}});
}

void AnalyticsEvents::ShowInterstitial(const std::string& trigger) {
    Send("InterstitialWatched", {{"ID", trigger}});
}

// Each comparison is for an exact count, so the method relies on being called for every single
// video: a jump from 9 to 11 would miss both events of the tenth. A repeated call with the same
// count sends them again.
void AnalyticsEvents::SendRVCounter(int count) {
    const bool isFirstDay = _utils->DaysSince(PlayerProgressData::RegistrationDayKey) == 0;
    // The third and fifth videos have an extra event only on the day of registration. On that day
    // a count of 3 sends both SendRV3InRd0 and "RV3"; on a later day it sends just "RV3". The
    // extra events for 10 and 20 have no such limit.
    if (count == 3 && isFirstDay) SendRV3InRd0();
    if (count == 5 && isFirstDay) SendRV5InRd0();
    if (count == 10) SendRV10();
    if (count == 20) SendRV20();
    if (std::ranges::count(VideoMilestones, count) > 0) Send(Format("RV{0}", count));
}

// These four borrow the names of the social network's standard events, and carry no game state.
void AnalyticsEvents::SendRV3InRd0() { SendEvent({"fb_mobile_initiated_checkout"}); }
// Raised on SendEvent directly instead of through Send. AnalyticsService attaches
// EventsOnSendEvent to it in Init.
void AnalyticsEvents::SendRV5InRd0() { SendEvent({"fb_mobile_add_to_cart"}); }
void AnalyticsEvents::SendRV10() { SendEvent({"fb_mobile_add_payment_info"}); }
void AnalyticsEvents::SendRV20() { SendEvent({"fb_mobile_level_achieved", {{"fb_level", 0}}}); }

// Mind the names: this method sends "TrackAdRevenueOld", while "TrackAdRevenue" is sent by
// TrackAdRevenue2. It also reports every amount it is given, including zero.
void AnalyticsEvents::TrackAdRevenue(const AdInfo& adInfo,
                                     const std::string& adsPlacementsSetting) {
    SendAdRevenue("TrackAdRevenueOld", adInfo, adsPlacementsSetting);
}

void AnalyticsEvents::TrackAdRevenue2(const std::optional<AdInfo>& adInfo,
                                      const std::string& currentPlacementId) {
    // Missing information and revenue of zero or less produce no event.
    if (adInfo && adInfo->Revenue > 0) SendAdRevenue("TrackAdRevenue", *adInfo, currentPlacementId);
}

// The currency is fixed as "USD" and no conversion takes place, so the revenue must already be in
// dollars.
void AnalyticsEvents::SendAdRevenue(const std::string& title, const AdInfo& adInfo,
                                    const std::string& source) {
    Guarded([&] {
        Send(title, {{"ID", adInfo.AdUnitIdentifier},
                     {"SubID", adInfo.NetworkPlacement},
                     {"Source", source},
                     {"Type", "USD"},
                     {"Amount", adInfo.Revenue}});
    });
}

void AnalyticsEvents::IDFA_Game(int type, bool result) { SendConsent("IDFAGame", type, result); }

void AnalyticsEvents::IDFA_Native(int type, bool result) {
    SendConsent("IDFANative", type, result);
}

// Both consent questions share these parameters and differ only in the event's title. The answer
// is sent as a readable text, not as a bool.
void AnalyticsEvents::SendConsent(const std::string& title, int type, bool result) {
    Send(title, {{"Type", ToText(type)}, {"Result", result ? "Allow" : "Don't allow"}});
}

void AnalyticsEvents::PurchaseSuccess(const IAPItemInfo& item, const std::string& purchaseToken,
                                      const Product& product) {
    // A purchase without a token is not reported at all.
    if (purchaseToken.empty()) return;
    // The count is read from the installation's purchase data at this moment, so whether it
    // includes the present purchase depends on when the caller updates that data.
    Send("PurchaseSuccess",
         {{"ID", item.StoreId()},
          {"PurchaseToken", purchaseToken},
          {"Amount", LocalizedPriceOf(product)},
          {"Count", _utils->Installation().IapPurchaseData.GetOr(item.StoreId())},
          {"Type", product.IsoCurrencyCode}});
}

// The token here is the product's own transaction identifier, whereas PurchaseSuccess is handed
// its token by the caller.
void AnalyticsEvents::PurchaseFailed(const Product& product) {
    Send("PurchaseFailed", {{"ID", product.Id},
                            {"PurchaseToken", product.TransactionId},
                            {"Type", product.IsoCurrencyCode},
                            {"Amount", LocalizedPriceOf(product)}});
}

void AnalyticsEvents::IAPAccept(const Product& product, PopupType lastOpenPopup) {
    Send("IAPAccept", {{"ID", product.Id},
                       {"Amount", LocalizedPriceOf(product)},
                       {"Source", NameOf(lastOpenPopup)},
                       {"Type", product.IsoCurrencyCode}});
}

// Has the same four keys as IAPAccept, but reads them from the shop's item, since no store Product
// is passed in. The price is the item's LocalizePrice.
void AnalyticsEvents::IAPView(const IAPItemInfo& product, PopupType lastOpenPopup) {
    Send("IAPView", {{"ID", product.StoreId()},
                     {"Amount", product.LocalizePrice},
                     {"Source", NameOf(lastOpenPopup)},
                     {"Type", product.CurrencyCode}});
}

void AnalyticsEvents::ShopOpen(PopupType shopType) { Send("ShopOpen", {{"ID", NameOf(shopType)}}); }

void AnalyticsEvents::ShopTabView(PopupType shopType, const std::string& tabType) {
    Send("ShopTabView", {{"ID", NameOf(shopType)}, {"Type", tabType}});
}

void AnalyticsEvents::ShopClose(PopupType shopType) {
    Send("ShopClose", {{"ID", NameOf(shopType)}});
}

void AnalyticsEvents::OpenCrossPromoWindow(const std::string& crossPromoId) {
    Send("CrossPromoImpression", {{"ID", crossPromoId}});
}

void AnalyticsEvents::AcceptCrossPromo(const std::string& crossPromoId) {
    Send("CrossPromoAccept", {{"ID", crossPromoId}});
}

} // namespace Source
