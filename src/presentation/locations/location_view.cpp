/*
 * Gathers the parts of a location and answers lookups among them. CacheElements searches the tree
 * below the node and fills the fields that the getters read, so lookups reflect the last caching
 * or what the template gave. A missing camera target container or position container yields null,
 * whereas missing spawn data throws.
 */
#include "presentation/locations/location_view.h"

#include "core/components/building_components.h"
#include "core/services/get.h"
#include "engine/stage/material.h"
#include "features/extra_coins/extra_coins_container.h"
#include "features/pinata/pinata_view.h"
#include "merge/views/merge_external_elements.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/audio/audio_shells.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/camera/game_camera_target.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/model/view_common_vars.h"
#include "world/navigation/waypoints_container.h"

namespace Source {

namespace {

// Keeps a component that is already set and otherwise takes one from below the root, inactive
// nodes included.
template <class T> void FindUnlessGiven(Handle<T>& component, const Node& root) {
    if (!component) component = root.GetComponentBelow<T>(Inactive::Include);
}

} // namespace

void LocationView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(
        fields, LocationIndex, Bounds, ZoomMin, ZoomMax, BuildingViews, InteractableObjects,
        WaypointsContainer, CameraTargetsContainer, SpecialPositionsContainer, SpawnPointData,
        EmployeeCharacterSpawnPoint, EmployeeCharacterExitPoint, RichGuyCharacterSpawnPoint,
        RichGuyCharacterTargetPoint, SpecialCharacterPoints, ManagerCharacterPoints,
        IsDayNightOverride, CustomDay, CustomNight, ExteriorSharedMaterials, ExteriorDefaultTint,
        ExteriorNightTint, PostProcessVolume, LandmarkBuildingView, PinataView);
    HARTHOLD_FIELDS(fields, ExtraCoinsContainer, MergeElementsContainer, _eggSpawnPoint);
}

// The three lists are replaced outright, dropping whatever they held, while single components that
// are set stay as they are. Inactive nodes are searched too, so parts that are hidden at the time
// are not lost.
void LocationView::CacheElements() {
    const Node& root = GetNode();
    BuildingViews = root.GetComponentsBelow<BuildingView>(Inactive::Include);
    InteractableObjects = root.GetComponentsBelow<InteractableObjectView>(Inactive::Include);
    SpecialCharacterPoints =
        root.GetComponentsBelow<CharacterSpecialPointsContainer>(Inactive::Include);
    FindUnlessGiven(WaypointsContainer, root);
    FindUnlessGiven(CameraTargetsContainer, root);
    FindUnlessGiven(SpecialPositionsContainer, root);
    FindUnlessGiven(LandmarkBuildingView, root);
    FindUnlessGiven(PinataView, root);
    FindUnlessGiven(ExtraCoinsContainer, root);
    FindUnlessGiven(MergeElementsContainer, root);
    // Comes after the view's own fields are filled, so an object that reads them while caching
    // finds them ready.
    for (const auto& cachingObject : root.GetComponentsBelow<ICachingObject>(Inactive::Include)) {
        cachingObject->CacheFromEditor();
    }
    // States and buildings are paired by equal node names, so renaming one node alone breaks the
    // pair without any message. This needs BuildingViews from above. There is no early exit: if
    // two buildings share the name, both adopt the states.
    for (const auto& states : root.GetComponentsBelow<BuildingStatesView>(Inactive::Include)) {
        for (const Handle<BuildingView>& building : BuildingViews) {
            if (building->GetNode().Name() == states->GetNode().Name())
                building->AdoptStates(*states);
        }
    }
}

// Both the type and the mount flag must match: an entry for walkers does not serve a request with
// canMount set, and there is no fallback. The result refers into SpawnPointData, so it must not be
// kept across a change of that list.
const SpawPointData& LocationView::GetSpawnPosition(InteractableObjectActorType actorType,
                                                    bool canMount) const {
    const SpawPointData* found = SpawnPointData.Find([&](const SpawPointData& point) {
        return point.ActorType == actorType && point.IsMountWay == canMount;
    });
    if (found) return *found;
    throw StateError(
        Format("There is no spawn data for this type of Actor actorType:{0} canMount:{1}",
               actorType, canMount));
}

// Null when the location has no container for camera targets.
Handle<GameCameraTarget> LocationView::GetCameraTarget(const std::string& id) const {
    return CameraTargetsContainer ? CameraTargetsContainer->GetTarget(id) : nullptr;
}

Handle<Node> LocationView::GetSpecialPositionTransform(const std::string& id) const {
    return SpecialPositionsContainer ? SpecialPositionsContainer->GetPosition(id) : nullptr;
}

// Compares the container's Id, which a template may set apart from the node's name. Null when none
// matches.
Handle<CharacterSpecialPointsContainer>
LocationView::GetCharacterSpecialPoints(const std::string& id) const {
    return SpecialCharacterPoints.FirstOrDefault(
        [&](const auto& points) { return points->Id == id; });
}

void LocationView::SetPinataFeatureAvailable(bool isFeatureEnable) {
    if (!PinataView) return Log::Error("Please setup PinataView for current location");
    PinataView->GetNode().SetActive(isFeatureEnable);
    // Set whichever way the switch goes, so a view found there may be on an inactive node.
    Get::ViewVars().PinataView = PinataView;
}

void LocationView::ValidateUpgradesPurchaseSound() const {
    for (const auto& upgrade :
         GetNode().GetComponentsBelow<BuildingUpgradeView>(Inactive::Include)) {
        const Handle<AudioSceneSpawner> spawner = upgrade->PurchaseSoundSpawner();
        // Tested link by link, so an upgrade with no spawner, no shell or no clip is reported and
        // none of them is followed while null.
        if (spawner && spawner->Shell && spawner->Shell->Clip) continue;
        Log::Error("Purchase sound for Upgrade " + upgrade->Id + " is empty. Please fix it!");
    }
    // Marks the end of the pass, not its success: it is logged after errors as well.
    Log::Info("Validate Upgrades Purchase Sound COMPLETE");
}

} // namespace Source
