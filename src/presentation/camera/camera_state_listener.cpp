/*
 * Listens from Awake on for camera events on the view bus and enables or disables its camera when
 * the event's tag equals its own; other tags change nothing.
 */
#include "presentation/camera/camera_state_listener.h"

#include "core/events/buses.h"
#include "presentation/model/view_events.h"

namespace Source {

void CameraStateListener::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _camera, _tag);
}

void CameraStateListener::Awake() {
    ViewEventBus::Subscribe(EventHandlerOf(this, &CameraStateListener::OnChangeCameraState));
}

void CameraStateListener::OnChangeCameraState(const EventChangeCameraState& e) {
    if (e.CameraTag == _tag) _camera->SetEnabled(e.IsActive);
}

} // namespace Source
