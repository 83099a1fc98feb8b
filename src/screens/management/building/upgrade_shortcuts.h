// Two ways to buy many levels quickly: holding the button, and going straight to the top.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Engine {
class Toggle;
}

namespace Source {

class BuildingUpgradesPanel;
class SceneObjectsToggler;

// A tap buys once; a hold keeps buying.
class BuildingAutoUpgradeWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void OnStartHold() { _isHolding = true; }
    void OnEndHold();
    void StopHold();
    void PerformAutoClick();

private:
    void Update() override;
    void OnDisable() override { StopHold(); }

    Handle<BuildingUpgradesPanel> _upgradesPanel;
    bool _isHolding = false;
    // Seconds since the press, and since the last attempt.
    float _totalElapsed = 0;
    float _lastElapsed = 0;
};

class BuildingMaxUpgradeToggleWidget : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnValueChanged(bool isOn);

    // The one on the same node, unless the template names another.
    Handle<Toggle> _toggle;
    Handle<SceneObjectsToggler> _toggler;
};

} // namespace Source
