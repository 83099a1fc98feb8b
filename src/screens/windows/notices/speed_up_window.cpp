/*
 * Sets the game's time factor to 3 while the button is held and back to 1 otherwise, with the
 * pulse and the icon switched in the same step.
 */
#include "screens/windows/notices/speed_up_window.h"

#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/stage/animator.h"
#include "engine/widgets/image.h"
#include "services/device/game_speed_service.h"

namespace Source {

void SpeedUpWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _animator, _enableSprite, _disableSprite);
    fields.Handler("OnPressed", &SpeedUpWindow::OnPressed);
    fields.Handler("OnUnpressed", &SpeedUpWindow::OnUnpressed);
}

void SpeedUpWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // A window closed while the button is held would otherwise leave the game at triple speed.
    SetHeld(false);
}

void SpeedUpWindow::SetHeld(bool isHeld) {
    Get::Service<GameSpeedService>()->SetTimeFactor(isHeld ? MaxSpeed : DefaultSpeed);
    _animator->SetBool(Pulse, !isHeld);
    _icon->SetSprite(isHeld ? _enableSprite : _disableSprite);
}

} // namespace Source
