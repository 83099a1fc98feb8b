/*
 * Keeps one toggle of a group active by letting the toggles report to their group. A click runs
 * SwitchState, whose signal reaches OnSwitchedOn in the group, and Activate then switches the
 * others off. If A is active and B is clicked, B turns on first, UOnUniqueToggle fires, and A
 * turns off last.
 */
#include "screens/widgets/grouped_toggle.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "ui/animations/switch_animations.h"

namespace Source {

void GroupedToggle::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ToggleGroup, UOnToggle, SwitchAnimations, _lockState, _isLocked,
                    _button);
    fields.Handler("TurnOn", &GroupedToggle::TurnOn);
}

void GroupedToggle::OnLoaded() {
    if (!SwitchAnimations.IsEmpty()) return;
    SwitchAnimations = GetNode().GetComponentsBelow<UISwitchTweenAnimation>(Inactive::Include);
}

void GroupedToggle::Awake() {
    if (!ToggleGroup) ToggleGroup = GetNode().GetComponentAbove<GroupedToggleGroup>();
    ToggleGroup->Add(this);
}

void GroupedToggle::OnPointerClick(const PointerEvent&) {
    if (!_isLocked) TurnOn();
}

void GroupedToggle::SwitchState(bool active, bool instantly) {
    // The first call goes through even if the state is unchanged, so a toggle that starts inactive
    // still tells its listeners and sets its animations.
    if (std::exchange(_stateInitialized, true) && _isActive == active) return;
    // Stored before the listeners run: the group calls back into SwitchState, and the check above
    // then ends the recursion.
    _isActive = active;

    _wasSwitchedInstantly = instantly;
    // A failing listener must not keep the reset and the animations below from running.
    Guarded([&] {
        UOnToggle(active);
        OnToggle(active);
    });
    _wasSwitchedInstantly.reset();

    for (const auto& animation : SwitchAnimations) animation->SwitchState(active, instantly);
}

void GroupedToggle::UpdateLockState(bool state) {
    _isLocked = state;
    if (!_lockState) return;
    if (_button) _button->SetInteractable(!state);
    SetActiveSafe(_lockState, state);
}

void GroupedToggleGroup::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SwitchToFirstOnDisable, UOnUniqueToggle);
}

void GroupedToggleGroup::Add(Handle<GroupedToggle> toggle) {
    const bool isFirst = _toggles.IsEmpty();
    _toggles.Add(toggle);
    toggle->OnToggle.Add(this, [this, toggle](bool active) {
        if (active) OnSwitchedOn(toggle);
    });
    if (isFirst) _currentActiveToggle = toggle;
    // Later toggles arrive switched off, and the instant switch keeps UOnUniqueToggle silent.
    toggle->SwitchState(isFirst, true);
}

void GroupedToggleGroup::OnDisable() {
    if (!SwitchToFirstOnDisable) return;
    // Marks the switches made here as not chosen by the player.
    _switchingOnDisable = true;
    Guarded([this] { Activate(_toggles.IsEmpty() ? nullptr : _toggles.First(), true); });
    _switchingOnDisable = false;
}

void GroupedToggleGroup::OnSwitchedOn(const Handle<GroupedToggle>& toggle) {
    // Outside a switch the optional is empty, which does not equal false either.
    const bool wasChosen = !_switchingOnDisable && toggle->WasSwitchedInstantly() == false;
    // This has to come before Activate, which overwrites the toggle compared here.
    if (wasChosen && toggle != _currentActiveToggle) Guarded([this] { UOnUniqueToggle(); });
    Activate(toggle, false);
}

void GroupedToggleGroup::Activate(const Handle<GroupedToggle>& chosen, bool instantly) {
    _currentActiveToggle = chosen;
    for (const Handle<GroupedToggle>& toggle : _toggles) {
        if (toggle) toggle->SwitchState(toggle == _currentActiveToggle, instantly);
    }
}

void GameplayAdsCampaignWidget::Describe(Fields& fields) {
    GroupedToggle::Describe(fields);
    fields("_gameplayAdsId", _gameplayAdsId);
}

} // namespace Source
