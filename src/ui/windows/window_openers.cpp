/*
 * Two components turn template settings into window traffic. One drives the popup manager directly
 * for its list of types, from named handlers or as it is enabled and disabled; the other publishes
 * a request event on a click and leaves the opening to the listeners.
 */
#include "ui/windows/window_openers.h"

#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source::UI {

void UIElementCaller::Describe(Fields& fields) {
    fields.Required("TargetsType", TargetsType);
    HARTHOLD_FIELDS(fields, OpenOnEnable, CloseOnDisable, ArgumentOnOpen);
    fields.Handler("Open", &UIElementCaller::Open);
    fields.Handler("Close", &UIElementCaller::Close);
}

void UIElementCaller::Open() {
    for (const PopupType type : TargetsType)
        PopupManager::Instance()->ShowPopup(type, ArgumentOnOpen);
}

void UIElementCaller::Close() {
    // The manager may go first when the game quits.
    if (!PopupManager::HasInstance()) return;
    for (const PopupType type : TargetsType) PopupManager::Instance()->HidePopupByType(type);
}

void UIElementCaller::OnEnable() {
    if (OpenOnEnable) Open();
}

void UIElementCaller::OnDisable() {
    if (CloseOnDisable) Close();
}

void UIShowPopupButtonRequester::Describe(Fields& fields) {
    fields.Required("_popupTypeForOpenRequest", _popupTypeForOpenRequest);
    fields("_button", _button);
}

void UIShowPopupButtonRequester::OnLoaded() {
    // A button set in the template is kept; otherwise the one on the same node is taken.
    if (!_button) _button = GetNode().GetComponent<Button>();
}

void UIShowPopupButtonRequester::OnEnable() {
    // Subscribed only between enable and disable, so that enabling again does not make one click
    // send two requests.
    _button->Clicked.Add(this, &UIShowPopupButtonRequester::RequestWindow);
}

void UIShowPopupButtonRequester::OnDisable() {
    if (_button) _button->Clicked.RemoveAllOf(this);
}

void UIShowPopupButtonRequester::RequestWindow() {
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = _popupTypeForOpenRequest});
}

} // namespace Source::UI
