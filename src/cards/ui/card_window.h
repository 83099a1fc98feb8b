// One card large: its level, its bonus and, once ordering is unlocked, the controls that buy
// shards of it for Piastres. Its argument is the card's `Shared<CardViewOrigin>`; the order itself
// goes to the card service as `EventOrderCard`.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class CardItemWidget;
class CardViewOrigin;
class SelectAmountBarController;

class CardWindow : public AbstractPopupBase {
public:
    static constexpr auto LEVEL_KEY = "PetCardsWindow.LevelFormat";
    static constexpr auto NotCollectedKey = "PetCardsWindow.NotCollected";

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::CardWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void OnOrderButton();
    void UpdatePrice(int amount);

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;

    Handle<CardItemWidget> _cardItem;
    Handle<Text> _levelText, _descriptionText, _orderPriceText;
    Handle<Image> _bonusBackground, _orderButtonImage;
    Handle<Node> _devButton, _orderControls;
    Handle<SelectAmountBarController> _amountSelector;
    Handle<Button> _orderButton;
    Color _notEnoughColor{1, 0, 0, 1};
    List<Handle<Node>> _orderingObjects;

    Shared<CardViewOrigin> _origin;
    int _price = 0;
};

} // namespace Source
