// A button that also swaps the sprite of an image for each state but the normal one.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"

namespace Source {

class ExtendedButton : public Button {
public:
    void Describe(Fields& fields) override;

    bool HasSpriteSwapTransition = false;

private:
    void OnStateChanged(ControlState state) override;

    Handle<Image> _targetImage;
    Map<ControlState, Sprite> _stateSprites;
};

} // namespace Source
