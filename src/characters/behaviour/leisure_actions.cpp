/*
 * Chooses what a guest does at night, at services, at entertainments and at home. Each action that
 * starts a visit hands the guest a request with a callback, which runs when the visit ends and
 * records the result or makes the guest pause. Services and entertainments share one random
 * search, and the state of the guest afterwards tells whether anything began. The last visited
 * service and the last target, kept on the guest, carry over from one choice to the next.
 */
#include "characters/behaviour/leisure_actions.h"

#include "characters/guests/guest_character_ai.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/random_util.h"
#include "engine/data/codec.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/clock/game_time_service.h"

namespace Source::Behaviour {

namespace {

using Services = List<BuildingServiceType>;

// Within that time of a visit, the same service is passed over every other time.
constexpr double RecentVisitMinutes = 30;
constexpr float RevisitChance = 0.5f;
// A point used exactly this long ago is still passed over; it has to be longer.
constexpr double HomePointRestMinutes = 15;
constexpr float IdlingSeconds = 2;

// Going to bed and waking both ask this, so they cannot both apply at the same game time.
bool IsBedtime(TimeSpan gameTime) {
    return Get::Settings().Gameplay->AiSettings.SleepInterval.IsInInterval(gameTime);
}

// Any state but idle counts. Asked after an attempt, it tells whether something started, but only
// if the guest was idle before it; the actions that end with it therefore belong in the idle
// chain.
bool IsOnErrand(const GuestCharacterAI& guest) {
    return guest.State() != GuestCharacterState::Idle;
}

// Takes a past moment and gives the whole span in minutes: from 9:00 to 10:30 is 90, not 30.
double MinutesSince(TimeSpan gameTime) {
    return (Get::Service<GameTimeService>()->GameTime() - gameTime).TotalMinutes();
}

Shared<ServiceBuilding> BuildingOf(BuildingServiceType service) {
    return Get::Service<ServiceBuildingsSystem>()->GetBuilding(service);
}

// Removes the choice from the caller's list, which is what lets the loops below end. The list must
// not be empty.
BuildingServiceType TakeRandom(Services& services) {
    return services.TakeAt(Random::Range(0, services.Count()));
}

// Tries the services in random order: first those with a free point, then those at which the guest
// would have to queue. `tryStart` is also told how many choices are left in that round.
template <class TryStart>
void StartOneOf(Services candidates, const GuestCharacterAI& guest,
                InteractableObjectActionType action, TryStart tryStart) {
    // The candidates came by value, so drawing from them leaves the guest's own list whole. For
    // example, with A, B and C, where B is full and drawn first, B is deferred, the next choice is
    // told that 1 is left and the last that 0 are.
    const auto points = Get::Service<InteractableObjectsSystem>();
    const InteractableObjectActorType actor = guest.InteractableObjectActorType;
    Services deferred;
    while (!candidates.IsEmpty()) {
        const BuildingServiceType service = TakeRandom(candidates);
        if (points->GetFreePlacesCount(BuildingOf(service), actor, action) == 0) {
            deferred.Add(service);
        } else if (tryStart(service, candidates.Count())) {
            break;
        }
    }
    // The break above leaves only the first loop. Without this check, a guest who has just started
    // a visit would go on to try the deferred services.
    if (IsOnErrand(guest)) return;
    while (!deferred.IsEmpty()) {
        const BuildingServiceType service = TakeRandom(deferred);
        // A service with no active point for this action has no queue to join either, so it is
        // dropped.
        const bool hasPoints = points->GetActiveCount(actor, action, BuildingOf(service)) != 0;
        if (hasPoints && tryStart(service, deferred.Count())) return;
    }
}

// Leaves out points this guest used lately, then draws by weight: a point used 10 minutes ago is
// out, one used 20 minutes ago or never is in. Gives null when none remains.
Shared<InteractableObject> ChooseHomePoint(const GuestCharacterAI& guest,
                                           const InteractableObjectsSystem::Points& offered) {
    const auto fresh = offered.Where([&](const Shared<InteractableObject>& point) {
        const std::optional<TimeSpan> lastUse = guest.GetLastInteractionTime(point);
        return !lastUse || MinutesSince(*lastUse) > HomePointRestMinutes;
    });
    if (fresh.IsEmpty()) return nullptr;
    // The index belongs to the filtered list, from which the weights were taken in the same order,
    // and not to `offered`.
    return fresh[RandomUtil::PickWeighted(fresh.Select([](auto& point) { return point->Weight; }))];
}

} // namespace

// ---- The night

bool AITrySleep::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const {
    if (!IsBedtime(gameTime) || !guest.HomeRoom()) return false;
    // A guest who finds no bed would otherwise stand at the door for ever.
    const auto onEnd = [&guest](GuestActionResult result) {
        if (WasTurnedAway(result)) guest.Wait(IdlingSeconds);
    };
    guest.TryQueueInteract({.Building = guest.HomeRoom(),
                            .ActionType = InteractableObjectActionType::Sleep,
                            .Callback = {&guest, onEnd},
                            .FreeObjectAfterInteract = false,
                            .StateAfterInteract = GuestCharacterState::Sleeping});
    // Takes the turn whatever came of the request, so that at bedtime no later action of the chain
    // sends the guest elsewhere.
    return true;
}

// Looks at the time and not at the state, so outside bedtime it always takes the turn. In the
// chain of a waking state it would hide the actions after it.
bool AIWakeUp::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const {
    if (IsBedtime(gameTime)) return false;
    guest.StateMachine.Switch(GuestCharacterState::Idle);
    // The sleep request asked for the bed not to be freed at its end, so it has to be given back
    // here.
    if (guest.LastInteractTarget) guest.LastInteractTarget->Free(&guest);
    return true;
}

// ---- Services

void AITryService::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MaxNServicesPerDay, TotalServicesPerDay);
}

