/*
 * Builds one logic for each scheduled event that has balance data and a known kind, then steers
 * them every second. A load replaces the whole list and publishes the view origins. Each tick
 * restores events that have a saved record, tries to start eligible ones once the wait for players
 * without stars is over, refreshes visibility and timers, and last of all ends what is due.
 */
#include "events/special/special_event_system.h"

#include "core/time/network_time_helper.h"
#include "events/merge_event/merge_event_special_logic.h"
#include "events/model/live_events.h"
#include "events/special/event_special_logic.h"
#include "events/token/token_event_special_logic.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"

namespace Source {

Shared<IEventSpecialLogic> SpecialLogicFactory::GetSpecialLogic(SpecialEventType type) {
    switch (type) {
    case SpecialEventType::MergeEvent: return Make<MergeEventSpecialLogic>();
    // These four kinds share the token logic, whose Init throws when the economy is not a
    // TokenEventEconomy.
    case SpecialEventType::Solvenday:
    case SpecialEventType::ChristmasPuzzle:
    case SpecialEventType::ValentineDay:
    case SpecialEventType::HalloweenEvent: return Make<TokenEventSpecialLogic>();
    default: return nullptr;
    }
}

void SpecialEventSystem::Init() {
    GameplayEventService::Init();
    _analyticsService = Get::Service<AnalyticsService>();
}

Shared<IEventSpecialLogic> SpecialEventSystem::GetSpecialLogic(const std::string& eventId) const {
    return _specialLogics.FirstOrDefault(
        [&](const auto& logic) { return logic->EventId() == eventId; });
}

void SpecialEventSystem::OnProgressLoaded(const EventProgressLoaded& e) {
    GameplayEventService::OnProgressLoaded(e);

    // A logic still held elsewhere after Clear must no longer answer events beside its
    // replacement.
    for (const auto& logic : _specialLogics) logic->Unsubscribe();
    _specialLogics.Clear();

    const auto schedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();
    if (!schedule) {
        // The old logics are gone, so an empty list replaces their origins in the view.
        Get::ViewVars().SpecialEvents.SetValue({});
        return Log::Error("The live events have no schedule");
    }
    for (const auto& entry : schedule->GetSpecialEvents()) {
        const auto economy = EconomyUtils::GetEconomy<SpecialEventEconomy>(entry->EventId);
        if (!economy) {
            Log::Error(Format("The special event {0} has no balance data", entry->EventId));
            continue;
        }
        const auto logic = SpecialLogicFactory::GetSpecialLogic(economy->SpecialEventType);
        if (!logic) continue;
        logic->Init(economy, entry);
        // Init comes before Subscribe: the token logic's handlers compare events with the id and
        // token type that Init sets.
        logic->Subscribe();
        _specialLogics.Add(logic);
    }
    Get::ViewVars().SpecialEvents.SetValue(
        _specialLogics.Select([](const auto& logic) { return logic->GetViewOrigin(); }));
}

void SpecialEventSystem::CheckAvailabilityOfEvents(PlayerProgressData& progress, bool isLoadGame) {
    const int now = Now();

    // A running event comes back after every load; restoring it again is harmless. Its
    // subscriptions stay: made again, they would miss an event that is being handed out in slices.
    for (const auto& logic : _specialLogics) {
        if (progress.TLEModels.Contains(logic->EventId())) logic->ActivateEvent();
    }

    for (const auto& logic : _specialLogics) {
        // A running event goes on being shown and timed even if the star requirement is not met.
        if (!logic->IsStarsRequirementsMet() && !logic->IsActive()) continue;
        // One eligible event is enough to start the wait, which is shared by all of them.
        _isZeroStarsUserTimerTicking = true;
        if (!IsStartDelayPassed()) continue;

        if (logic->TryActivateEvent(now)) {
            logic->ActivateEvent();
            const Shared<EventGoalStateViewOrigin> origin = logic->GetViewOrigin();
            // Not forced, so the token event's window goes through the popup queue instead of
            // opening at once.
            PublishOnView(EventRequestShowEventWindow{
                .EventId = logic->EventId(), .IsForce = false, .IsActive = false});
            _analyticsService->Events->EventAvailable(logic->GetNumberOfWeek(), origin->EventId, 0,
                                                      origin->Milestones.Value().Count());
            logic->Subscribe();
        }

        logic->GetViewOrigin()->IsEventVisible.SetValue(logic->CanRevealEvent(now));
        logic->UpdateTimer(now);
    }

    CheckIsEventEnded(progress, isLoadGame);
}

void SpecialEventSystem::CheckIsEventEnded(PlayerProgressData& /*progress*/, bool /*isLoadGame*/) {
    // While this check fails, no event is ended; the next second asks again.
    if (!NetworkTimeHelper::IsHaveNotCheatedTime()) return;
    const int now = Now();
    for (const auto& logic : _specialLogics) logic->TryDeactivateEvent(now);
}

List<EventCalendarModel> SpecialEventSystem::GetCalendarEvents(int time) {
    List<EventCalendarModel> events;
    // During the wait the calendar stays empty, so it announces nothing that cannot start yet.
    if (!IsStartDelayPassed()) return events;
    for (const auto& logic : _specialLogics) {
        if (logic->IsStarsRequirementsMet()) events.Add(logic->GetEventCalendarModel(time));
    }
    return events;
}

} // namespace Source
