/*
 * Shows a landmark's built level, the construction of the next one and the time that is left.
 * Changes of the level and of the build flag both lead to Refresh, which sets the upgrade, the
 * scaffold, the progress bar's place and the stage materials anew from the origin. Update only
 * moves the fill and the time text while a build is running. The view publishes itself in the
 * shared view variables a frame after Start and clears that variable when destroyed.
 */
#include "presentation/buildings/landmark_building_view.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "core/text/time_span_utils.h"
#include "engine/stage/renderer.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_upgrade_animation_activator.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/locations/node_naming.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void ManagementStageConnectedElements::UpdateElementsView(const Shared<Material>& material) const {
    for (const Handle<Renderer>& element : ConnectedElements) element->SetMaterial(material);
}

void ManagementStageConnectedElements::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, UpdateIndex, ConnectedElements);
}

void LandmarkBuildingView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, BuildingId, _upgrade, _scaffold, _cameraPoint, _progressBarObject,
                    _progressFill, _landmarkProcessTime, _managementStages,
                    _menegmentConnectedElements, _defaultMaterial, _ghostMaterial,
                    _progressBarStagePositions);
}

void LandmarkBuildingView::OnLoaded() {
    ShareNameWithNode(BuildingId, GetNode());
    CacheFromEditor();
    // Refresh uses both views unchecked, so loading must fail without them.
    if (!_upgrade || !_scaffold) {
        throw FormatError("a landmark needs the upgrade views \"Upgrade\" and \"Scaffold\"");
    }
}

void LandmarkBuildingView::CacheFromEditor() {
    const auto find = [this](Handle<BuildingUpgradeView>& view, std::string_view name) {
        const Handle<Node> node = GetNode().Find(name);
        // A view assigned in the template wins; the search by name only fills a gap.
        if (!view && node) view = node->GetComponent<BuildingUpgradeView>();
    };
    find(_upgrade, "Upgrade");
    find(_scaffold, "Scaffold");
}

void LandmarkBuildingView::Start() {
    // OnDestroy clears the variable without asking whose view it holds. Setting it a frame late
    // keeps a landmark that is destroyed in the same frame from wiping this one.
    CoroutineExtensions::NextUpdate(
        this, {this, [this] { Get::ViewVars().LandmarkBuildingView.SetValue(this); }});
}

void LandmarkBuildingView::OnDestroy() { Get::ViewVars().LandmarkBuildingView.SetValue(nullptr); }

void LandmarkBuildingView::SetOrigin(Shared<LandmarkBuildingViewOrigin> origin) {
    // Stored before the listeners are added, because Refresh reads the origin through this field.
    _origin = std::move(origin);
    _origin->CurrentLevel.AddListener(this, &LandmarkBuildingView::Refresh, true);
    _origin->IsBildInProgress.AddListener(this, &LandmarkBuildingView::OnBuildInProgressChanged,
                                          true);
}

void LandmarkBuildingView::OnBuildInProgressChanged(bool isInProgress) {
    Refresh();
    const auto activator = GetNode().GetComponent<BuildingUpgradeAnimationActivator>();
    if (!_isInConstruction || !isInProgress || !activator) return;
    // A trigger reaches only registered animators. The wait gives those below nodes that Refresh
    // has just switched on the time to register.
    CoroutineExtensions::NextUpdate(
        this, {activator, [activator] { activator->Set_Trigger("Construct"); }});
}

void LandmarkBuildingView::Refresh() {
    const int level = _origin->CurrentLevel;
    const bool isInProgress = _origin->IsBildInProgress;
    _upgrade->SetLevel(level);
    // The scaffold shows the level being built: at level 2 of 4 it is set to 3. At level 4 the
    // minimum keeps it at 4, since there is no state for a fifth. Without a build, 0 hides its
    // states.
    _scaffold->SetLevel(isInProgress ? std::min(level + 1, _upgrade->States.Count()) : 0);
    SetActiveSafe(_progressBarObject, isInProgress);
    // A level without a position of its own leaves the bar where it was.
    if (_progressBarObject && _progressBarStagePositions.HasIndex(level)) {
        _progressBarObject->SetLocalPosition(_progressBarStagePositions[level]);
    }
    RefreshStages(level);
}

void LandmarkBuildingView::RefreshStages(int level) const {
    for (int i = 0; i < _managementStages.Count(); ++i) {
        // At level 2, stages 0 and 1 get the default material and the stages from 2 on the ghost
        // one.
        const Shared<Material>& material = i < level ? _defaultMaterial : _ghostMaterial;
        _managementStages[i]->SetMaterial(material);
        // UpdateIndex counts from 1, so the elements connected to stage 0 carry index 1.
        const auto* connected = _menegmentConnectedElements.Find(
            [&](const auto& elements) { return elements.UpdateIndex == i + 1; });
        if (connected) connected->UpdateElementsView(material);
    }
}

void LandmarkBuildingView::Update() {
    if (!_origin || !_origin->IsBildInProgress) return;
    // Worked out anew from the end time on each call, so uneven or skipped frames can't make it
    // drift.
    const TimeSpan remaining = _origin->EndUpgradeTime - DateTime::UtcNow();
    const auto minutes =
        static_cast<double>(_origin->Upgrades.GetOr(_origin->CurrentLevel).Minutes);
    // With 15 minutes left of 60 the share is 0.25 and the bar is filled to 0.75. A duration of 0
    // would divide by zero, so it counts as nothing left and fills the bar.
    const double shareLeft = minutes > 0 ? remaining.TotalMinutes() / minutes : 0;
    if (_progressFill) _progressFill->SetFillAmount(static_cast<float>(1 - shareLeft));
    if (_landmarkProcessTime) {
        _landmarkProcessTime->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(remaining));
    }
}

} // namespace Source
