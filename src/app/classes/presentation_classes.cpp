/*
 * Registers the types that present the game world: buildings and their menus, the camera,
 * locations, interactable objects, audio, transport and status displays.
 * RegisterPresentationClasses hands them one by one to the caller's ClassTable and keeps no state
 * of its own. It neither clears nor reads the table first, so how new entries meet existing ones
 * is decided by Add. Thirty presentation headers cover sixty-eight calls, so one include may
 * supply several of the types.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/audio/audio_listener_updater.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/audio/audio_shells.h"
#include "presentation/buildings/building_hitboxes.h"
#include "presentation/buildings/building_upgrade_animation_activator.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/camera/camera_state_listener.h"
#include "presentation/camera/game_camera.h"
#include "presentation/camera/game_camera_target.h"
#include "presentation/hints/hint_click_element.h"
#include "presentation/interactables/interactable_animation_params.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/locations/location_points.h"
#include "presentation/locations/location_view.h"
#include "presentation/menus/building_menus.h"
#include "presentation/model/location_info.h"
#include "presentation/props/fishing_places.h"
#include "presentation/props/scene_mechanisms.h"
#include "presentation/signs/building_employee_sign.h"
#include "presentation/signs/world_click_objects.h"
#include "presentation/signs/world_label_clear_of_hud.h"
#include "presentation/status/free_places_displayers.h"
#include "presentation/status/stored_resources_view.h"
#include "presentation/status/time_dependent_views.h"
#include "presentation/vehicles/rich_guy_transport.h"
#include "presentation/vehicles/transport_view.h"

namespace Source {

// There is no guard against a second run: calling this twice on one table issues all the Add calls
// again.
void RegisterPresentationClasses(ClassTable& classes) {
    classes.Add<AudioClipShell>();
    classes.Add<AudioHandler>();
    classes.Add<AudioListenerUpdater>();
    classes.Add<AudioSceneSpawner>();
    classes.Add<AudioSourceShell>();
    classes.Add<AudioSpawnerBase>();
    classes.Add<BridgeAnimatorController>();
    classes.Add<BuildingEmployeeSign>();
    classes.Add<BuildingEmployeeSignHitbox>();
    classes.Add<BuildingUnconstructedBuildingHitbox>();
    classes.Add<BuildingUpgradeAnimationActivator>();
    classes.Add<BuildingUpgradeAnimator>();
    classes.Add<BuildingUpgradeSoundView>();
    classes.Add<BuildingUpgradeView>();
    classes.Add<BuildingView>();
    classes.Add<BuildingViewHitbox>();
    classes.Add<CameraStateListener>();
    classes.Add<CatapultLeverAnimatorController>();
    classes.Add<CharacterSpecialPointsContainer>();
    classes.Add<CookingKnifeFollower>();
    classes.Add<DummyHitVfxSpawn>();
    // Seven names in this list end in BuildingMenu, from this one to StorageBuildingMenu. They lie
    // apart because the list follows the alphabet, so a change to all menus has to be traced by
    // suffix. The one include from presentation/menus is building_menus.h, and it should stay as
    // long as any of the seven is listed.
    classes.Add<EnergyBuildingMenu>();
    classes.Add<ExportLoadingBayBarrelAnimation>();
    classes.Add<FishCatchEffect>();
    classes.Add<FishingPlaceAnimatorController>();
    classes.Add<FishingPlaceCustomLogic>();
    classes.Add<GameCamera>();
    classes.Add<GameCameraTarget>();
    classes.Add<GameDayTimeDependentView>();
    classes.Add<GlobalLocationData>();
    classes.Add<HintClickElement>();
    // Nine InteractableObjectParam_ types follow, each with its own call. The shared prefix has no
    // effect on registration, so a new kind of parameter needs a new line here as well as its
    // class.
    classes.Add<InteractableObjectParam_ActionStates>();
    classes.Add<InteractableObjectParam_AnimationTrigger>();
    classes.Add<InteractableObjectParam_CharacterNaked>();
    classes.Add<InteractableObjectParam_FollowTransform>();
    classes.Add<InteractableObjectParam_HideCharacter>();
    classes.Add<InteractableObjectParam_Path>();
    classes.Add<InteractableObjectParam_RequiredPairInteractable>();
    classes.Add<InteractableObjectParam_ServeSettings>();
    classes.Add<InteractableObjectParam_TriggeredProp>();
    classes.Add<InteractableObjectQueueView>();
    classes.Add<InteractableObjectView>();
    classes.Add<InteractableObjectViewGroup>();
    // Ends in ViewParam and has no underscore, so a search for the InteractableObjectParam_ prefix
    // does not find it.
    classes.Add<InteractableObjectViewParam>();
    classes.Add<LandmarkBuildingView>();
    classes.Add<Location3SeaGatesAnimatorController>();
    classes.Add<LocationCameraTargetsContainer>();
    classes.Add<LocationFreeLivingPlacesDisplayer>();
    classes.Add<LocationFreeParkingPlacesDisplayer>();
    classes.Add<LocationSpecialPositionsContainer>();
    classes.Add<LocationView>();
    classes.Add<OpenPopupHitbox>();
    classes.Add<ParkingBuildingMenu>();
    classes.Add<PeriodicRewardChestView>();
    // Out of alphabetical place: it stands among the P names, while the other entries starting
    // with W close the list.
    classes.Add<WorldLabelClearOfHud>();
    classes.Add<ProductionBuildingMenu>();
    classes.Add<RichGuyOfferOnClick>();
    classes.Add<RichGuyTransport>();
    classes.Add<RoomBuildingMenu>();
    classes.Add<SelectiveAudioSceneSpawner>();
    classes.Add<ServiceBuildingMenu>();
    classes.Add<ServiceBuildingWorkTimeDependentView>();
    classes.Add<StaffedBuildingMenu>();
    classes.Add<StorageBuildingMenu>();
    classes.Add<StorageBuildingStoredResourcesView>();
    classes.Add<TransportView>();
    // Registered separately from LocationFreeLivingPlacesDisplayer above. The longer name is a
    // different type to the compiler, and neither call stands in for the other.
    classes.Add<WizardryLocationFreeLivingPlacesDisplayer>();
    classes.Add<WorkTimeDependentCharacterOperatedView>();
}

} // namespace Source
