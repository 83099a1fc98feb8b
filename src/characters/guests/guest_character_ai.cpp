// The guest's stay: the clock's steps, needs, walking and departure. Visits are in
// guest_character_ai_visits.cpp.
#include "characters/guests/guest_character_ai.h"

#include "characters/behaviour/ai_behaviour_module.h"
#include "characters/characters_system.h"
#include "core/scene/coroutine_helper.h"
#include "core/settings/settings_linker.h"
#include "engine/assets/asset_library.h"
#include "state/model/balance/location_economy.h"
#include "world/buildings/room_building.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"
#include "world/rooms/room_buildings_system.h"
#include "world/vehicles/transport.h"

namespace Source {

namespace {

constexpr float SettlingInSeconds = 1;
// The pause between taking the seat and driving off.
constexpr float BoardingSeconds = 0.5f;

// The file name is built from the printed actor type: one printed as `X` loads
// `AIBehaviour/XAI_Module`. A missing module throws, so no guest exists without a behaviour.
Shared<Behaviour::AIBehaviourModule> LoadBehaviour(InteractableObjectActorType actorType) {
    const std::string path = Format("AIBehaviour/{0}AI_Module", actorType);
    const auto behaviour = Resources().Load<Behaviour::AIBehaviourModule>(path);
    if (!behaviour) throw FileError("There is no behaviour module " + path);
    return behaviour;
}

// An absent key gives an empty optional, which keeps "not yet" apart from a time of zero.
template <class Key>
std::optional<TimeSpan> TimeOf(const Map<Key, TimeSpan>& times, const Key& key) {
    const TimeSpan* time = times.Find(key);
    return time ? std::optional(*time) : std::nullopt;
}

} // namespace

GuestCharacterAI::GuestCharacterAI(GuestCharacter& character,
                                   Source::InteractableObjectActorType actorType)
    : CharacterAIModule(character), InteractableObjectActorType(actorType),
      _aiBehaviourModule(LoadBehaviour(actorType)),
      _interactableObjectsSystem(Get::Service<InteractableObjectsSystem>()),
      _gameTimeService(Get::Service<GameTimeService>()) {
    _gameTimeService->OnGameTimeMinute.Add(this, &GuestCharacterAI::OnGameTimeMinute);
    _gameTimeService->OnGameTimeDay.Add(this, &GuestCharacterAI::OnGameTimeDay);
    Subscribe<EventLocationLoaded>(&GuestCharacterAI::OnEventLocationLoaded);
    // Gives each service a counter from the start, since `HandleVisitedService` looks its counter
    // up with `At` and does not add one.
    for (const auto service : ValuesOf<BuildingServiceType>())
        VisitedServicesToday.GetOrAdd(service);
    // Fills `LocationServices` for the present location at once; the event only refreshes it on a
    // later load.
    OnEventLocationLoaded();
}

void GuestCharacterAI::Destroy() {
    // A second call ends here, so the room and the places are not given up twice.
    if (IsExpired()) return;
    _gameTimeService->OnGameTimeMinute.RemoveAllOf(this);
    _gameTimeService->OnGameTimeDay.RemoveAllOf(this);
    GiveUpRoom();
    if (const Shared<InteractableObject> point = CurrentInteractTarget) {
        point->ToggleInteraction(false);
        point->Free(this);
    }
    if (!Get::Service<CharactersSystem>()->IsUnloading()) GiveUpPlaces();
    CharacterAIModule::Destroy();
    Expire();
}

// A pair's room is the leader's to free: by now it may be let to somebody else.
void GuestCharacterAI::GiveUpRoom() const {
    const Shared<RoomBuilding>& home = HomeRoom();
    // With `_canCheckout` any room is freed; a pair's follower frees only a dormitory room. After
    // check-out there is no home, and nothing to do.
    if (!home || (!_canCheckout && !home.As<DormitoryRoomBuilding>())) return;
    Get::Service<RoomBuildingsSystem>()->FreeRoom(home->BuildingId());
}

void GuestCharacterAI::GiveUpPlaces() {
    if (_currentQueue) _currentQueue->FreeQueuePlace(this, false);
    for (const Shared<InteractableObject>& point : _takenPoints) {
        // The set also remembers points given back long ago. If another guest has since taken one,
        // the check keeps it theirs.
        if (point->IsOccupiedBy(this)) point->Free(this);
    }
    GiveUpCar();
}

// Only a guest who is removed before they have driven off still has one. A pair's is the leader's.
void GuestCharacterAI::GiveUpCar() const {
    const Shared<Transport>& car = Character->OwnedTransport;
    if (!car || car->IsDestroyed() || !_canCheckout) return;
    car->LeaveParkingPlace();
    for (const Shared<InteractableObject>& point : _takenPoints) {
        // A point may be held in the car's name instead of the guest's, so the pass in
        // `GiveUpPlaces` does not free it.
        if (point->IsOccupiedBy(car)) point->Free(car);
    }
    car->Destroy();
}

void GuestCharacterAI::OnEventLocationLoaded() {
    const auto& economy = Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    LocationServices = economy->GetServiceBuildingTypes();
    LocationServices.Remove(BuildingServiceType::Reception);
}

// ---- Steps

TimeSpan GuestCharacterAI::Now() const { return _gameTimeService->GameTime(); }

void GuestCharacterAI::InitAction() {
    _aiBehaviourModule->RunStartList(*this);
    // Drawn only while unset, so a length that is already fixed stays as it is.
    if (!_desiredDaysInRoom) {
        const Vec2Int days = Get::Settings().Gameplay->GuestLivingDaysMinMax;
        _desiredDaysInRoom = Random::Range(days.x, days.y + 1);
    }
    // Lets the guest act at once instead of idling until the clock's next minute.
    OnGameTimeMinute(Now());
}

void GuestCharacterAI::Update(float, float) {
    const Handle<GuestCharacter> leader = Character->TargetToGoBeside;
    if (!leader) return;
    // Runs on each step while following, so listeners of `OnTransition` hear of it again and
    // again.
    StateMachine.Switch(GuestCharacterState::Following);
    Character->StopMovement();
    Character->Movement->TeleportWithoutInvoke(leader->Position());
}

void GuestCharacterAI::OnGameTimeMinute(TimeSpan gameTime) {
    _aiBehaviourModule->RunMinuteChain(*this, gameTime);
}

void GuestCharacterAI::OnGameTimeDay() {
    _numberOfMealsToday = 0;
    // Forgetting the time makes the guest hungry again: one who ate ten minutes before the day
    // change may eat right after it.
    _lastMealTime.reset();
    for (const auto service : VisitedServicesToday.Keys()) VisitedServicesToday.At(service) = 0;
    LastVisitedService.reset();
    ++_daysSpentInRoom;
}

// ---- Needs

bool GuestCharacterAI::NeedCheckout() const {
    // With a desired stay of 2, this turns true at the second day change. It stays false while no
    // length has been set.
    return _canCheckout && _desiredDaysInRoom && _daysSpentInRoom >= *_desiredDaysInRoom;
}

void GuestCharacterAI::HandleVisitedService(BuildingServiceType serviceType) {
    ++VisitedServicesToday.At(serviceType);
    if (serviceType != BuildingServiceType::Restaraunt) return;
    ++_numberOfMealsToday;
    _lastMealTime = Now();
}

bool GuestCharacterAI::NeedVisitService(BuildingServiceType serviceType) const {
    if (serviceType != BuildingServiceType::Restaraunt) return true;
    // After a meal at 12:00 the guest is not hungry at 13:00, when exactly one hour has passed,
    // but is at 13:01. The seventh meal of the day is the last, however long ago it was.
    const bool isHungry =
        !_lastMealTime || Now() - *_lastMealTime > TimeSpan::FromHours(HUNGRY_INTERVAL);
    return isHungry && _numberOfMealsToday < MAX_MEALS_PER_DAY;
}

std::optional<TimeSpan> GuestCharacterAI::GetLastVisitTime(BuildingServiceType serviceType) const {
    return TimeOf(_lastVisitTimeLookup, serviceType);
}

std::optional<TimeSpan>
GuestCharacterAI::GetLastInteractionTime(const Shared<InteractableObject>& obj) const {
    return TimeOf(_lastInteractionTimeLookup, obj);
}

// ---- Walking and waiting

void GuestCharacterAI::GoTo(Vec3 pos, const Action<bool>& callback, bool travelState) {
    if (travelState) StateMachine.Switch(GuestCharacterState::Traveling);
    // Runs for failed walks too, and the caller's callback comes before the signal.
    const auto onEnd = [this, callback](bool hasArrived) {
        callback(hasArrived);
        OnNextGotoCallback.RaiseOnce();
    };
    const Shared<Transport>& car = Character->CurrentTransport;
    if (!car) return Character->Movement->GoTo(pos, {this, onEnd});
    // While leaving, the car's route belongs to `DriveOff`.
    if (!_isLeaving) car->GoTo(pos, {this, onEnd});
}

void GuestCharacterAI::GoToHomeRoom(const Action<>& callback) {
    if (!HomeRoom()) return;
    const auto onEnd = [this, callback](bool hasArrived) {
        // Comes before the callback, which may set a state of its own: after check-in it starts a
        // wait, and a later switch to `Idle` would overwrite `Waiting`.
        StateMachine.Switch(GuestCharacterState::Idle);
        // A failed walk is not reported; `OnNextReachHomeRoom` stays pending for the next one that
        // succeeds.
        if (!hasArrived) return;
        callback();
        OnNextReachHomeRoom.RaiseOnce();
        LastVisitedService.reset();
    };
    GoTo(HomeRoom()->Position(), {this, onEnd}, true);
}

void GuestCharacterAI::Wait(float duration, const Action<>& callback) {
    const auto onEnd = [this, callback] {
        // If something else has changed the state meanwhile, it is kept. The callback runs in
        // either case.
        if (State() == GuestCharacterState::Waiting) StateMachine.Switch(GuestCharacterState::Idle);
        callback();
    };
    StateMachine.Switch(GuestCharacterState::Waiting);
    CoroutineHelper::After(duration, {this, onEnd});
}

void GuestCharacterAI::StopActions() {
    if (const Shared<InteractableObject> point = CurrentInteractTarget) point->Free(this);
    CurrentInteractTarget.SetValue(nullptr);
    StateMachine.Switch(GuestCharacterState::Idle);
    // A walk to the spot where the guest already stands replaces the one under way. Without the
    // travel state, `Idle` from the line above remains.
    GoTo(Character->Position(), nullptr, false);
}

// ---- Arriving and leaving

void GuestCharacterAI::ParkTransport() const {
    // The guest gets out first, so listeners of `OnParkTransport` find them on foot.
    Character->ExitTransport();
    OnParkTransport();
}

void GuestCharacterAI::CompleteCheckin(const Shared<RoomBuilding>& room) {
    // Must precede the walk, as `GoToHomeRoom` returns at once without a room. With the guest's
    // own decisions switched off, the room is set and announced but nobody walks.
    SetHomeRoom(room);
    if (Character->IsDecisionAiActive) GoToHomeRoom({this, [this] { Wait(SettlingInSeconds); }});
    OnNextCheckin.RaiseOnce(room);
}

void GuestCharacterAI::LeaveLocation() {
    // A repeated order is ignored only while the guest is `Traveling`; in another state the
    // departure starts over, with its announcement.
    if (_isLeaving && State() == GuestCharacterState::Traveling) return;
    _isLeaving = true;
    TryLeaveQueue();
    OnBeginLeaveLocation();

    const Shared<Transport> car = Character->OwnedTransport;
    if (!car) return GoTo(ExitPosition, {this, &GuestCharacterAI::Vanish}, true);
    // Set by hand, because `DriveOff` does not pass through `GoTo`, which would otherwise do it.
    StateMachine.Switch(GuestCharacterState::Traveling);
    if (Character->CurrentTransport.Value()) return DriveOff();
    const auto onBoarded = [this](bool hasBoarded) {
        if (hasBoarded)
            CoroutineHelper::After(BoardingSeconds, {this, &GuestCharacterAI::DriveOff});
    };
    Character->UseTransport(car, {this, onBoarded});
}

void GuestCharacterAI::DriveOff() {
    // Needs a seated guest, as the car is used without a check; both ways here from
    // `LeaveLocation` see to that.
    Character->CurrentTransport.Value()->LeaveLocation(ExitPosition,
                                                       {this, &GuestCharacterAI::Vanish});
}

void GuestCharacterAI::Vanish(bool hasArrived) const {
    // Destroying the character leads back to `Destroy` above, which gives up room, points and car.
    if (hasArrived) Character->Destroy();
}

} // namespace Source
