// Offers merge energy: a full refill for gems, or a smaller amount for a video. Its owner listens
// to the two buttons.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

class UIPurchaseButton;

class MergeEnergyWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeEnergyWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    Signal<> PurchaseClicked;
    Signal<> WatchAdsClicked;

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;

    Handle<UIPurchaseButton> _purchaseButton;
    Handle<Button> _watchAdButton, _closeButton;
    Handle<Engine::Text> _fullEnergyText, _adEnergyText;
    Handle<Node> _adContainer;
};

} // namespace Source
