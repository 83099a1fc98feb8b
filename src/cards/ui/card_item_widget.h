// One card, drawn with its picture, name and level.
#pragma once

#include "cards/model/card_collection_window_state.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class CardViewOrigin;

// TODO(cards): the rest of the card widget: rarity looks and colours, group icon, shard bar,
// order price, new-card badge, the tap that opens the card window, the tutorial anchor.
class CardItemWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // `isCollectedView` draws the card as owned whatever its level.
    void SetOrigin(const Shared<CardViewOrigin>& origin, CardCollectionWindowState state,
                   bool isCollectedView);
    const Shared<CardViewOrigin>& Origin() const { return _origin; }

protected:
    void OnDestroy() override;

private:
    void Unbind();
    void OnLevelChanged(int level);

    Handle<Image> _picture;
    Handle<Text> _nameText, _levelText;
    Handle<Node> _levelHolder;

    Shared<CardViewOrigin> _origin;
    bool _isCollectedView = false;
};

} // namespace Source
