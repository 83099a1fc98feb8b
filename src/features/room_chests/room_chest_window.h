// Offers a room's chest for gems while its time lasts. Its argument is a
// `Shared<RoomChestViewOrigin>`.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class RoomChestViewOrigin;
class TimeLimitedBoosterWidget;
class UIPurchaseButton;

class RoomChestWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::RoomChestWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // With the building's id.
    Signal<std::string> PurchaseClicked;

private:
    // Expects the origin as its argument and starts following its time left.
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    // Registered on the origin's `TimeLeft` by `OnShow` and taken off by `OnHide`.
    void OnTimeLeftChanged(float seconds);
    void OnPurchasePressed();

    Handle<Button> _closeButton;
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<Engine::Text> _timerText, _cardsCountText, _softInHCountText, _softInHRewardText;
    Handle<TimeLimitedBoosterWidget> _scInHourWidget;
    // `OnShow` switches on the one that matches the chest's size and the other two off.
    Handle<Node> _smallChest, _mediumChest, _largeChest;

    // Stays set after the window hides; the next `OnShow` replaces it, with null if the argument
    // holds no origin.
    Shared<RoomChestViewOrigin> _origin;
};

} // namespace Source
