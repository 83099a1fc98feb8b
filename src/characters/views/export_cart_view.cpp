/*
 * Shows a cart that takes a waypoint's rotation while it approaches, reveals one more piece of
 * cargo at each trigger of its loading point, and then leaves forwards. The origin's events choose
 * the waypoint and the point, and UpdateRotation derives from them whether the cart is backing.
 * Listeners to the origin live in the inherited _subs, while the point's trigger is added and
 * removed by hand.
 */
#include "characters/views/export_cart_view.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/stage/animator.h"
#include "engine/tween/node_tweens.h"
#include "presentation/interactables/interactable_object_view.h"
#include "world/navigation/map_waypoint.h"

namespace Source {

void ExportCartView::Describe(Fields& fields) {
    GuestCharacterView::Describe(fields);
    fields.Required("_cartAnimator", _cartAnimator);
    HARTHOLD_FIELDS(fields, _cargoAppearDuration, _cargo, _widgetTarget);
}

Vec3 ExportCartView::GetWidgetPosition() const {
    return _widgetTarget ? _widgetTarget->Position() : GuestCharacterView::GetWidgetPosition();
}

void ExportCartView::SubscribeToOrigin() {
    using Self = ExportCartView;
    GuestCharacterView::SubscribeToOrigin();
    _loadedCargo = 0;
    // A count of 0 makes newest -1, so every piece is hidden and a reused cart starts empty.
    SetLoadedCargoChanged(0);
    GuestCharacterViewOrigin& origin = *Origin();
    origin.IsMoving.AddListener(_subs, {this, &Self::OnMovingChanged}, true);
    origin.CurrentEndMapWaypoint.AddListener(_subs, {this, &Self::OnEndWaypointChanged}, false);
    origin.CurrentInteractedObject.AddListener(_subs, {this, &Self::OnLoadingPointChanged}, false);
    _isMovingBackward.AddListener(_subs, {this, &Self::OnMovingBackwardChanged}, false);
}

void ExportCartView::UnsubscribeFromOrigin() {
    // The trigger is not held in _subs, so it is removed here. The backward flag is cleared before
    // the base disposes of _subs, while its listener can still reset IsBackward on the animator.
    ForgetLoadingPoint();
    _isMovingBackward.SetValue(false);
    _overrideRotation = nullptr;
    GuestCharacterView::UnsubscribeFromOrigin();
}

void ExportCartView::OnMovingChanged(bool isMoving) {
    _cartAnimator->SetBool("IsMoving", isMoving);
    if (!isMoving) _isMovingBackward.SetValue(false);
}

void ExportCartView::OnMovingBackwardChanged(bool isBackward) const {
    _animator->SetBool("IsBackward", isBackward);
}

void ExportCartView::OnEndWaypointChanged(const Handle<MapWaypoint>& waypoint) {
    _overrideRotation =
        waypoint ? waypoint->GetParam<MapWaypointParam_OverrideRotation>() : nullptr;
}

void ExportCartView::OnLoadingPointChanged(const Handle<InteractableObjectView>& point) {
    ForgetLoadingPoint();
    if (!point) return _isMovingBackward.SetValue(false);
    _interactableObjectView = point;
    point->CustomInteractionTrigger.Add(this, &ExportCartView::LoadPiece);
}

void ExportCartView::ForgetLoadingPoint() {
    if (const auto point = std::exchange(_interactableObjectView, nullptr))
        point->CustomInteractionTrigger.Remove(this, &ExportCartView::LoadPiece);
}

void ExportCartView::SetLoadedCargoChanged(int count) const {
    // With count 3, pieces 0 and 1 are shown and piece 2 grows from zero scale. With four pieces
    // and a count of 5, all four are shown and none grows.
    const int newest = count - 1;
    for (int i = 0; i < _cargo.Count(); ++i) SetActiveSafe(_cargo[i], i < newest);
    if (!_cargo.HasIndex(newest)) return;
    _cargo[newest]->SetLocalScale({});
    _cargo[newest]->SetActive(true);
    Tweens::Scale(_cargo[newest], 1.0f, _cargoAppearDuration).SetEase(Ease::OutBack);
}

void ExportCartView::UpdateRotation() {
    if (!Origin() || !_overrideRotation) return AnyCharacterView::UpdateRotation();
    const auto& points = Origin()->CurrentInteractedObject;
    // With no previous point, the waypoint's rotation is the target, and the cart backs as long as
    // it has no current point either. After it leaves the point, PreviousValue is set, so it goes
    // forwards and _targetRotation keeps its last value, such as the exit rotation from
    // OnPointLeft.
    if (!points.PreviousValue()) _targetRotation = _overrideRotation->GetNode().Rotation();
    _isMovingBackward.SetValue(!points.Value() && !points.PreviousValue());
    EaseRotationTo(_targetRotation);
}

} // namespace Source
