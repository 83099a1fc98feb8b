/*
 * Marks the occupied rooms dirty at a set game hour, cleans rooms singly or all together, and
 * keeps a count of the dirty ones. The clock's hourly call leads to DirtOccupiedRooms. None of the
 * methods that change a room touches the count: it is taken anew over the rooms when a location
 * loads or a dirty-state event arrives, and holds the last result in between.
 */
#include "world/rooms/room_dirtiness_service.h"

#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/collider.h"
#include "engine/stage/particle_system.h"
#include "presentation/buildings/building_hitboxes.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/rooms/room_buildings_system.h"

namespace Source {

namespace {

void PlayCleanedEffect(const BoxCollider& box) {
    const Handle<SimpleVFX> original = Get::Settings().Prefabs->Visual.FX_RoomCleaned;
    // The prefab may be unset; the room is already clean by then, and only the sparkle is lost.
    if (!original) return;
    const auto effect = ObjectPoolExtensions::Spawn(original, box.GetNode().Position());
    for (const Handle<ParticleSystem>& particles : effect->ParticleSystems) {
        particles->ShapeScale = box.WorldBounds().Size;
        particles->Play();
    }
}

} // namespace

void RoomDirtinessService::Init() {
    _rooms = Get::Service<RoomBuildingsSystem>();
    Subscribe<EventLocationLoaded>(&RoomDirtinessService::CountDirtyRooms);
    Subscribe<EventRoomDirtyStateChanged>(&RoomDirtinessService::CountDirtyRooms);
    Get::Service<GameTimeService>()->OnGameTimeHour.Add(this,
                                                        &RoomDirtinessService::OnGameTimeHour);
}

// Only the hour is compared, so that a long frame cannot step over the moment.
void RoomDirtinessService::OnGameTimeHour(TimeSpan gameTime) {
    // Nothing here remembers the last run: each call with the matching hour marks the rooms again.
    if (gameTime.Hours() == Get::Settings().Gameplay->RoomsDirtyTime.Hour) DirtOccupiedRooms();
}

void RoomDirtinessService::CountDirtyRooms() {
    _dirtyRoomsCount = _rooms->GetRoomsCount(&RoomBuilding::IsDirty);
}

void RoomDirtinessService::CleanRoom(const Shared<RoomBuilding>& room) {
    if (!room) return;
    // The state changes first, so a room without a view is cleaned as well; what follows is only
    // the effect, once for each hitbox that has a collider.
    room->SetDirtyState(false);
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(room->BuildingId());
    if (!view) return;
    for (const Handle<BuildingViewHitbox>& hitbox : view->Hitboxes) {
        if (hitbox && hitbox->Collider) PlayCleanedEffect(*hitbox->Collider);
    }
}

void RoomDirtinessService::CleanAllRooms() {
    for (const Shared<RoomBuilding>& room : _rooms->Rooms()) {
        // Closed rooms keep their state, and no effect is played.
        if (room->IsOpen()) room->SetDirtyState(false);
    }
}

void RoomDirtinessService::DirtOccupiedRooms() {
    for (const Shared<RoomBuilding>& room : _rooms->Rooms()) {
        if (room->IsOpen() && room->GuestsCount() > 0) room->SetDirtyState(true);
    }
}

} // namespace Source
