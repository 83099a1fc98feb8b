/*
 * Switches between two looks and keeps the toggles of a group exclusive. The toggles hold no list
 * of each other: Rivals searches the group's branch at each switch-on, so toggles may come and go
 * freely.
 */
#include "engine/widgets/controls/toggle.h"

namespace Engine {

void ToggleGroup::Describe(Fields& fields) { fields("AllowNone", AllowsNone); }

void Toggle::SetOn(bool isOn) {
    if (isOn == _isOn) return;
    if (isOn) {
        // Rivals go off first, with their own signals, so this toggle's listeners hear of the
        // change last.
        for (const Handle<Toggle>& rival : Rivals()) rival->SetOn(false);
    }
    SetOnWithoutNotify(isOn);
    _onValueChanged(isOn);
    ValueChanged(isOn);
}

void Toggle::SetOnWithoutNotify(bool isOn) {
    if (isOn) {
        for (const Handle<Toggle>& rival : Rivals()) rival->SetOnWithoutNotify(false);
    }
    _isOn = isOn;
    ShowValue();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    const Handle<ToggleGroup> group = GetNode().GetComponentAbove<ToggleGroup>();
    // Binds clicks only; SetOn(false) can still leave a group with none on.
    const bool mustStayOn = _isOn && group && !group->AllowsNone;
    if (CanInteract() && !mustStayOn) SetOn(!_isOn);
}

void Toggle::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("IsOn", _isOn);
    fields("On", _onLook);
    fields("Off", _offLook);
    fields("OnValueChanged", _onValueChanged);
}

void Toggle::OnEnable() {
    Control::OnEnable();
    ShowValue();
}

void Toggle::ShowValue() {
    if (_onLook) _onLook->SetActive(_isOn);
    if (_offLook) _offLook->SetActive(!_isOn);
}

List<Handle<Toggle>> Toggle::Rivals() const {
    const Handle<ToggleGroup> group = GetNode().GetComponentAbove<ToggleGroup>();
    if (!group) return {};
    return group->GetNode()
        .GetComponentsBelow<Toggle>(Inactive::Include)
        .Where([&](const Handle<Toggle>& other) {
            // The search also reaches toggles of groups nested below, which belong to their own
            // group.
            return other != this && other->GetNode().GetComponentAbove<ToggleGroup>() == group;
        });
}

} // namespace Engine
