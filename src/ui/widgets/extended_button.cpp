/*
 * Lets the base button react to a state first, then overrides the image's sprite if swapping is
 * on. The normal state passes an empty sprite instead of an entry from the map.
 */
#include "ui/widgets/extended_button.h"

namespace Source {

void ExtendedButton::Describe(Fields& fields) {
    Button::Describe(fields);
    HARTHOLD_FIELDS(fields, HasSpriteSwapTransition, _targetImage, _stateSprites);
}

void ExtendedButton::OnStateChanged(ControlState state) {
    Button::OnStateChanged(state);
    if (!HasSpriteSwapTransition || !_targetImage) return;
    _targetImage->SetOverrideSprite(state == ControlState::Normal ? Sprite()
                                                                  : _stateSprites.GetOr(state));
}

} // namespace Source
