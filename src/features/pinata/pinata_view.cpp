/*
 * Turns taps into events while the pinata is available and mirrors that flag in the animator,
 * listening to it only between OnEnable and OnDisable.
 */
#include "features/pinata/pinata_view.h"

#include "core/events/buses.h"
#include "engine/stage/animator.h"
#include "features/model/feature_events.h"
#include "presentation/model/view_common_vars.h"
#include "services/device/vibration_manager.h"

namespace Source {

void PinataView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _animator, _cameraTarget);
}

void PinataView::ProcessClick() {
    // Tested before the event goes out, so the day's last hit still gets its kick even if handling
    // the event clears the flag.
    if (!Get::ViewVars().IsPinataAvailable.Value()) return;
    ViewEventBus::Publish(EventPinataClick{});
    Managers::VibrationManager::HapticVibrate();
    _animator->SetTrigger("Kick");
}

void PinataView::OnEnable() {
    Get::ViewVars().IsPinataAvailable.AddListener(this, &PinataView::OnAvailabilityChanged, true);
}

void PinataView::OnDisable() { Get::ViewVars().IsPinataAvailable.RemoveListenersOf(this); }

void PinataView::OnAvailabilityChanged(bool isAvailable) {
    _animator->SetBool("IsBroken", !isAvailable);
}

} // namespace Source
