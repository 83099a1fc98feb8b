// The root of a location's template: everything that is placed by hand and that the logic needs.
// Its lists and containers are collected when the template loads.
#pragma once

#include "presentation/locations/location_points.h"
#include "world/model/game_day_time.h"

namespace Engine {
class Material;
}

namespace Source::Landmarks::Bonuses::ExtraCoins {
class ExtraCoinsContainer;
}

namespace Source {

class BuildingView;
class GameCameraTarget;
class InteractableObjectView;
class LandmarkBuildingView;
class LocationCameraTargetsContainer;
class MergeExternalElementsContainer;
class PinataView;
class WaypointsContainer;

class LocationView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override { CacheElements(); }

    // Throws when the location has no such entry.
    const SpawPointData& GetSpawnPosition(InteractableObjectActorType actorType,
                                          bool canMount) const;
    // Each gives none for an unknown id.
    Handle<GameCameraTarget> GetCameraTarget(const std::string& id) const;
    Handle<Node> GetSpecialPositionTransform(const std::string& id) const;
    Handle<CharacterSpecialPointsContainer> GetCharacterSpecialPoints(const std::string& id) const;

    Handle<Node> EggSpawnPoint() const { return _eggSpawnPoint; }
    void SetPinataFeatureAvailable(bool isFeatureEnable);

    // An authoring check: logs every upgrade that would be bought in silence.
    void ValidateUpgradesPurchaseSound() const;

    int LocationIndex = 0;
    // The camera's box, relative to the root, and the limits of its orthographic size.
    Engine::Bounds Bounds;
    float ZoomMin = 9;
    float ZoomMax = 17;
    List<Handle<BuildingView>> BuildingViews;
    List<Handle<InteractableObjectView>> InteractableObjects;
    Handle<Source::WaypointsContainer> WaypointsContainer;
    Handle<LocationCameraTargetsContainer> CameraTargetsContainer;
    Handle<LocationSpecialPositionsContainer> SpecialPositionsContainer;
    List<SpawPointData> SpawnPointData;
    Handle<Node> EmployeeCharacterSpawnPoint;
    // Without one, employees leave where they came.
    Handle<Node> EmployeeCharacterExitPoint;
    Handle<Node> RichGuyCharacterSpawnPoint;
    Handle<Node> RichGuyCharacterTargetPoint;
    List<Handle<CharacterSpecialPointsContainer>> SpecialCharacterPoints;
    List<Handle<Node>> ManagerCharacterPoints;
    // The location has its own start of day and of night.
    bool IsDayNightOverride = false;
    GameDayTime CustomDay;
    GameDayTime CustomNight;
    List<Shared<Material>> ExteriorSharedMaterials;
    Color ExteriorDefaultTint;
    Color ExteriorNightTint;
    Handle<Node> PostProcessVolume;
    Handle<Landmarks::Bonuses::ExtraCoins::ExtraCoinsContainer> ExtraCoinsContainer;
    Handle<Source::MergeExternalElementsContainer> MergeElementsContainer;
    Handle<Source::LandmarkBuildingView> LandmarkBuildingView;
    Handle<Source::PinataView> PinataView;

private:
    void CacheElements();

    Handle<Node> _eggSpawnPoint;
};

} // namespace Source
