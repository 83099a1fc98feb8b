/*
 * Connects the game to its analytics: it listens to game events, turns them into calls on Events,
 * and passes what Events raises through SendEvent on to Firebase. Init must run first, as it
 * creates the shared AnalyticsUtils and Events that the handlers use. Returning from the
 * background either continues the stored session or closes it and opens another. Small changes of
 * soft currency can be summed by source in the statistic and are sent in batches by a timer that
 * rearms itself after each flush.
 */
#include "services/analytics/analytics_service.h"

#include "core/scene/coroutine_helper.h"
#include "core/settings/ads_settings.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/location_info.h"
#include "quests/model/quest_events.h"
#include "quests/model/tutorial_events.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/analytics_utils.h"
#include "services/analytics/firebase_service.h"
#include "services/kit/fennow_kit.h"
#include "services/model/ads_events.h"
#include "state/model/events/currency_events.h"
#include "state/model/statistics/general_statistic.h"
#include "state/model/statistics/session_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/currency_system.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

// A longer stay in the background ends the session.
constexpr TimeSpan SessionTimeout = TimeSpan::Of(0, 0, 3, 0);
constexpr float CurrencyFlushSeconds = 30;
constexpr auto CurrencyObtain = "CurrencyObtain";
constexpr auto CurrencySpend = "CurrencySpend";

} // namespace

// The utilities come first because Events is built on them, and SendEvent is connected before the
// game's events are subscribed, so that nothing they trigger is raised without a receiver.
void AnalyticsService::Init() {
    _utils = Make<AnalyticsUtils>();
    Events = Make<AnalyticsEvents>(_utils);
    _acquisitionEventService = Get::Service<AcquisitionEventService>();
    _firebaseService = Get::Service<FirebaseService>();

    Events->SendEvent.Add(this, &AnalyticsService::EventsOnSendEvent);
    SubscribeToVideos();
    Subscribe<EventQuestTaskClaim>(
        [this](const auto& e) { Events->QuestClaim(*e.QuestBook, *e.Quest); });
    SubscribeOnView(&AnalyticsService::OnTutorialStep);
    // Other modules complete too, but only the start location's module counts as the end of the
    // tutorial.
    Subscribe<EventTutorialModuleCompleted>([this](const auto& e) {
        if (e.CompletedModuleId == StartTutorialModuleId()) Events->CompleteTutorial();
    });
    Subscribe(&AnalyticsService::OnCurrencyChanged);
    Subscribe<EventLocationLoaded>(&AnalyticsService::ArmCurrencyTimer);
}

// Refused offers are reported as cancelled videos. The guests' event brings its own placement,
// while the other two refusals look theirs up in the settings when they occur. The guest and
// campaign refusals are subscribed both ways, through Subscribe and SubscribeOnView.
void AnalyticsService::SubscribeToVideos() {
    const auto onCleanRoomsRefused = [this] {
        Events->RVCanceled(*Get::Settings().Ads->Placements.CleanRoomsOffer);
    };
    const auto onGuestsRefused = [this](const auto& e) { Events->RVCanceled(*e.Place); };
    const auto onCampaignRefused = [this] {
        Events->RVCanceled(*Get::Settings().Ads->Placements.VipCampaignOffer);
    };

    Subscribe<EventCleanRoomsStoppedOffering>(onCleanRoomsRefused);
    Subscribe<EventRequestSpawnGuestsRefuse>(onGuestsRefused);
    SubscribeOnView<EventRequestSpawnGuestsRefuse>(onGuestsRefused);
    Subscribe<EventRequestVipCampaignRefuse>(onCampaignRefused);
    SubscribeOnView<EventRequestVipCampaignRefuse>(onCampaignRefused);
    Subscribe<EventRWWatched>([this](const auto& e) { Events->OnRVWatched(*e.RWPlace); });
}

void AnalyticsService::EventsOnSendEvent(const AnalyticsEventData& eventData) {
    Guarded([&] { _firebaseService->SendEvent(eventData); });
}

void AnalyticsService::TrackAdRevenue(const AdInfo& adInfo, const std::string& placement) const {
    Events->TrackAdRevenue(adInfo, placement);
}

void AnalyticsService::TrackAdRevenue2(const std::optional<AdInfo>& adInfo,
                                       const std::string& placement) const {
    Events->TrackAdRevenue2(adInfo, placement);
}

void AnalyticsService::OnApplicationPause(bool pauseStatus) { SwitchSession(pauseStatus, false); }

void AnalyticsService::SwitchSession(bool isPauseState, bool isLaunch) {
    CheckAnalyticsSession(!isPauseState, isLaunch);
}

