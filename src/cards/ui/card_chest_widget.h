// One card chest in the shop: its picture, title and price, which turns to "FREE" while the daily
// chest waits. A press opens the chest's window.
#pragma once

#include "cards/model/card_type.h"
#include "engine/data/media.h"
#include "state/model/currency_type.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

struct CardChestData;
class UIPurchaseButton;

struct PetChestRarityContent {
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
    Sprite ItemBackSprite;
    Color ShineColor = Color::White();
};

// The shop window makes one of these for each basic chest of `ViewCommonVars.CardChestDataItems`.
class CardChestWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<CardChestData>& chest);
    void UpdatePurchaseButtonState();
    void Btn_Purchase();

    const Shared<CardChestData>& Chest() const { return _chest; }

protected:
    void OnInit() override;
    void VClose(bool instantly) override;
    void OnDestroy() override;

private:
    void SetPrice(bool isFree);
    void OnCurrencyChanged(CurrencyType, float) { UpdatePurchaseButtonState(); }
    void Unbind();

    Handle<Image> _chestImage, _shineImage, _backImage;
    Handle<Text> _titleText;
    Handle<UIPurchaseButton> _priceButton;
    List<PetChestRarityContent> _rarityContents;

    Shared<CardChestData> _chest;
};

} // namespace Source
