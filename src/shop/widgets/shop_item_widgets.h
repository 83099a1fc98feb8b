// The tiles of the shop's lists: a pack of gems for money, and a free reward for a social action.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;
class BundlePromotion;
class CurrencyRewardDisplayWidget;
struct IAPItemInfo;
struct ShopFreeItemInfo;

class ShopIAPCurrencyWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(Shared<IAPItemInfo> item);
    void OnPurchaseButtonClick();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Image> _icon;
    Handle<CurrencyRewardDisplayWidget> _currencyReward;
    Handle<Text> _priceText;
    // Optional: a tile without it works the same, only with no promotion.
    Handle<BundlePromotion> _promotion;
    Handle<Button> _purchaseButton;
    // Found below the tile's node in Start rather than listed in Describe. When there is none,
    // presses are silent.
    Handle<AudioSceneSpawner> _clickSound;
    // Null until the first Set; until then a press requests no purchase.
    Shared<IAPItemInfo> _currentItem;
};

class ShopFreeItemWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(Shared<ShopFreeItemInfo> item);
    void OnPurchaseButtonClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Image> _icon;
    Handle<Button> _claimButton;
    // Takes the place of the claim button and the reward once the item is claimed.
    Handle<Node> _claimedStatus;
    Handle<CurrencyRewardDisplayWidget> _currencyReward;
    Handle<Text> _title;
    // Kept after drawing because the claim event needs its store id and reward.
    Shared<ShopFreeItemInfo> _currentItem;
};

} // namespace Source