// A session ends only when the game comes back: going away gives no time to report anything.
void AnalyticsService::CheckAnalyticsSession(bool isStart, bool isLaunch) {
    if (!isStart) return;
    GeneralStatistic& statistic = _utils->Statistic();
    Data::GameStatisticService& statistics = *_utils->GameStatisticService;
    // The local copy shares ownership, so the marker stays valid after the field is cleared below.
    // Without a marker there is no session to close, and a new one starts straight away.
    if (const Shared<SessionEvent> marker = statistic.SessionEvent) {
        // A marker up to and including three minutes old continues the session, and only the
        // statistic is saved. A launch never continues one: even a marker one minute old is
        // closed.
        if (!isLaunch && DateTime::UtcNow() - marker->EventTime <= SessionTimeout)
            return statistics.Save();
        Events->SessionEnd(*marker);
        // Clearing the marker keeps the next return from ending the same session a second time.
        statistic.SessionEvent = nullptr;
        ++statistic.SessionCount;
    }
    Events->SessionStart();
    statistic.SessionStartTime = DateTime::UtcNow();
    statistics.GetSessionStatistic()->StartCurrencySoft =
        _utils->CurrencySystem->GetCurrency(CurrencyType::Soft);
    _acquisitionEventService->TrackRetentionDay();
    // Saved last, so that the new start time and the opening balance are included.
    statistics.Save();
}

const std::string& AnalyticsService::StartTutorialModuleId() {
    // Looked up on first use and then kept. While the result is blank, each call looks again.
    if (IsBlank(_startTutorialModuleId)) {
        const std::string& start = Get::Settings().Economy->StartLocationId;
        _startTutorialModuleId =
            _utils->LocationsCacheSystem->GetData(start)->StartTutorialModuleId;
    }
    return _startTutorialModuleId;
}

void AnalyticsService::OnTutorialStep(const EventCompleteTutorialStep& e) {
    // The kit hears only of steps in the start module; Events gets the steps of every module.
    if (e.Module == StartTutorialModuleId())
        FennowKit().TrackTutorialStep(e.Module, ToText(e.Step));
    Events->Tutorial(e.Module, e.Step);
}

// The two checks are independent. A change marked IgnoreFennowTrack skips the currency event, but
// hard currency spent with a resource type is still reported as a purchase, with the sign turned:
// a delta of -50 gives 50.
void AnalyticsService::OnCurrencyChanged(const EventCurrencyChanged& e) {
    if (e.Delta() != 0 && !e.IgnoreFennowTrack) TrackCurrencyChange(e);
    if (e.Type == CurrencyType::Hard && e.Delta() < 0 && !e.ResourceEventType.empty())
        Events->PurchaseForHard(e.ResourceEventType, -e.Delta());
}

void AnalyticsService::TrackCurrencyChange(const EventCurrencyChanged& e) {
    const bool isSoft = e.Type == CurrencyType::Soft;
    // Only soft currency can be put off; the lazy flag has no effect on hard currency. Changes of
    // 120 and 30 from one source are stored as a single 150.
    if (isSoft && e.IsLazyTrack) {
        _utils->Statistic().SoftCurrencyChangeData.GetOrAdd(e.Source) += e.Delta();
        return;
    }
    // Receivers expect a sign on hard currency only.
    const int difference = ToInt(isSoft ? std::abs(e.Delta()) : e.Delta());
    // The direction is in the event's name. Spending 200 soft sends "CurrencySpend" with 200, and
    // spending 50 hard sends it with -50.
    Events->CurrencyChange(e.Delta() > 0 ? CurrencyObtain : CurrencySpend, e.Type, difference,
                           ToInt(e.Value), e.Source);
}

void AnalyticsService::TrackStoredCurrency() {
    // The exchange empties the stored sums before anything is sent, so a change recorded meanwhile
    // goes into the next batch and cannot disturb this loop.
    for (const auto& [source, sum] :
         std::exchange(_utils->Statistic().SoftCurrencyChangeData, {})) {
        // The balance at the time of the flush, not at the time of the changes.
        const int total = ToInt(_utils->CurrencySystem->GetCurrency(CurrencyType::Soft));
        Events->CurrencyChange(CurrencyObtain, CurrencyType::Soft, ToInt(std::abs(sum)), total,
                               source);
    }
    _utils->GameStatisticService->Save();
    ArmCurrencyTimer();
}

void AnalyticsService::ArmCurrencyTimer() {
    // Each loaded location calls this as well, and the check keeps a single timer running.
    if (_currencyTrackTimer) return;
    const auto flush = [this] {
        // Must be cleared before the flush, which ends by calling ArmCurrencyTimer: with the old
        // timer still set, that call would return at once and no further batch would be scheduled.
        _currencyTrackTimer = nullptr;
        TrackStoredCurrency();
    };
    _currencyTrackTimer = CoroutineHelper::After(CurrencyFlushSeconds, {this, flush});
}

} // namespace Source
