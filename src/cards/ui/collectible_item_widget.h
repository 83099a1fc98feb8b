// One collectible: its icon, name, count (or count against a challenge's target), the timer of
// its availability and its tooltip. It only reads its view origin.
#pragma once

#include "cards/model/card_type.h"
#include "engine/data/media.h"
#include "ui/elements/ui_element.h"
#include "ui/model/tooltip_events.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source::Tooltips {
class TooltipWidget;
}

namespace Source {

class CollectibleItemViewOrigin;

// The background look for one rarity, also used for the inactive state.
struct CollectibleItemRarityData {
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
    // Tints the tooltip's background image, not the item's own.
    Color BackColor = Color::White();
    // May be empty, in which case the item keeps the background it has.
    Sprite BackSprite;
};

class CollectibleItemWidget : public UIElement, public ITooltipContainer {
public:
    void Describe(Fields& fields) override;

    void InitOrigin(const Shared<CollectibleItemViewOrigin>& origin);
    void DeinitOrigin();
    // -1 for none.
    void SetTargetCount(int targetCount);
    // Lasts until the next count change or SetTargetCount on a bound widget, since both set the
    // state again from the count.
    void SetActiveState(bool state);
    std::string GetTooltipMessage(bool& needUpdate) override;

    // These four apply a rarity's background without looking at the origin or the count, and leave
    // the icon's grey state alone.
    void ApplyContentCommon() { ApplyRarity(RarityType::Common); }
    void ApplyContentRare() { ApplyRarity(RarityType::Rare); }
    void ApplyContentEpic() { ApplyRarity(RarityType::Epic); }
    void ApplyContentLegendary() { ApplyRarity(RarityType::Legendary); }

    // Null while unbound. The challenge widget compares it with the wanted collectible to avoid a
    // needless rebind.
    const Shared<CollectibleItemViewOrigin>& Origin() const { return _origin; }

protected:
    void OnDestroy() override;

private:
    void OnCountChanged(int count);
    void OnAvailabilityChanged(bool isAvailable);
    void OnTimerChanged(float seconds);
    void ApplyRarity(RarityType rarity);
    void ApplyLook(const CollectibleItemRarityData& look);

    // Optional, so it is tested before the widget registers itself as the tooltip's container.
    Handle<Tooltips::TooltipWidget> _tooltipWidget;
    Handle<Image> _icon, _backImage, _tooltipBackImage;
    Handle<Text> _nameText, _timerAvailableText, _timerLockedText, _countText;
    Color _defaultCounterTextColor{1, 1, 1, 1};
    Color _greenCounterTextColor{0, 1, 0, 1};
    List<CollectibleItemRarityData> _rarityDatas;
    // Applied directly and not through a search, so its RarityType has no effect.
    CollectibleItemRarityData _inactiveRarityData;

    Shared<CollectibleItemViewOrigin> _origin;
    // Belongs to the widget and not to the origin: it survives both InitOrigin and DeinitOrigin.
    int _targetCount = -1;
};

} // namespace Source
