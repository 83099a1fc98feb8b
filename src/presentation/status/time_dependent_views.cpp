/*
 * Switches scenery by two kinds of signal. One view tests the game's time of day against its
 * interval and shows or hides its objects. The others wait for the view of the building with their
 * id, listen to its state and working flag, and pass a change on to OnBuildingWorkingStateChanged,
 * which subclasses override. Each view drops its listeners when disabled.
 */
#include "presentation/status/time_dependent_views.h"

#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/stage/animator.h"
#include "engine/stage/particle_system.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void GameDayTimeDependentView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _targetObject, _targetObjects, _interval);
}

void GameDayTimeDependentView::OnEnable() {
    _isInInterval.AddListener(this, &GameDayTimeDependentView::Show, true);
    // Each new time only updates the flag; the objects are switched by Show, which listens to the
    // flag and was added first.
    Get::ViewVars().GameDayTime.AddListener(
        this, [this](TimeSpan time) { _isInInterval.SetValue(_interval.IsInInterval(time)); },
        true);
}

void GameDayTimeDependentView::OnDisable() {
    _isInInterval.RemoveListenersOf(this);
    Get::ViewVars().GameDayTime.RemoveListenersOf(this);
}

void GameDayTimeDependentView::Show(bool isInInterval) {
    ToggleActiveSafe(_targetObject, isInInterval);
    for (const Handle<Node>& target : _targetObjects) SetActiveSafe(target, isInInterval);
}

void ServiceBuildingWorkTimeDependentView::Describe(Fields& fields) {
    fields.Required("_buildingId", _buildingId);
}

void ServiceBuildingWorkTimeDependentView::OnEnable() {
    Get::ViewVars().BuildingViews.Subscribe({this, &ServiceBuildingWorkTimeDependentView::TryBind},
                                            true);
}

void ServiceBuildingWorkTimeDependentView::OnDisable() {
    Get::ViewVars().BuildingViews.KeyModified.RemoveAllOf(this);
    _originListeners.Dispose();
    // Cleared so that TryBind can bind again after the next OnEnable, as it returns early while an
    // origin is held.
    _viewOrigin = nullptr;
}

void ServiceBuildingWorkTimeDependentView::TryBind(const std::string& buildingId,
                                                   const Handle<BuildingView>& view) {
    // Called for any building's view, so it passes over other ids and empty views, and once bound
    // it ignores further calls.
    if (_viewOrigin || buildingId != _buildingId || !view) return;
    _viewOrigin = view->Origin().As<ServiceBuildingViewOrigin>();
    if (!_viewOrigin) return;

    const auto onState = [this](BuildingState state) {
        // Covers a building that opens with its working flag already set: onWorking lets true
        // through only while the building is open.
        if (state == BuildingState::Open) TryChangeWorkingState(_viewOrigin->IsWorking);
    };
    const auto onWorking = [this](bool isWorking) {
        TryChangeWorkingState(isWorking && _viewOrigin->State == BuildingState::Open);
    };
    // The origin is stored before this point because both listeners read it.
    _viewOrigin->State.AddListener(_originListeners, {this, onState}, true);
    _viewOrigin->IsWorking.AddListener(_originListeners, {this, onWorking}, true);
}

void ServiceBuildingWorkTimeDependentView::TryChangeWorkingState(bool isWorking) {
    // The cached value starts empty, which equals neither true nor false, so the first report
    // always reaches the subclass, even when it is false. Repeats of the same value stop here.
    if (std::exchange(_cachedWorkingState, isWorking) != isWorking)
        OnBuildingWorkingStateChanged(isWorking);
}

void WorkTimeDependentCharacterOperatedView::Describe(Fields& fields) {
    // The base describes the building id, without which TryBind would have nothing to match.
    ServiceBuildingWorkTimeDependentView::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _characterView, _characterSpawnEffect);
    HARTHOLD_FIELDS(fields, _operatedObjectActionBoolParam, _operatedObjectAnimators);
}

void WorkTimeDependentCharacterOperatedView::OnBuildingWorkingStateChanged(bool isWorking) {
    // Plays both when the figure appears and when it goes.
    _characterSpawnEffect->Play();
    if (isWorking) _characterView->Rebind();
    _characterView->GetNode().SetActive(isWorking);
    for (const Handle<Animator>& operated : _operatedObjectAnimators) {
        if (isWorking) operated->Rebind();
        // The parameter is set after Rebind and before the animator is switched on or off, so it
        // already has its new value by then.
        operated->SetBool(_operatedObjectActionBoolParam, isWorking);
        operated->SetEnabled(isWorking);
    }
}

} // namespace Source
