// A button that makes the game run faster for as long as it is held.
#pragma once

#include "engine/data/media.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Animator;
class Image;
} // namespace Engine

namespace Source {

class SpeedUpWindow : public AbstractPopupBase {
public:
    static constexpr float DefaultSpeed = 1;
    static constexpr float MaxSpeed = 3;

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SpeedUpWindow; }

    void OnPressed() { SetHeld(true); }
    void OnUnpressed() { SetHeld(false); }

private:
    static constexpr auto Pulse = "pulse";

    void OnShowLate() override { SetHeld(false); }
    void OnHide() override;
    void SetHeld(bool isHeld);

    Handle<Image> _icon;
    Handle<Animator> _animator;
    Sprite _enableSprite, _disableSprite;
};

} // namespace Source
