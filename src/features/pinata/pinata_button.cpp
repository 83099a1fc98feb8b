/*
 * Moves the map camera to the current pinata on request, and does nothing while the pinata or the
 * camera is absent.
 */
#include "features/pinata/pinata_button.h"

#include "features/pinata/pinata_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void PinataButton::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Handler("FocusOnPinata", &PinataButton::FocusOnPinata);
}

void PinataButton::FocusOnPinata() {
    const Handle<PinataView>& pinata = Get::ViewVars().PinataView;
    const Handle<GameCamera> camera = GameCamera::Instance();
    if (!pinata || !camera) return;
    // The custom target is optional at this point; without it the camera goes to the pinata's own
    // node.
    const Handle<Node>& target = pinata->CustomCameraTarget();
    camera->MoveToPosition((target ? *target : pinata->GetNode()).Position(), false, true);
}

} // namespace Source
