/*
 * Carries out the tutorial actions that concern characters: spawning a guest, sending it
 * somewhere, dressing it, changing its speed or resources, and clearing the location. SpawnGuest
 * can store its guest in TutorialVars under an id, and later actions find it there, so the spawn
 * has to come first. Actions with a Begin may wait for the guest and must reach Finish on each
 * path, since their step lasts until then; when the guest is not found they finish at once. Those
 * with an Act do their work in one go and do not wait.
 */
#include "quests/tutorial/actions/character_actions.h"

#include "characters/behaviour/stay_actions.h"
#include "characters/employees/employee_character.h"
#include "characters/employees/employee_characters_system.h"
#include "characters/guests/guest_character.h"
#include "characters/guests/guest_character_ai.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/views/guest_character_skin.h"
#include "characters/views/guest_character_view.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/presentation_settings.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "presentation/buildings/building_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/speech_bubble_events.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/tutorial_common_vars.h"
#include "screens/model/screen_events.h"
#include "services/device/game_speed_service.h"
#include "state/model/events/resource_events.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/rooms/room_buildings_system.h"

namespace Source {

namespace {

// Dereferences the current view, so a location has to be loaded before any action that asks for
// positions runs.
const LocationView& LoadedLocation() {
    return *Get::Service<LocationLoadService>()->CurrentLocationView();
}

void OfferSpeedUp() { PopupManager::Instance()->ShowPopup(PopupType::SpeedUpWindow); }

// Both log why `action` is skipped when they find nobody.
Shared<ICharacter> FindCharacter(const std::string& id, std::string_view action) {
    const Shared<ICharacter> character = Get::TutorialVars().GetCharacter(id);
    if (!character)
        Log::Error(
            Format("[Tutorial] Tutorial character '{0}' not found. {1} skipped.", id, action));
    return character;
}

Shared<GuestCharacter> FindGuest(const std::string& id, std::string_view action) {
    const Shared<ICharacter> character = FindCharacter(id, action);
    const auto guest = character.As<GuestCharacter>();
    // The test of character keeps a missing id, which FindCharacter has logged already, from being
    // logged again as not being a guest.
    if (character && !guest)
        Log::Error(Format("[Tutorial] Character '{0}' is not guest. {1} skipped.", id, action));
    return guest;
}

// Empty when the location has no building of that service; the caller decides what to do then.
std::optional<Vec3> EntranceOf(BuildingServiceType service) {
    const auto building = Get::Service<ServiceBuildingsSystem>()->GetBuilding(service);
    return building ? std::optional(building->EntrancePoint()) : std::nullopt;
}

std::optional<Vec3> SpecialPosition(const std::string& id) {
    const Handle<Node> place = LoadedLocation().GetSpecialPositionTransform(id);
    return place ? std::optional(place->Position()) : std::nullopt;
}

} // namespace

void TutorialAction_SpawnGuest::Begin() {
    OfferSpeedUp();
    const auto guests = Get::Service<GuestCharactersSystem>();
    const Shared<GuestCharacter> guest =
        Data->CustomCharacter ? guests->CreateCustomGuest(SpawnPoint(), Data->CustomCharacter)
                              : guests->CreateGuest(SpawnPoint(), Data->GuestType);
    _guest = guest.Get();
    // The AI gets its first action before the guest is stored under its id, so later actions do
    // not meet a guest without one.
    guest->GetAI().InitAction();

    const std::string& id = Data->GuestTutorialId;
    // An id that is already taken is logged, but the guest stays in the world and the action goes
    // on; it just is not stored under that id.
    if (!id.empty() && !Get::TutorialVars().CachedCharacters.TryAdd(id, guest)) {
        Log::Error("[Tutorial] Cached dictionary already contains guest id " + id);
    }
    if (!Data->WaitTillCheckin) return Finish();
    // From here the action stays open until the guest checks in, by itself or through
    // CheatExecute.
    guest->OnNextCheckin().Add(this, [this] { Finish(); });
}

// Skips the wait by checking the guest in on the spot, bonus included. Without a guest or a
// fitting room it changes nothing, and the action keeps waiting.
void TutorialAction_SpawnGuest::CheatExecute() {
    if (!_guest) return;
    const int party = _guest->PartySize();
    // A party of 3 is refused a dirty room for 4 as well as a clean room for 2.
    const auto fits = [party](const RoomBuilding& room) {
        return !room.IsDirty() && room.Capacity() >= party;
    };
    Shared<RoomBuilding> room;
    if (!Get::Service<RoomBuildingsSystem>()->TryOccupyRoom(fits, party, room)) return;
    _guest->GetAI().CompleteCheckin(room);
    Behaviour::AITryCheckIn::CheckinBonus(*_guest);
    Finish();
}

// A named special position wins; if the location does not know the id, the guest appears where its
// type normally spawns.
Vec3 TutorialAction_SpawnGuest::SpawnPoint() const {
    if (const std::optional<Vec3> place = SpecialPosition(Data->PositionId)) return *place;
    return LoadedLocation().GetSpawnPosition(Data->GuestType, false).SpawnPosition->Position();
}

void TutorialAction_GuestCommand::Begin() {
    const Shared<GuestCharacter> guest = FindGuest(Data->GuestId, "GuestCommand");
    // A command that was only an instant change, or that could not start, has nothing left to call
    // Finish, so Begin does it. The same happens when the record does not ask to wait.
    const bool isOnErrand = guest && Command(*guest);
    if (!isOnErrand || !Data->WaitUntilComplete) Finish();
}

// Returns true when the guest was sent off with a callback that will finish the action, and false
// when Begin has to finish it. A new command must keep to this, or the step hangs or ends too
// early.
bool TutorialAction_GuestCommand::Command(GuestCharacter& guest) {
    using enum GuestCommandType;
    using Service = BuildingServiceType;
    switch (Data->Command) {
    case GoToHomeRoom:
        OfferSpeedUp();
        guest.GoToHomeRoom(Finisher());
        return true;
    case GoToBar: return Walk(guest, EntranceOf(Service::Bar));
    case GoTo: return Walk(guest, SpecialPosition(Data->GoToPositionId));
    case GoEat: return Use(guest, Service::Restaraunt);
    case GoDrink: return Use(guest, Service::Bar);
    case GoExportInteract: return Use(guest, Service::Export);
    case GoFishing: return Use(guest, Service::Fishing);
    case GoBeastCareInteraction: return Use(guest, Service::ClassroomBeastCare);
    case GoToBeastCareClassroom: {
        const std::optional<Vec3> door = EntranceOf(Service::ClassroomBeastCare);
        // Without a door this goes to Walk even when teleporting was asked for, because Walk logs
        // the missing place. A teleport is over at once, so it leaves the switch and returns
        // false.
        if (!Data->UseTeleport || !door) return Walk(guest, door);
        OfferSpeedUp();
        guest.TryTeleport(*door);
        break;
    }
    case Stop: guest.StopMovement(); break;
    case LeaveLocation: guest.LeaveLocation(); break;
    case TriggerSpeechBubble: ShowSpeechBubble(guest); break;
    case SelectRobe: Enrol(guest); break;
    case Undefined: break;
    }
    return false;
}

// The speed-up window is offered only once there is a place to walk to, so a skipped command shows
// no window.
bool TutorialAction_GuestCommand::Walk(const GuestCharacter& guest, std::optional<Vec3> place) {
    if (!place) {
        Log::Error(
            Format("[Tutorial] {0} has nowhere to go. GuestCommand skipped.", Data->Command));
        return false;
    }
    OfferSpeedUp();
    guest.GoToPos(*place, {this, [this] { Finish(); }});
    return true;
}

// Leaves finding the building to the guest, unlike Walk, which needs a position up front.
bool TutorialAction_GuestCommand::Use(const GuestCharacter& guest, BuildingServiceType service) {
    OfferSpeedUp();
    guest.TryGoServiceInteraction(service, {this, [this] { Finish(); }});
    return true;
}

// The settings are looked up by bubble type; a type without an entry shows nothing.
void TutorialAction_GuestCommand::ShowSpeechBubble(const GuestCharacter& guest) const {
    const SpeechBubbleSettings* bubble =
        Get::Settings().SpeechBubblesSettings->SpeechBubbleIcons.Find(
            [&](const auto& entry) { return entry.SpeechBubbleType == Data->SpeechBubbleType; });
    if (bubble)
        ViewEventBus::Publish(
            EventSpeechBubbleTriggered{.GuestCharacterAi = &guest.GetAI(), .Settings = *bubble});
}

// Moves the guest to a room of the team and puts the team's robe on it. The two parts are
// independent: with no room to be had the guest keeps its home and still gets the robe, and with
// no matching robe it keeps its skin and team type but may have moved.
void TutorialAction_GuestCommand::Enrol(GuestCharacter& guest) const {
    const TeamType team = Data->GuestTeamType;
    const auto isOfTeam = [team](const RoomBuilding& room) { return room.GetTeamType() == team; };
    if (Shared<RoomBuilding> room;
        Get::Service<RoomBuildingsSystem>()->TryOccupyRoom(isOfTeam, 1, room)) {
        // The new room is already taken at this point, so the old one is given up only when there
        // is a replacement. It has to be read before SetHomeRoom overwrites it.
        if (const Shared<RoomBuilding> previous = guest.HomeRoom.Value()) previous->SetOccupied(-1);
        guest.GetAI().SetHomeRoom(room);
    }
    const GuestCharacterView& view = *guest.CurrentView();
    const WizardrySkinPrefabsPair* robe =
        Get::Settings().Prefabs->Visual.GuestCharacterSkinsWizardry.Find([&](const auto& entry) {
            // The robe must match the team and also the kind of skin the guest wears now, so a
            // male guest gets a male robe.
            return entry.TeamType == team &&
                   EnumUtils::IsMaleSkin(entry.Type) == EnumUtils::IsMaleSkin(view.SkinType());
        });
    if (!robe) return;
    guest.SetRoomTeamType(team, ObjectPoolExtensions::SpawnFrom<GuestCharacterSkin>(
                                    robe->Prefab, view.GetNode().Position()));
}

// Changes the service speed while the guest is busy with an object, and ends when the guest lets
// go of it.
void TutorialAction_ServiceSpeed::Begin() {
    _guest = FindGuest(Data->GuestId, "ServiceSpeed").Get();
    if (!_guest) return Finish();
    _guest->ViewOrigin->CurrentInteractedObject.AddListener(
        this, &TutorialAction_ServiceSpeed::OnInteraction, false);
}

// Called with the object the guest interacts with, or with none. With a TimeScale of 3 the factor
// goes to 3 when the guest starts and back to 1 when it leaves, and only then are the listener
// removed and the action finished. Dropping the reset would leave the speed changed after the
// tutorial step.
void TutorialAction_ServiceSpeed::OnInteraction(const Handle<InteractableObjectView>& spot) {
    Get::Service<GameSpeedService>()->SetServiceSpeedFactor(spot ? Data->TimeScale : 1);
    if (spot) return;
    if (_guest) _guest->ViewOrigin->CurrentInteractedObject.RemoveListenersOf(this);
    Finish();
}

void TutorialAction_ToggleCharacterDecisionAi::Act() {
    // A missing character is logged, but one that is not a guest is skipped silently, since the
    // cast is made here and not in FindGuest.
    const auto guest =
        FindCharacter(Data->CharacterTutorialId, "ToggleCharacterDecisionAi").As<GuestCharacter>();
    if (guest) guest->ToggleDecisionAI(Data->DecisionAiActive);
}

void TutorialAction_ModifyGuestResource::Act() {
    if (const auto guest = FindGuest(Data->GuestId, "ModifyGuestResource"))
        guest->ModifyResource(Data->ResourceType, Data->Amount);
}

// Only the effect is shown; nothing is earned.
void TutorialAction_ProduceResourceIncome::Act() {
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(Data->BuildingId);
    // Only a service view has the origin type that the cast below needs.
    if (!view || view->Origin()->GetBuildingViewType() != BuildingViewType::Service) return;
    const auto origin = view->Origin().As<ServiceBuildingViewOrigin>();
    const ResourceType type = origin->ResourceGenerationType;
    const float amount = origin->ResourceGeneration.Value();

    // The guest is optional here, so it is looked up directly and its absence is not logged; the
    // effect then appears at the building.
    const auto guest = Get::TutorialVars().GetCharacter(Data->GuestId).As<GuestCharacter>();
    const Handle<ICharacterView> guestView =
        guest ? Get::ViewVars().CharacterViews.GetOr(guest->Id()) : nullptr;
    const Node& anchor = guestView ? guestView->ViewNode() : view->GetNode();
    constexpr float above = 1.2f;
    constexpr float ahead = 1.5f;
    ViewEventBus::Publish(
        EventResourceIncomeProduced{.ResourceType = type, .ResourceAmount = amount});
    ViewEventBus::Publish(EventRequestFishCatchIncomeWorldAnimation{
        .ResourceType = type,
        .Position = anchor.Position() + anchor.Up() * above + anchor.Forward() * ahead,
        .Amount = amount});
}

void TutorialAction_TeleportWorkerToWorkerPlace::Act() {
    const auto buildings = Get::Service<ServiceBuildingsSystem>()->ServiceBuildings();
    // Only the first building of the type is served, even if the location has several.
    const auto building = buildings.FirstOrDefault(
        [&](const auto& each) { return each->ServiceType() == Data->BuildingType; });
    if (!building) return;
    for (const auto& worker :
         Get::Service<EmployeeCharactersSystem>()->GetWorkersFromService(building)) {
        // Movement is stopped before the teleport, so that a walk in progress does not carry on
        // from the new place.
        worker->Movement->Stop(false);
        worker->TryTeleportToWork(true);
    }
}

void TutorialAction_BlockGuestAutoSpawn::Act() {
    const auto arrivals = Get::Service<GuestCharactersSpawnSystem>();
    // Block and unblock have to pass the same blocker, or the tutorial's block would not be the
    // one lifted.
    Data->SpawnBlocked ? arrivals->BlockGuestAutoSpawn(TutorialBlocker())
                       : arrivals->UnblockGuestAutoSpawn(TutorialBlocker());
    // Runs whether arrivals were blocked or released. When they were blocked, that happens first,
    // so no automatic guest follows the ones removed here.
    if (Data->DestroyExistingGuests) Get::Service<GuestCharactersSystem>()->DestroyAllGuests();
}

} // namespace Source
