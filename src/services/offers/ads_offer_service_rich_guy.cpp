/*
 * Lets a visiting character offer soft currency for a rewarded video. Character events open and
 * close the offer, and a view request either refreshes the amount or starts the video, whose
 * callback pays it. The amount comes from constants of the loaded location, its star progress, a
 * running campaign and a card bonus. It is recalculated on several signals and kept in
 * `_currentAdsReward`, which both the view and the payout read.
 */
#include "services/offers/ads_offer_service_rich_guy.h"

#include "cards/card_bonus_service.h"
#include "characters/model/character_events.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/float_extensions.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offers.h"
#include "shop/ad_offers/watch_ads_windows.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/location_economy.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/rewards/reward_array_applier_service.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

#include <cmath>

namespace Source {
namespace {

constexpr float Percent = 100;

// A missing constant and one that is not a number both end in the exception, so no caller goes on
// with a made-up value.
float Constant(const LocationEconomy& economy, std::string_view key) {
    const std::optional<std::string> text = economy.GetLocationConstantValue(key);
    const std::optional<float> value = text ? ParseFloat(*text) : std::nullopt;
    if (!value) throw FormatError(Format("The location constant {0} is not a number", key));
    return *value;
}

} // namespace

void AdsOfferService_RichGuy::Init() {
    // The constants must be read before the amount is worked out from them. If reading throws, the
    // calculation here is skipped and the earlier amount stays until the next trigger.
    Subscribe<EventLocationLoaded>([this](const auto&) {
        ReadConstants();
        CalculateAdsReward();
    });
    Subscribe<EventRichGuyCharacterGotToTarget>([this](const auto&) { SetCanOffer(true); });
    Subscribe<EventRichGuyCharacterStoppedOffering>([this](const auto&) { SetCanOffer(false); });
    SubscribeOnView<EventRichGuySkippedByUser>([this](const auto&) { SetCanOffer(false); });
    SubscribeOnView(&AdsOfferService_RichGuy::OnRequest);
    // Nothing here listens to the campaign's time or the card bonus: a change of either shows at
    // the next recalculation, at the latest when the offer opens or the window asks.
    Get::Service<AverageEconomicsService>()->OnRecalculateEnd.Add(
        this, &AdsOfferService_RichGuy::CalculateAdsReward);
    Get::ViewVars().CurrentLocationStarsProgress.AddListener(
        this, [this](float) { CalculateAdsReward(); }, true);
}

void AdsOfferService_RichGuy::ReadConstants() {
    const Shared<LocationEconomy>& economy =
        Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    // Without an economy the constants read earlier stay in force.
    if (!economy) return;
    // Each is replaced as it is read, so a broken one leaves those after it as they were.
    _vipPatronParamA = Constant(*economy, "VipPatronParamA");
    _vipPatronParamB = Constant(*economy, "VipPatronParamB");
    _vipPatronParamC = Constant(*economy, "VipPatronParamC");
    _vipPatronHartholdBase = Constant(*economy, "VipPatronHartholdBase");
    _vipPatronParamX2Ads = Constant(*economy, "VipPatronParamX2Ads");
}

// The campaign multiplies only the part that grows with the stars; the base is added after it, and
// the card bonus raises the whole sum. With A = 2, B = 0.1, C = 3, H = 100, X = 2, a progress of
// 0.5 and a bonus of 0.1, the percent is 50 and the star part 250 + 150 = 400. The campaign makes
// it 800, the base 900 and the bonus 990; without the campaign it is 550.
float AdsOfferService_RichGuy::Donation(const Parameters& p, float starProgress,
                                        bool isVipCampaignOn, float cardBonus) {
    const float percent = starProgress * Percent;
    const float campaign = isVipCampaignOn ? p.X : 1;
    return ((std::pow(percent, p.A) * p.B + percent * p.C) * campaign + p.H) * (1 + cardBonus);
}

void AdsOfferService_RichGuy::CalculateAdsReward() {
    const ViewCommonVars& vars = Get::ViewVars();
    const float bonus =
        Get::Service<CardBonusService>()->GetBonusForBonusType(CardBonusType::VipDonationIncome);
    // The braces fill `Parameters` by position, so the order here has to match its fields. The
    // campaign counts as running while at least one full second is left.
    const float donation = Donation({_vipPatronParamA, _vipPatronParamB, _vipPatronParamC,
                                     _vipPatronHartholdBase, _vipPatronParamX2Ads},
                                    vars.CurrentLocationStarsProgress.Value(),
                                    vars.VipCamplaignLeftSeconds.Value() >= 1, bonus);
    SetCurrentAdsReward(FloatExtensions::RoundTo(donation, 10));
}

void AdsOfferService_RichGuy::SetCanOffer(bool canOffer) {
    // Done on closing as well as on opening, and before publishing, so the view's amount is
    // current when the availability changes.
    CalculateAdsReward();
    _canOffer = canOffer;
    PublishOfferAvailability(Get::ViewVars().RichGuyOfferAvailable, canOffer);
}

// The power in `Donation` can give infinity, for example at zero stars with a negative exponent.
// Converting infinity or NaN to an integer is undefined in C++, so the value is replaced before it
// is stored; `UseOffer` converts the stored one without checking again.
void AdsOfferService_RichGuy::SetCurrentAdsReward(float reward) {
    // An inn whose balance lacks the donation's constants offers nothing.
    if (!std::isfinite(reward)) reward = 0;
    _currentAdsReward = reward;
    Get::ViewVars().RichGuyRewardAmount.SetValue(static_cast<int>(reward));
}

// Requests are ignored while no offer is open. Without `Execute` only the amount is refreshed;
// with it the video starts, and `UseOffer` or `FailVideoCallback` follows from its callbacks.
void AdsOfferService_RichGuy::OnRequest(const EventRequestRichGuyOffer& e) {
    if (!_canOffer) return;
    if (!e.Execute) return CalculateAdsReward();
    Get::Service<AdsService>()->StartRewardedVideo(Get::Settings().Ads->Placements.RichGuyOffer,
                                                   {this, &AdsOfferService_RichGuy::UseOffer}, {},
                                                   Action<>([] { FailVideoCallback(); }));
}

// Pays the same whole number that the view was given, since both cut the fraction from
// `_currentAdsReward`. `_canOffer` is not touched here; it changes through the events subscribed
// to in `Init`.
void AdsOfferService_RichGuy::UseOffer() {
    PopupManager::Instance()->HidePopupByType(PopupType::WatchAdsForRichGuyWindow);
    Publish(EventRichGuyOfferExecuted{});
    Get::Service<RewardArrayApplierService>()->ApplyReward(
        Make<SoftCurrencyRewardEntity>(static_cast<int>(_currentAdsReward)), "RichGuy");
    Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::RichGuy});
}

void AdsOfferService_RichGuy::FailVideoCallback() {
    // The window may be gone by the time the video fails, and then there is nowhere to show the
    // error. The offer stays open, so the player can ask again.
    if (const auto window = PopupManager::Instance()->GetPopupByType<WatchAdsForRichGuyWindow>(
            PopupType::WatchAdsForRichGuyWindow))
        window->ShowError();
}

} // namespace Source
