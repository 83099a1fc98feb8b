// Presents a guest skin that the player has won: its card grows in with confetti, a mark tells
// whether it is new or a duplicate, a duplicate's gems fly to the HUD, and continue reports back
// to whoever opened the window. Its argument is a `GuestSkinsRewardWindowArgs`.
#pragma once

#include "cards/model/guest_skins_reward_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class ParticleSystem;
} // namespace Engine

namespace Source {

class GuestSkinsRewardWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::GuestSkinsRewardWindow; }
    bool IsTopMost() const override { return true; }

    Signal<> ContinueClicked;

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    Routine Present();
    void OnContinuePressed();

    Handle<Image> _skinIcon;
    Handle<Node> _cardRoot, _newCardNotification, _duplicate;
    Handle<ParticleSystem> _confetiVFX, _raysVFX;
    Handle<Button> _continueButton;

    GuestSkinsRewardWindowArgs _args;
};

} // namespace Source
