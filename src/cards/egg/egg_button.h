// The HUD's egg button: a cold or a warm egg, which opens the egg window.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "engine/data/media.h"
#include "engine/scene/component.h"

namespace Engine {
class Image;
}

namespace Source {

class EggButton : public Component {
public:
    void Describe(Fields& fields) override;
    void OpenEggWindow();

private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowState(EggOpeningStates state);

    Handle<Image> _icon;
    Sprite _coldSprite, _warmSprite;
};

} // namespace Source