// Two limits apply: visits to all services together, then visits to each one. With a total of 3, a
// guest with 2 visits to one service and 1 to another is done for the day. The limit for one
// service matters only where it is set below the total.
bool AITryService::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    int total = 0;
    for (const auto& [service, count] : guest.VisitedServicesToday) total += count;
    if (total >= TotalServicesPerDay) return false;

    const Services wanted = guest.LocationServices.Where([&](BuildingServiceType service) {
        return guest.NeedVisitService(service) &&
               guest.VisitedServicesToday.At(service) < MaxNServicesPerDay;
    });
    StartOneOf(wanted, guest, InteractableObjectActionType::Generic,
               [&](BuildingServiceType service, int otherChoices) {
                   return TryUseService(guest, service, otherChoices);
               });
    return IsOnErrand(guest);
}

bool AITryService::TryUseService(GuestCharacterAI& guest, BuildingServiceType serviceType,
                                 int otherChoices) {
    // The service visited last is refused only while at least two others are left in the round.
    // With one or none left it may be used again.
    if (guest.LastVisitedService == serviceType && otherChoices > 1) return false;
    const std::optional<TimeSpan> lastVisit = guest.GetLastVisitTime(serviceType);
    const bool isRecent = lastVisit && MinutesSince(*lastVisit) < RecentVisitMinutes;
    // After a visit 20 minutes ago, about half the tries are refused; at 30 minutes the visit is
    // no longer recent. A refused service is already out of the round and waits for a later
    // minute.
    if (isRecent && Random::Value() > RevisitChance) return false;

    const auto onEnd = [&guest, serviceType,
                        building = BuildingOf(serviceType)](GuestActionResult result) {
        // Set before the result is looked at, so a failed visit also makes the guest prefer
        // another service next time. Only a success counts towards the daily limits.
        guest.LastVisitedService = serviceType;
        if (result != GuestActionResult::Success) return;
        guest.HandleVisitedService(serviceType);
        building->SuccessfulUseAction(guest);
    };
    return guest.TryService(serviceType, InteractableObjectActionType::Generic, {&guest, onEnd},
                            true);
}

void AITryEntertainment::Describe(Fields& fields) {
    fields("EntertainmentChance", EntertainmentChance);
}

bool AITryEntertainment::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    constexpr auto entertainment = InteractableObjectActionType::Entertainment;
    // A chance of 0.25 lets about a quarter of the tries through, and 1 lets all through.
    if (guest.LastTargetAction == entertainment || Random::Value() > EntertainmentChance)
        return false;

    const auto tryStart = [&guest](BuildingServiceType service, int /*otherChoices*/) {
        const auto onEnd = [&guest, service](GuestActionResult result) {
            // Cleared whatever the result, so after an entertainment no service is held back as
            // the last one visited.
            guest.LastVisitedService.reset();
            if (result == GuestActionResult::Success) guest.HandleVisitedService(service);
        };
        return guest.TryService(service, entertainment, {&guest, onEnd}, true);
    };
    StartOneOf(guest.LocationServices, guest, entertainment, tryStart);
    return IsOnErrand(guest);
}

// ---- At home

bool AITryHomeActions::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    if (!guest.HomeRoom()) return false;
    const auto onEnd = [&guest](GuestActionResult result) {
        // The pause keeps a guest whose visit came to nothing from asking again at once.
        if (result == GuestActionResult::Interrupted || WasTurnedAway(result)) {
            guest.Wait(IdlingSeconds);
        }
    };
    const auto choose = [&guest](const auto& offered) { return ChooseHomePoint(guest, offered); };
    guest.TryQueueInteract(
        {.Building = guest.HomeRoom(), .Callback = {&guest, onEnd}, .SelectorFunc = choose});
    return IsOnErrand(guest);
}

} // namespace Source::Behaviour
