/*
 * Ties the manager's life to the location events: loading replaces him and unloading removes him.
 * The character and its view are kept in two fields that are set and cleared together.
 */
#include "characters/manager/manager_character_system.h"

#include "characters/characters_system.h"
#include "characters/manager/manager_character.h"
#include "characters/views/staff_views.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/random_util.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/location_info.h"
#include "world/model/events/location_events.h"

namespace Source {

void ManagerCharacterSystem::Init() {
    Subscribe(&ManagerCharacterSystem::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&ManagerCharacterSystem::DestroyManager);
}

void ManagerCharacterSystem::SetManagerViewActive(bool active) {
    SetActiveSafe(_managerView, active);
}

void ManagerCharacterSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    // Runs before the check for points, so a location without them ends up with no manager instead
    // of the previous one.
    DestroyManager();
    const List<Handle<Node>>& points = e.View->ManagerCharacterPoints;
    if (points.IsEmpty()) return Log::Error("No manager character positions found");

    const Vec3 position = RandomUtil::GetRandom(points)->Position();
    // The location's own prefab wins over the one from the settings.
    const Handle<Node> original =
        e.Info->Manager ? e.Info->Manager : Get::Settings().Prefabs->Gameplay.ManagerCharacterView;
    _managerView = ObjectPoolExtensions::SpawnFrom<ManagerCharacterView>(original, position);
    _spawnedCharacter =
        Get::Service<CharactersSystem>()->SpawnCharacter<ManagerCharacter>(position, _managerView);
}

// The view is forgotten too: showing it later would wake it in the pool.
void ManagerCharacterSystem::DestroyManager() {
    _managerView = nullptr;
    // The field is emptied before `Destroy`, so code that runs during it and asks for
    // `SpawnedCharacter` gets null.
    if (const auto manager = std::exchange(_spawnedCharacter, nullptr)) manager->Destroy();
}

} // namespace Source
