/*
 * Badge widgets that turn on-off flags into visible icons and nodes. A widget with a list of kinds
 * enters them in the shared table on Awake and listens to it; a change of the table, or the widget
 * being enabled, runs Check, which folds the kinds into one flag for the subclass's SetState.
 * CardNotification keeps out of the table and shows what its caller passes to SetState.
 */
#include "ui/badges/notification_objects.h"

#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/image.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void AbstractNotificatioObject::Describe(Fields& fields) { fields.Required("_types", _types); }

void AbstractNotificatioObject::Awake() {
    auto& badges = Get::ViewVars().UINotifications;
    // Listed now, so that switching one of them on is announced.
    for (const UINotificationType type : _types) badges.Edit().TryAdd(type, false);
    badges.AddListener(this, &AbstractNotificatioObject::Check, true);
}

void AbstractNotificatioObject::OnDestroy() {
    // Without this the shared table could go on calling a destroyed widget.
    Get::ViewVars().UINotifications.RemoveListenersOf(this);
}

void AbstractNotificatioObject::Check() {
    const auto& badges = Get::ViewVars().UINotifications.Value();
    // One kind that is on is enough: with the first off and the second on, the badge shows. An
    // empty list gives false and hides it.
    SetState(_types.Any([&](UINotificationType type) { return badges.GetOr(type); }));
}

void NotificationObject::Describe(Fields& fields) {
    AbstractNotificatioObject::Describe(fields);
    fields.Optional("_target", _target);
}

void NotificationObject::SetState(bool value) { SetActiveSafe(_target, value); }

void UINotificationBar::Describe(Fields& fields) {
    AbstractNotificatioObject::Describe(fields);
    fields.Required("_notificationIcon", _notificationIcon);
    fields.Optional("_tweenAnimation", _tweenAnimation);
    HARTHOLD_FIELDS(fields, _useAnimation, _customObjects);
    fields.Handler("RestartAnimation", &UINotificationBar::RestartAnimation);
}

void UINotificationBar::SetState(bool value) {
    _notificationIcon->SetEnabled(value);
    for (const Handle<Node>& object : _customObjects) SetActiveSafe(object, value);
}

void UINotificationBar::RestartAnimation() {
    if (_tweenAnimation) _tweenAnimation->Restart();
}

void UINotificationBar::Awake() {
    // The base class does the registering and listening, so leaving out this call would cut the
    // bar off from the table.
    AbstractNotificatioObject::Awake();
    if (_useAnimation) RestartAnimation();
}

void CardNotification::Describe(Fields& fields) {
    fields.Required("_notificationIcon", _notificationIcon);
    fields.Optional("_tweenAnimation", _tweenAnimation);
    fields("_useAnimation", _useAnimation);
}

void CardNotification::SetState(bool value) { _notificationIcon->SetEnabled(value); }

void CardNotification::RestartAnimation() {
    if (_tweenAnimation) _tweenAnimation->Restart();
}

void CardNotification::Awake() {
    if (_useAnimation) RestartAnimation();
}

void UINotificationAnimationHelper::Describe(Fields& fields) {
    fields.Handler("RestartAnimation", &UINotificationAnimationHelper::RestartAnimation);
}

void UINotificationAnimationHelper::RestartAnimation() {
    // Needs a TweenAnimation on the same node, since no field supplies one.
    GetNode().GetComponent<TweenAnimation>()->Restart();
}

} // namespace Source
