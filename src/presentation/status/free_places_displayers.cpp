/*
 * Puts a pooled text widget on the world canvas at the node's place and keeps a count on it while
 * the component is enabled. OnEnable prepares the widget and then calls the subclass's Subscribe,
 * whose listeners lead to ShowCount. OnDisable gives the widget back and drops the listeners.
 */
#include "presentation/status/free_places_displayers.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "core/services/get.h"
#include "engine/widgets/canvas.h"
#include "presentation/model/view_common_vars.h"
#include "screens/widgets/info_line_widget.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void FreePlacesDisplayer::Describe(Fields& fields) {
    fields.Required("_widgetTemplate", _widgetTemplate);
    HARTHOLD_FIELDS(fields, _negativeColor, _positiveColor);
}

void FreePlacesDisplayer::ShowCount(int count) {
    // A count put off to the next update may arrive after OnDisable has given the widget back.
    if (!_widget) return;
    _widget->SetText(ToText(count));
    // Zero already takes the negative colour; the positive one starts at 1.
    _widget->SetTextColor(count > 0 ? _positiveColor : _negativeColor);
}

void FreePlacesDisplayer::OnEnable() {
    _widget =
        ObjectPoolExtensions::Spawn(_widgetTemplate, GetNode().Position(), GetNode().Rotation());
    _widget->GetNode().SetParent(&PopupManager::Instance()->WorldCanvas->GetNode(),
                                 Keep::WorldPose);
    // Set after the parent, so that the scale is one relative to the canvas.
    _widget->GetNode().SetLocalScale(Vec3::One());
    // Comes last, because ShowCount would drop a count reported during Subscribe if the widget
    // were not there yet.
    Subscribe(_listeners);
}

void FreePlacesDisplayer::OnDisable() {
    if (_widget) ObjectPoolExtensions::Release(std::exchange(_widget, nullptr));
    _listeners.Dispose();
}

void LocationFreeLivingPlacesDisplayer::Subscribe(Disposables& listeners) {
    Get::ViewVars().FreeLivingPlaces.AddListener(
        listeners, {this, &LocationFreeLivingPlacesDisplayer::ShowCount}, true);
}

// The two totals change one after the other, so the label waits for both.
void WizardryLocationFreeLivingPlacesDisplayer::Subscribe(Disposables& listeners) {
    const Action<int> showSoon(this, [this] {
        CoroutineHelper::NextUpdate(
            {this, &WizardryLocationFreeLivingPlacesDisplayer::ShowFreeBeds});
    });
    Get::ViewVars().RoomsTotalOccupancy.AddListener(listeners, showSoon, true);
    Get::ViewVars().RoomsTotalCapacity.AddListener(listeners, showSoon, true);
}

void WizardryLocationFreeLivingPlacesDisplayer::ShowFreeBeds() {
    // With 20 places and 14 guests the label shows 6.
    ShowCount(Get::ViewVars().RoomsTotalCapacity - Get::ViewVars().RoomsTotalOccupancy);
}

void LocationFreeParkingPlacesDisplayer::Subscribe(Disposables& listeners) {
    Get::ViewVars().FreeParkingPlaces.AddListener(
        listeners, {this, &LocationFreeParkingPlacesDisplayer::ShowCount}, true);
}

} // namespace Source
