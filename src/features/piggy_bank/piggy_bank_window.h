// The piggy bank's window, over the bank's own scene: how full the bank is, its price, and what a
// purchase pays. Its argument is the bank's `Shared<PiggyBankViewOrigin>`.
#pragma once

#include "engine/tween/tween.h"
#include "ui/windows/abstract_popup_base.h"
#include "world/model/location_type.h"

namespace Engine {
class Graphic;
class Image;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;
class PiggyBankViewOrigin;

// Tints one graphic by the kind of the current location; the two lists run side by side.
struct PiggyTypeColorMapping {
    void Describe(Fields& fields);
    void UpdateImageColor() const;

    Handle<Graphic> _graphic;
    List<Color> _colors;
    List<LocationType> _locationTypes;
};

class PiggyBankWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::PiggyBankWindow; }
    bool IsBackButtonAvailable() const override { return true; }
    // The bank's scene closes first; the service hides the window once it has gone.
    void HandleCloseButton() override;

    // Drains the bar over that many seconds.
    void AnimateSuccess(float duration);
    void ShowSuccessfulPurchaseContent(bool success, int amount);
    void ShowInventoryButton(bool isInventoryState);

    const Handle<ParticleSystem>& CoinsRainVfx() const { return _coinsRainVfx; }
    const Handle<AudioSceneSpawner>& CoinsRainAudio() const { return _coinsRainAudio; }
    const Handle<AudioSceneSpawner>& PigBreakAudio() const { return _pigBreakAudio; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void UpdatePiggyInfoAndTitle();
    void UpdateProgress(float current, float max);
    void OnPurchaseAvailable(bool isAvailable);
    void ShowCardShards();
    void OnInventoryButton();
    void OnBuyButton();

    Handle<Button> _buyButton, _inventoryButton, _closeButton;
    Handle<Image> _progressFillImage;
    Handle<Text> _progressText, _priceText, _purchaseMessage, _cardShardsText, _title;
    Handle<Text> _underTitleDescription, _underTitleDescriptionBF, _bonusTextBF, _rewardText;
    Handle<Node> _additionalRewardHolder, _rewardHolder, _blackFridayBonusHolder, _emblemObject;
    Handle<Node> _eventWarning;
    // What holds the price and its button: it goes with the button, or the inventory's button
    // stands beside an empty half of the row.
    Handle<Node> _offerHolder;
    Handle<ParticleSystem> _coinsRainVfx;
    Handle<AudioSceneSpawner> _pigBreakAudio, _coinsRainAudio;
    List<PiggyTypeColorMapping> _imageColorMapping;

    Shared<PiggyBankViewOrigin> _origin;
    Tween _progressTween;
};

} // namespace Source
