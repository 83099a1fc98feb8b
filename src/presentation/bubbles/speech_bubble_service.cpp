/*
 * Picks the speech bubble that fits how a guest's attempt to use a building went, and publishes it
 * to the view. The trigger gathers the facts into an attempt, ChooseBubble branches on building
 * and result, and the helpers look up the matching settings entry. An empty bubble at any step
 * means that the guest says nothing. Init separately keeps the count of bubble taps in step with
 * the saved progress.
 */
#include "presentation/bubbles/speech_bubble_service.h"

#include "characters/guests/guest_character_ai.h"
#include "characters/model/guest_action_result.h"
#include "core/settings/settings_linker.h"
#include "engine/base/random.h"
#include "presentation/model/speech_bubble_events.h"
#include "presentation/model/view_common_vars.h"
#include "state/progress/progress_surfing_service.h"
#include "world/buildings/service_building.h"
#include "world/buildings/utility_buildings.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/rooms/room_buildings_system.h"

namespace Source {

namespace {

using Bubble = std::optional<SpeechBubbleSettings>;
using enum SpeechBubbleType;

// In seconds, and inclusive: a wait of exactly 3 still counts as quick.
constexpr double MaxQueueTimeToEnjoyService = 3;

// A copy of the first entry of that type, with `icon` when there is one.
Bubble BubbleOf(SpeechBubbleType type, const Sprite& icon = {}) {
    const SpeechBubbleSettings* entry =
        Get::Settings().SpeechBubblesSettings->SpeechBubbleIcons.Find(
            [&](const SpeechBubbleSettings& other) { return other.SpeechBubbleType == type; });
    if (!entry) return std::nullopt;
    SpeechBubbleSettings bubble = *entry;
    // An empty icon leaves the entry's own in place. Working on a copy keeps the shared settings
    // unchanged.
    if (icon) bubble.Icon = icon;
    return bubble;
}

Bubble ByChance(SpeechBubbleType type) {
    const Bubble bubble = BubbleOf(type);
    // The roll starts at 1, so a Probability of 0 never shows and 30 shows for rolls of 1 to 30.
    return bubble && bubble->Probability >= Random::Range(1, 100) ? bubble : std::nullopt;
}

// Only rooms that hold the whole party count. For a party of 3, a clean room for 2 is ignored, and
// if the one room for 4 is dirty the guest speaks of the dirt.
Bubble AboutRooms(int partySize) {
    const List<Shared<RoomBuilding>> rooms =
        Get::Service<RoomBuildingsSystem>()->GetRoomsByCondition(
            [&](const RoomBuilding& room) { return room.Capacity() >= partySize; });
    if (rooms.IsEmpty()) return BubbleOf(NoFreeRooms);
    const bool isAnyClean =
        rooms.Any([](const Shared<RoomBuilding>& room) { return !room->IsDirty(); });
    return BubbleOf(isAnyClean ? SuccesfullyRegistered : RoomIsDirty);
}

Bubble AboutSuccess(const ServiceBuilding& service, const GuestAttempt& attempt) {
    Bubble bubble;
    if (service.ServiceType() == BuildingServiceType::Reception)
        bubble = AboutRooms(attempt.PartySize);
    // Reached by other services, and by a reception whose bubble has no settings entry. A guest
    // served after 2 seconds rolls for quick service first and, failing that, for enjoyment; one
    // who waited 5 seconds gets only the second roll.
    if (!bubble && attempt.QueueTime.TotalSeconds() <= MaxQueueTimeToEnjoyService)
        bubble = ByChance(ServicesAreQuick);
    return bubble ? bubble : ByChance(EnjoyingService);
}

// Beer and bread have bubbles of their own; any other resource shares one, told apart by its icon.
Bubble AboutShortage(ResourceType resource) {
    if (resource == ResourceType::Beer) return BubbleOf(NotEnoughBeer);
    if (resource == ResourceType::Bread) return BubbleOf(NotEnoughBread);
    return BubbleOf(NotEnoughResource,
                    Get::Settings().IconSettings->ResourcesTypeIcons.GetOr(resource));
}

// With places to spare it is staff that lack, which is worth saying only while more can be hired.
Bubble AboutCrowding(const Shared<ServiceBuilding>& service, const GuestAttempt& attempt) {
    if (Get::Service<InteractableObjectsSystem>()->GetFreePlacesCount(service, attempt.Actor,
                                                                      attempt.Action) <= 0)
        return BubbleOf(NotEnoughPlace);
    // At the staff limit the guest stays silent, as hiring could not help.
    if (service->CurrentTargetEmployeeCount() >= service->MaxEmployeeCount()) return std::nullopt;
    return BubbleOf(NotEnoughWorkers,
                    Get::Settings().IconSettings->EmployeeIcons.GetOr(service->ServiceType()));
}

int& SavedBubbleTaps() {
    return Get::Service<ProgressSurfingService>()->Progress()->UserSpeechBubbleInteractions;
}

} // namespace

void SpeechBubbleService::Init() {
    EventVariable<int>& taps = Get::ViewVars().SpeechBubblesInteractable;
    // Set before the listener is added, so that loading the saved count does not write it back.
    taps.SetValue(SavedBubbleTaps());
    taps.AddListener(this, [](int count) { SavedBubbleTaps() = count; }, false);
}

void SpeechBubbleService::SpeechBubbleTriggerByInteractable(const Shared<Building>& building,
                                                            const Handle<GuestCharacterAI>& guest,
                                                            GuestActionResult result,
                                                            TimeSpan queueTime) {
    const GuestAttempt attempt{.Result = result,
                               .QueueTime = queueTime,
                               .PartySize = guest->Character->Companions().Count() + 1,
                               .Actor = guest->InteractableObjectActorType,
                               .Action = guest->LastTargetAction};
    if (const Bubble bubble = ChooseBubble(building, attempt))
        PublishOnView(EventSpeechBubbleTriggered{.GuestCharacterAi = guest, .Settings = *bubble});
}

Bubble SpeechBubbleService::ChooseBubble(const Shared<Building>& building,
                                         const GuestAttempt& attempt) {
    // Has to come first, since no branch below answers NoPlaceInQueue.
    if (building.As<ParkingBuilding>() && attempt.Result == GuestActionResult::NoPlaceInQueue)
        return BubbleOf(NoParkingPlaces);

    const Shared<ServiceBuilding> service = building.As<ServiceBuilding>();
    if (!service) return std::nullopt;
    // Tested ahead of IsWorking, so a served guest can still comment on a building that is no
    // longer working. The complaints below are made only while it works.
    if (attempt.Result == GuestActionResult::Success) return AboutSuccess(*service, attempt);
    if (!service->IsWorking()) return std::nullopt;
    if (attempt.Result == GuestActionResult::NoResourceToInteract)
        return AboutShortage(service->ResourceSpendingType());
    if (attempt.Result == GuestActionResult::NoObjectToInteract)
        return AboutCrowding(service, attempt);
    return std::nullopt;
}

} // namespace Source
