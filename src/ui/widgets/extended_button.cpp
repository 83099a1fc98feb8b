#include "ui/widgets/extended_button.h"

namespace Source {

void ExtendedButton::Describe(Fields& fields) {
    Button::Describe(fields);
    fields("HasSpriteSwapTransition", HasSpriteSwapTransition);
    fields("_targetImage", _targetImage);
    fields("_stateSprites", _stateSprites);
}

void ExtendedButton::OnStateChanged(ControlState state) {
    Button::OnStateChanged(state);
    if (!HasSpriteSwapTransition || !_targetImage) return;
    _targetImage->SetOverrideSprite(state == ControlState::Normal ? Sprite()
                                                                  : _stateSprites.GetOr(state));
}

} // namespace Source
