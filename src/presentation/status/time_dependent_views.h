// Scenery that follows the time of day, or a service building's working hours.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/scene/node.h"
#include "world/model/game_day_time.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Source {

class BuildingView;
class ServiceBuildingViewOrigin;

// Shows its objects only within a daily window.
class GameDayTimeDependentView : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Show(bool isInInterval);

    Handle<Node> _targetObject;
    List<Handle<Node>> _targetObjects;
    GameDayTimeInterval _interval;
    EventVariable<bool> _isInInterval;
};

// The base of views that change when a service building starts or stops working.
class ServiceBuildingWorkTimeDependentView : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    virtual void OnBuildingWorkingStateChanged(bool /*isWorking*/) {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void TryBind(const std::string& buildingId, const Handle<BuildingView>& view);
    void TryChangeWorkingState(bool isWorking);

    std::string _buildingId;
    Shared<ServiceBuildingViewOrigin> _viewOrigin;
    Disposables _originListeners;
    std::optional<bool> _cachedWorkingState;
};

// A figure and the things it operates, there and moving while the building works.
class WorkTimeDependentCharacterOperatedView : public ServiceBuildingWorkTimeDependentView {
public:
    void Describe(Fields& fields) override;

private:
    void OnBuildingWorkingStateChanged(bool isWorking) override;

    Handle<Animator> _characterView;
    Handle<ParticleSystem> _characterSpawnEffect;
    std::string _operatedObjectActionBoolParam = "IsAction";
    List<Handle<Animator>> _operatedObjectAnimators;
};

} // namespace Source
