// What a card chest may hold: its rarities and card groups, its shards, and the button that buys
// it. The card chest service hides it while a chest opens.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

struct CardChestData;
class UIPurchaseButton;

class CardChestWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::CardChestWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void Set(const Shared<CardChestData>& chest);
    void Btn_Purchase();

    const Shared<CardChestData>& Chest() const { return _chest; }

private:
    void MapButtonClickCallbacks() override;

    Handle<Image> _chestImage, _titleBackground;
    Handle<Text> _titleText, _shardCountText, _contentsText;
    Handle<UIPurchaseButton> _priceButton;
    Handle<Node> _commonMarker, _rareMarker, _epicMarker, _legendaryMarker;
    Handle<Node> _petMarker, _itemMarker, _visitorMarker, _supervisorMarker;
    // By the number of a rarity; -1 for any other.
    IntColorDictionary _titleColors;

    Shared<CardChestData> _chest;
};

} // namespace Source
