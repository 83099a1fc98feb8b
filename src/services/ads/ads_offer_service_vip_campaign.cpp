/*
 * Keeps the remaining seconds of a timed earnings bonus and decides whether another video may be
 * offered. Loading the progress starts a one-second tick, which takes the elapsed wall-clock time
 * off the saved remainder and then refreshes the offer. Videos and new stars both add time through
 * ApplyBonus. The remaining time and the moment of its last calculation belong together: whatever
 * changes the first must also move the second.
 */
#include "services/ads/ads_offer_service_vip_campaign.h"

#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "quests/tutorial/tutorial_system.h"
#include "screens/model/screen_events.h"
#include "services/ads/ads_service.h"
#include "services/kit/fennow_kit.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offers.h"
#include "shop/ad_offers/watch_ads_windows.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

#include <cmath>

namespace Source {
namespace {

const EconomySettings& Economy() { return *Get::Settings().Economy; }

// Needs loaded progress, since the pointer is dereferenced unchecked.
PlayerProgressData& Saved() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

} // namespace

void AdsOfferService_VipCampaign::Init() {
    Subscribe(&AdsOfferService_VipCampaign::OnProgressLoaded);
    SubscribeOnView<EventRequestVipCampaignOffer>([this](const auto&) { OnRequest(); });
    // A star's bonus goes straight to ApplyBonus, so it is given even while no video is on offer.
    SubscribeOnView<EventNewStarBonusClaimed>(
        [this](const auto&) { ApplyBonus(StarRatingBonusTime); });
    const auto storage = Get::Service<ProgressStorageService>();
    const Shared<PlayerProgressData>& progress = storage->ProgressData();
    // Starting from the time of the save makes the time away count. Otherwise the start stays 0,
    // and the first calculation subtracts the whole Unix time, which leaves nothing of the
    // campaign.
    if (progress && progress->UnixTime != 0 &&
        Get::Service<TutorialSystem>()->IsStartTutorialPassed())
        _lastCalculatedTime = progress->UnixTime;
}

float AdsOfferService_VipCampaign::CurrentExtraMultiplier() const {
    return _vipCampaignLeftTime > 0 ? Economy().VipCampaignEarningsBonusMult : 0;
}

int AdsOfferService_VipCampaign::VipCampaignSecondsPerAds() {
    // The setting is in minutes: 30 gives 1800 seconds.
    return FennowKitGameConfig::Current().VipCampaignTimePerAds * 60;
}

void AdsOfferService_VipCampaign::SetVipCampaignLeftTime(float seconds) {
    // Listeners get the clamped value; the view variable drops the fraction, so 59.9 shows as 59.
    _vipCampaignLeftTime = std::max(0.0f, seconds);
    Get::ViewVars().VipCamplaignLeftSeconds.SetValue(static_cast<int>(_vipCampaignLeftTime));
    OnVipCampaignLeftTime(_vipCampaignLeftTime);
}

void AdsOfferService_VipCampaign::SetCanOffer(bool canOffer) {
    _canOffer = canOffer;
    PublishOfferAvailability(Get::ViewVars().VipCamplaignOfferAvailable, canOffer);
}

void AdsOfferService_VipCampaign::OnProgressLoaded(const EventProgressLoaded&) {
    GameTimeService& clock = *Get::Service<GameTimeService>();
    // Progress can load more than once; removing the old handler first keeps the tick from running
    // twice a second.
    clock.OnRealTimeSecond.RemoveAllOf(this);
    clock.OnRealTimeSecond.Add(this, &AdsOfferService_VipCampaign::OnRealTimeSecond);
    Get::ViewVars().VipCamplaignMinutePerAds.SetValue(
        FennowKitGameConfig::Current().VipCampaignTimePerAds);
    // This sets the time only; the offer stays as it was until the next tick or bonus.
    CalculateTime();
}

// The save's time left and the time it was written may be damaged or from a clock that went back:
// neither gives more than the ceiling, and time never runs backwards into the campaign.
void AdsOfferService_VipCampaign::CalculateTime() {
    const std::int64_t now = DateTimeUtils::GetCurrentUnixTime();
    const std::int64_t passed = std::max<std::int64_t>(0, now - _lastCalculatedTime);
    // The count starts from the saved value, not the field, so the save must have followed the
    // last change before the next tick. With 600 saved and 45 seconds passed, 555 remain.
    const float left = Saved().VipCampaignLeftTime - static_cast<float>(passed);
    SetVipCampaignLeftTime(
        std::isnan(left) ? 0 : std::min(left, Economy().VipCampaignEarningsMaxSeconds));
    // Moving the start along keeps the same seconds from being subtracted again.
    _lastCalculatedTime = now;
}

void AdsOfferService_VipCampaign::OnRealTimeSecond() {
    // The time comes first, so that the offer is judged on a fresh value. At zero the calculation
    // is skipped and its start time grows old.
    if (_vipCampaignLeftTime > 0) CalculateTime();
    CheckCanOffer();
}

void AdsOfferService_VipCampaign::CheckCanOffer() {
    const float ceiling = Economy().VipCampaignEarningsMaxSeconds;
    // A video is offered while more than half of its time would still fit. With a ceiling of 7200
    // and 1800 per video, the offer ends at 6300.
    SetCanOffer(_vipCampaignLeftTime <
                ceiling - static_cast<float>(VipCampaignSecondsPerAds()) * 0.5f);
}

void AdsOfferService_VipCampaign::ApplyBonus(float seconds) {
    SetVipCampaignLeftTime(
        std::min(Economy().VipCampaignEarningsMaxSeconds, _vipCampaignLeftTime + seconds));
    // After an idle spell the old start time would make the next tick take that whole spell off
    // the new bonus.
    _lastCalculatedTime = DateTimeUtils::GetCurrentUnixTime();
    CheckCanOffer();
    Publish(EventVipCampaignGained{.CurrentTimeLeft = _vipCampaignLeftTime});
}

void AdsOfferService_VipCampaign::OnRequest() {
    // A request can arrive after the offer has ended, so it is checked again here.
    if (!_canOffer) return;
    Get::Service<AdsService>()->StartRewardedVideo(Get::Settings().Ads->Placements.VipCampaignOffer,
                                                   {this, &AdsOfferService_VipCampaign::UseOffer},
                                                   {}, Action<>([] { FailVideoCallback(); }));
}

void AdsOfferService_VipCampaign::UseOffer() {
    ApplyBonus(static_cast<float>(VipCampaignSecondsPerAds()));
    Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::VipCampaign});
}

void AdsOfferService_VipCampaign::FailVideoCallback() {
    // The window may be closed by the time the video fails; then there is nowhere to show the
    // error.
    if (const auto window = PopupManager::Instance()->GetPopupByType<VipCampaignWindow>(
            PopupType::VipCampaignWindow))
        window->ShowError();
}

} // namespace Source
