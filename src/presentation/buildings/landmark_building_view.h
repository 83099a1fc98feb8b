// Shows a landmark's finished steps, the scaffold and progress bar of a running one, and the stages
// that the landmark screens picture: solid when finished, ghosts until then.
#pragma once

#include "core/scene/caching_object.h"
#include "engine/scene/node.h"
#include "presentation/model/landmark_building_view_origin.h"

namespace Engine {
class Image;
class Material;
class Renderer;
class Text;
} // namespace Engine

namespace Source {

class BuildingUpgradeView;

// Further pictures that take the material of one stage.
struct ManagementStageConnectedElements {
    // The stage, counted from 1.
    int UpdateIndex = 0;
    List<Handle<Renderer>> ConnectedElements;

    void UpdateElementsView(const Shared<Material>& material) const;
    void Describe(Fields& fields);
};

class LandmarkBuildingView : public Component, public ICachingObject {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    // Takes the upgrade views of the children "Upgrade" and "Scaffold".
    void CacheFromEditor() override;

    void SetOrigin(Shared<LandmarkBuildingViewOrigin> origin);
    const Shared<LandmarkBuildingViewOrigin>& Origin() const { return _origin; }
    // The player has started a step: from now on the start of one is animated.
    void OnConstruct() { _isInConstruction = true; }
    Handle<Node> CameraPoint() const { return _cameraPoint ? _cameraPoint : &GetNode(); }

    // The node's name unless the template gives another.
    std::string BuildingId;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnBuildInProgressChanged(bool isInProgress);
    void Refresh();
    void RefreshStages(int level) const;

    Handle<BuildingUpgradeView> _upgrade;
    Handle<BuildingUpgradeView> _scaffold;
    Handle<Node> _cameraPoint;
    Handle<Node> _progressBarObject;
    Handle<Image> _progressFill;
    Handle<Text> _landmarkProcessTime;
    List<Handle<Renderer>> _managementStages;
    List<ManagementStageConnectedElements> _menegmentConnectedElements;
    Shared<Material> _defaultMaterial;
    Shared<Material> _ghostMaterial;
    List<Vec3> _progressBarStagePositions;

    Shared<LandmarkBuildingViewOrigin> _origin;
    bool _isInConstruction = false;
};

} // namespace Source
