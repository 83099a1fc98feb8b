/*
 * Listens to two events: a loaded location hands over its post-processing volume, and a scene
 * change switches camera, light and that volume, each by its own flag. The volume is that of the
 * location loaded last.
 */
#include "world/boot/game_scene_service.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/stage/camera.h"
#include "presentation/camera/game_camera.h"
#include "presentation/locations/location_view.h"
#include "ui/widgets/global_light.h"
#include "world/model/events/location_events.h"

namespace Source {

void GameSceneService::Init() {
    Subscribe(&GameSceneService::OnLocationLoaded);
    Subscribe(&GameSceneService::OnModifyScene);
}

void GameSceneService::OnLocationLoaded(const EventLocationLoaded& e) {
    _postProcessVolume = e.View->PostProcessVolume;
}

void GameSceneService::OnModifyScene(const EventModifyGameplayScene& e) {
    if (const auto map = GameCamera::Instance()) map->Camera->SetEnabled(e.EnableGameCamera);
    if (const auto light = GlobalLight::Instance()) {
        SetActiveSafe(light->DirectionalLight, e.EnableGlobalLight);
    }
    // The handle is still empty if no location has loaded yet.
    SetActiveSafe(_postProcessVolume, e.EnableLocationPostProcess);
}

} // namespace Source
