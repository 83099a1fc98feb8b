/*
 * Plans the arrival of guests by game time and puts the guests counted in the save back into their
 * rooms. Rooms are gathered as buildings are added, and when the location has loaded they are
 * refilled before the spawn groups get their first due times. From then on a tick each game minute
 * compares the due times with the clock, lets guests arrive and sets the next time from the star
 * progress. Arriving and restored guests are built by the same method, so both publish check-in
 * and check-out events. Ticks and delayed arrivals do nothing while no location is loaded.
 */
#include "characters/guests/guest_characters_spawn_system.h"

#include "characters/guests/guest_characters_system.h"
#include "characters/guests/pair_cluster_ai.h"
#include "characters/model/character_events.h"
#include "core/utilities/random_util.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/tutorial_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"
#include "world/buildings/utility_buildings.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/rooms/room_buildings_system.h"
#include "world/vehicles/transport.h"

namespace Source {

namespace {

// The share of its interval by which an arrival may be early or late.
constexpr float ArrivalJitter = 0.1f;
// Applies only when the parking has a free place; otherwise restored guests come without a car.
constexpr float RestoredOnFootChance = 0.5f;
constexpr float RestoredStaggerSeconds = 0.5f;

// A location without a parking building counts as having no free place.
bool HasFreeParking() {
    const auto parking = Get::Service<BuildingsSystem>()->GetBuildingOfType<ParkingBuilding>();
    return parking && Get::Service<InteractableObjectsSystem>()->GetFreePlacesCount(
                          parking, InteractableObjectActorType::Guest,
                          InteractableObjectActionType::Generic) > 0;
}

// Without at least one active generic point for this kind of guest, a due arrival is dropped and
// the next one is planned.
bool IsCateredFor(InteractableObjectActorType actorType) {
    return Get::Service<InteractableObjectsSystem>()->GetActiveCount(
               actorType, InteractableObjectActionType::Generic) > 0;
}

// The order matters: the guest leaves the car and is checked in before the teleport, which is not
// told the room. The wait has to be set before InitAction starts the guest, or they would all set
// off together.
void SettleAtOnce(GuestCharacter& guest, const Shared<RoomBuilding>& room, int index) {
    guest.TargetToGoBeside.SetValue(nullptr);
    guest.ExitTransport();
    guest.GetAI().CompleteCheckin(room);
    guest.TryTeleportHome();
    if (index > 0) guest.GetAI().Wait(static_cast<float>(index) * RestoredStaggerSeconds);
    guest.GetAI().InitAction();
}

} // namespace

void GuestCharactersSpawnSystem::PreInit(EventVariable<int>&) {
    _gameTimeService = Get::Service<GameTimeService>();
    _locationLoadService = Get::Service<LocationLoadService>();
}

void GuestCharactersSpawnSystem::Init() {
    Subscribe(&GuestCharactersSpawnSystem::OnBuildingAdded);
    Subscribe<EventLocationLoaded>(&GuestCharactersSpawnSystem::OnLocationLoaded);
    // A completed tutorial module resets the due times of all groups to one game minute ahead.
    Subscribe<EventTutorialModuleCompleted>(&GuestCharactersSpawnSystem::InitFirstSpawn);
    Subscribe<EventLocationUnloaded>(&GuestCharactersSpawnSystem::OnLocationUnloaded);
}

void GuestCharactersSpawnSystem::OnBuildingAdded(const EventBuildingAdded& e) {
    if (const auto room = e.Building.As<RoomBuilding>()) _buildingsToLoadGuests.Add(room);
}

void GuestCharactersSpawnSystem::OnLocationLoaded() {
    // Set first, because InitFirstSpawn returns at once without it.
    _isLocationLoaded = true;
    LoadGuestsFromProgress();
    // The keys are the groups of the location's economy, so those of an earlier location must go
    // before the new ones are entered.
    _nextSpawnForGroup.Clear();
    InitFirstSpawn();
    // Takes off the listener of an earlier load. Otherwise every further load would add one more
    // tick per minute.
    _gameTimeService->OnGameTimeMinute.RemoveAllOf(this);
    _gameTimeService->OnGameTimeMinute.Add(this, &GuestCharactersSpawnSystem::OnGameTimeMinute);
}

void GuestCharactersSpawnSystem::OnLocationUnloaded() {
    // The minute listener stays in place; this flag is what silences it, along with arrivals that
    // SpawnGuestsGroup has delayed.
    _isLocationLoaded = false;
    _buildingsToLoadGuests.Clear();
}

// ---- When

const List<Shared<GuestSpawnData>>& GuestCharactersSpawnSystem::Groups() const {
    return _locationLoadService->CurrentLocationEconomy()->GuestSpawnData;
}

int GuestCharactersSpawnSystem::GetCurrentRateForActor(ActorType actor, bool groupIsMount) const {
    const auto group = Groups().FirstOrDefault([&](const Shared<GuestSpawnData>& candidate) {
        return candidate->ActorType == actor && candidate->IsMount == groupIsMount;
    });
    if (!group) return 0;
    int interval = 0;
    // Relies on rates sorted by rising progress, as it stops at the first one not yet reached.
    // With rates of 30 from progress 0, 20 from 5 and 12 from 10, a progress of 7 gives 20. Below
    // the first entry the result is 0.
    for (const SpawnRate& rate : group->SpawnRates) {
        if (rate.LocationProgress > Get::ViewVars().CurrentLocationStarsProgress.Value()) break;
        interval = rate.SpawnTime;
    }
    return interval;
}

void GuestCharactersSpawnSystem::InitFirstSpawn() {
    // A tutorial module can be completed with no location loaded, and then there are no groups to
    // plan for.
    if (!_isLocationLoaded) return;
    for (const Shared<GuestSpawnData>& group : Groups()) {
        // Gives every group an entry, which the minute tick and SetupNextSpawn expect to find.
        _nextSpawnForGroup.GetOrAdd(group) =
            _gameTimeService->GameTime() + TimeSpan::FromMinutes(1);
    }
}

void GuestCharactersSpawnSystem::SetupNextSpawn(const Shared<GuestSpawnData>& group) {
    const auto interval =
        static_cast<float>(GetCurrentRateForActor(group->ActorType, group->IsMount));
    // An interval of 30 minutes is shifted by up to 3 either way, so the next arrival comes 27 to
    // 33 minutes from now.
    const float offset = Random::Range(-ArrivalJitter * interval, ArrivalJitter * interval);
    // Counted from the present and not from the old due time, so an arrival that was held back
    // leads to one guest or pair, not to a burst that makes up for the delay.
    _nextSpawnForGroup.At(group) = _gameTimeService->GameTime() +
                                   TimeSpan::FromMinutes(static_cast<double>(interval + offset));
}

void GuestCharactersSpawnSystem::OnGameTimeMinute(TimeSpan gameTime) {
    if (!_isLocationLoaded) return;
    const GameDayTimeInterval window =
        _locationLoadService->CurrentLocationInfo()->GuestsSpawnTimeBounds;
    for (const Shared<GuestSpawnData>& group : Groups()) {
        const TimeSpan due = _nextSpawnForGroup.At(group);
        // A due time outside the opening window is planned anew on each tick, without waiting for
        // it, until it falls inside.
        if (window.IsInInterval(due)) {
            if (gameTime < due || !_autoSpawnBlockers.IsEmpty()) continue;
            // The present time is checked too, since a blocker may have held the arrival past
            // closing. With a window from 8:00 to 20:00, a guest due at 19:50 and released at
            // 20:30 does not come, and a new time is set.
            if (window.IsInInterval(gameTime) && IsCateredFor(group->ActorType)) {
                PerformAutoSpawn(group->IsMount, group->ActorType);
            }
        }
        SetupNextSpawn(group);
    }
}

void GuestCharactersSpawnSystem::SpawnGuestsGroup(ActorType actorType, int count, float delay) {
    const auto arrive = [this, actorType] {
        // Checked on arrival, because the location may have been unloaded during the delay.
        if (_isLocationLoaded) PerformSingleGuestAutospawn(false, actorType)->GetAI().InitAction();
    };
    for (int i = 0; i < count; ++i) {
        // With a count of 3 and a delay of 2, the guests come after 0, 2 and 4 seconds.
        StartCoroutine(CallAfter(RealSeconds(static_cast<float>(i) * delay), {this, arrive}));
    }
}

// ---- How

void GuestCharactersSpawnSystem::PerformAutoSpawn(bool canMount, ActorType actorType) {
    const auto& chances =
        _locationLoadService->CurrentLocationInfo()->GuestSettings.DoubleGuestChance;
    // Entry 0 of the chances stands for a single guest, any other for a pair. Of a pair only the
    // leader, who is first in the list, is started here.
    const Shared<GuestCharacter> leader = RandomUtil::RollChances(chances) == 0
                                              ? PerformSingleGuestAutospawn(canMount, actorType)
                                              : PerformGuestsPairAutospawn(canMount, actorType)[0];
    leader->GetAI().InitAction();
}

// An empty list is logged as an error, and the guest then comes on foot.
std::optional<std::string> GuestCharactersSpawnSystem::PickTransport() const {
    const auto& ids = _locationLoadService->CurrentLocationInfo()->GuestSettings.GuestTransports;
    if (!ids.IsEmpty()) return RandomUtil::GetRandom(ids);
    Log::Error("No transports set for location " + _locationLoadService->CurrentLocationId() + "!");
    return std::nullopt;
}

Shared<GuestCharacter>
GuestCharactersSpawnSystem::PerformSingleGuestAutospawn(bool canMount, ActorType actorType) {
    // Transport is settled first, because both the spawn position and the way the guest is created
    // depend on it.
    const std::optional<std::string> transportId = canMount ? PickTransport() : std::nullopt;
    const Vec3 position = _locationLoadService->CurrentLocationView()
                              ->GetSpawnPosition(actorType, transportId.has_value())
                              .SpawnPosition->Position();
    const auto guests = Get::Service<GuestCharactersSystem>();
    const Shared<GuestCharacter> guest =
        transportId ? guests->CreateMountedGuest(*transportId, position, actorType)
                    : guests->CreateGuest(position, actorType);

    // The guest is captured as a bare pointer, since a shared one held by their own event would
    // keep them alive for good. Pin makes a shared one for the published event.
    guest->OnNextCheckin().Add(this, [who = guest.Get()](const Shared<RoomBuilding>& room) {
        Publish(EventGuestCharacterCheckin{.HomeRoom = room, .Character = Pin(who)});
    });
    guest->OnCheckout.Add(this, [who = guest.Get()](const Shared<RoomBuilding>& room) {
        Publish(EventGuestCharacterCheckout{.HomeRoom = room, .Character = Pin(who)});
    });
    return guest;
}

GuestCharactersSpawnSystem::Party
GuestCharactersSpawnSystem::PerformGuestsPairAutospawn(bool canMount, ActorType actorType) {
    // The follower is always created without transport, so a pair has at most one car, which both
    // then own.
    const Shared<GuestCharacter> follower = PerformSingleGuestAutospawn(false, actorType);
    const Shared<GuestCharacter> leader = PerformSingleGuestAutospawn(canMount, actorType);
    if (const Shared<Transport>& car = leader->OwnedTransport) {
        follower->OwnedTransport.SetValue(car);
        follower->UseTransportInstantly(car);
    }
    follower->SetCompanions({leader});
    leader->SetCompanions({follower});
    Make<PairClusterAI>(leader->GetAI(), follower->GetAI())->Init();
    return {leader, follower};
}

// ---- Guests from the save

void GuestCharactersSpawnSystem::LoadGuestsFromProgress() {
    const Shared<LocationModel> saved = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(
        _locationLoadService->CurrentLocationId());
    // The list is emptied as it is taken, so a later load does not restore the same rooms again.
    for (const Shared<RoomBuilding>& room : std::exchange(_buildingsToLoadGuests, {})) {
        const int count = saved->RoomsOccupationCount.GetOr(room->BuildingId());
        if (count != 0) RestoreGuestsOf(*room, count);
    }
}

void GuestCharactersSpawnSystem::RestoreGuestsOf(const RoomBuilding& savedRoom, int count) {
    const auto isThatRoom = [&](const RoomBuilding& other) {
        return other.BuildingId() == savedRoom.BuildingId();
    };
    Shared<RoomBuilding> room;
    // The room has to be occupied before the guests are made, as SpawnLodgers goes by its guest
    // count. If it cannot be occupied, nobody is restored to it.
    if (!Get::Service<RoomBuildingsSystem>()->TryOccupyRoom(isThatRoom, count, room)) return;

    const Party lodgers = SpawnLodgers(*room);
    // A set, because a pair shares one car and it must be parked only once. Parking waits until
    // every lodger has got out.
    Set<Shared<Transport>> cars;
    for (int i = 0; i < lodgers.Count(); ++i) {
        if (const Shared<Transport>& car = lodgers[i]->OwnedTransport) cars.Add(car);
        SettleAtOnce(*lodgers[i], room, i);
    }
    for (const Shared<Transport>& car : cars) car->AutoPlaceOnParking();
}

GuestCharactersSpawnSystem::Party
GuestCharactersSpawnSystem::SpawnLodgers(const RoomBuilding& room) {
    // The parking is asked once for the whole room, while the chance is rolled for each guest or
    // pair.
    const auto rollCar = [canPark = HasFreeParking()] {
        return canPark && Random::Value() > RestoredOnFootChance;
    };
    const RoomBuildingEconomy& economy = room.BuildingEconomy();
    // Two guests in a dormitory are strangers: they are created one by one, without companions or
    // a shared car.
    if (economy.RoomCapacity >= 2 && !economy.IsDormitory && room.GuestsCount() >= 2) {
        return PerformGuestsPairAutospawn(rollCar(), ActorType::Guest);
    }
    Party singles;
    for (int i = 0; i < room.GuestsCount(); ++i) {
        singles.Add(PerformSingleGuestAutospawn(rollCar(), ActorType::Guest));
    }
    return singles;
}

} // namespace Source
