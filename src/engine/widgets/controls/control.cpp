/*
 * Pointer events and the control's own switch set flags, from which `RefreshState` derives one
 * stored state, announcing it only when it differs. A press and its release also give a depth,
 * from 1 down to 0, that `Shade` turns into tint and zoom. Code that changes a flag must call
 * `RefreshState` afterwards, or `State` stays stale.
 */
#include "engine/widgets/controls/control.h"

#include "engine/base/clock.h"
#include "engine/widgets/alpha_group.h"

namespace Engine {

namespace {

constexpr float PressedZoom = 0.95f;
constexpr Color PressedTint{0.9f, 0.9f, 0.9f, 1};
constexpr float ReleaseSeconds = 0.12f;

} // namespace

void Control::SetInteractable(bool isInteractable) {
    if (std::exchange(_isInteractable, isInteractable) != isInteractable) MarkLookChanged();
    RefreshState();
}

bool Control::CanInteract() const {
    for (const Node* node = &GetNode(); node; node = node->ParentOrNull()) {
        const AlphaGroup* group = FindEnabledOn<AlphaGroup>(*node);
        if (group && !group->IsInteractable()) return false;
    }
    return _isInteractable && IsActiveAndEnabled();
}

void Control::OnPointerDown(const PointerEvent&) {
    // A refused press leaves the flag false, so the matching release starts no spring back.
    _isPressed = CanInteract();
    RefreshState();
}

void Control::OnPointerUp(const PointerEvent&) {
    if (std::exchange(_isPressed, false)) {
        _releasedAt = Clock::UnscaledTime();
        MarkLookChanged();
    }
    RefreshState();
}

void Control::OnPointerEnter(const PointerEvent&) {
    _isHovered = true;
    RefreshState();
}

void Control::OnPointerExit(const PointerEvent&) {
    _isHovered = false;
    RefreshState();
}

void Control::Shade(Shading& shading) const {
    shading.IsGrey |= !_isInteractable && _greysWhenDisabled;
    const float depth = _showsPress ? PressDepth() : 0;
    if (depth <= 0) return;
    // Released, it springs back over a few frames, which nothing else marks.
    if (_state != ControlState::Pressed) MarkLookChanged();
    shading.Tint = shading.Tint * Lerp(Color::White(), PressedTint, depth);
    shading.Zoom = Lerp(1.0f, PressedZoom, depth);
    shading.ZoomCenter = GetRect().ScreenRect().Center();
}

void Control::Describe(Fields& fields) {
    fields("Interactable", _isInteractable);
    fields("ShowPress", _showsPress);
    fields("GreyWhenDisabled", _greysWhenDisabled);
}

void Control::RefreshState() {
    const ControlState state = FindState();
    // Stored before `OnStateChanged` runs, so an override that reads `State` sees the new one.
    if (std::exchange(_state, state) == state) return;
    MarkLookChanged();
    OnStateChanged(state);
}

void Control::OnEnable() { RefreshState(); }

void Control::OnDisable() {
    _isPressed = _isHovered = false;
    // Otherwise a control enabled again within the release time would go on springing back.
    _releasedAt.reset();
    RefreshState();
}

// The order is the priority: a control both hovered and pressed is Pressed. Alpha groups do not
// count here, only in `CanInteract`.
ControlState Control::FindState() const {
    if (!_isInteractable) return ControlState::Disabled;
    if (_isPressed) return ControlState::Pressed;
    if (IsSelected()) return ControlState::Selected;
    return _isHovered ? ControlState::Highlighted : ControlState::Normal;
}

float Control::PressDepth() const {
    if (_state == ControlState::Pressed) return 1;
    // At 0.03 seconds after release the depth is 0.75, a zoom of 0.9625. Past 0.12 seconds it is
    // negative, which `Shade` treats as none.
    return _releasedAt ? 1 - (Clock::UnscaledTime() - *_releasedAt) / ReleaseSeconds : 0;
}

} // namespace Engine
