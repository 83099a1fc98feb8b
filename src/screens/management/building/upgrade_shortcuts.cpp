/*
 * Turns a held button into repeated purchase attempts, and ties a toggle to the shared choice of
 * buying up to the top level. The hold lives in one flag and two timers: pressing sets the flag,
 * Update advances the timers, and StopHold clears all three. Each attempt goes through the
 * upgrades panel's own purchase handler, so a repeat counts no differently from a click.
 */
#include "screens/management/building/upgrade_shortcuts.h"

#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/input/input.h"
#include "presentation/model/view_common_vars.h"
#include "screens/management/building/building_upgrades_panel.h"
#include "ui/widgets/scene_objects_toggler.h"

namespace Source {
namespace {

constexpr float RepeatDelaySeconds = 0.5f;
// With frames of 0.04 s, the first repeat comes at 0.52 s and the next at 0.64 s.
constexpr float RepeatIntervalSeconds = 0.1f;

} // namespace

void BuildingAutoUpgradeWidget::Describe(Fields& fields) {
    fields.Required("_upgradesPanel", _upgradesPanel);
    fields.Handler("OnStartHold", &BuildingAutoUpgradeWidget::OnStartHold);
    fields.Handler("OnEndHold", &BuildingAutoUpgradeWidget::OnEndHold);
    fields.Handler("StopHold", &BuildingAutoUpgradeWidget::StopHold);
    fields.Handler("PerformAutoClick", &BuildingAutoUpgradeWidget::PerformAutoClick);
}

void BuildingAutoUpgradeWidget::OnEndHold() {
    // Worked out before StopHold, which clears both values it reads. A release after the delay
    // buys nothing more, as Update has been buying by then.
    const bool wasTap = _isHolding && _totalElapsed < RepeatDelaySeconds;
    StopHold();
    if (wasTap) PerformAutoClick();
}

void BuildingAutoUpgradeWidget::StopHold() {
    _isHolding = false;
    _totalElapsed = _lastElapsed = 0;
}

void BuildingAutoUpgradeWidget::PerformAutoClick() { _upgradesPanel->Btn_PurchaseUpgrade(); }

void BuildingAutoUpgradeWidget::Update() {
    if (!_isHolding) return;
    if (!Input::IsPointerHeld()) return StopHold();
    _totalElapsed += Clock::DeltaTime();
    _lastElapsed += Clock::DeltaTime();
    if (_lastElapsed < RepeatIntervalSeconds || _totalElapsed < RepeatDelaySeconds) return;
    _lastElapsed = 0;
    PerformAutoClick();
}

void BuildingMaxUpgradeToggleWidget::Describe(Fields& fields) {
    fields("_toggle", _toggle);
    fields.Required("_toggler", _toggler);
}

void BuildingMaxUpgradeToggleWidget::OnLoaded() {
    if (!_toggle) _toggle = GetNode().GetComponent<Toggle>();
}

void BuildingMaxUpgradeToggleWidget::OnEnable() {
    // Restored before listening starts, so that showing the stored choice does not write it back.
    _toggle->SetOnWithoutNotify(Get::ViewVars().IsMaxUpgradeSelected);
    _toggle->ValueChanged.Add(this, &BuildingMaxUpgradeToggleWidget::OnValueChanged);
}

void BuildingMaxUpgradeToggleWidget::OnDisable() {
    if (_toggle) _toggle->ValueChanged.RemoveAllOf(this);
}

void BuildingMaxUpgradeToggleWidget::OnValueChanged(bool isOn) {
    Get::ViewVars().IsMaxUpgradeSelected.SetValue(isOn);
    _toggler->Toggle(isOn);
}

} // namespace Source
