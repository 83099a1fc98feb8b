// One collectible challenge: the collectibles its current level asks for, the card whose shards it
// pays, and the claim button, which is live only while every count is reached.
#pragma once

#include "cards/model/card_type.h"
#include "engine/data/media.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Source {

class CardViewOrigin;
class CollectibleChallengeViewOrigin;
class CollectibleItemWidget;

struct CardRarityContent {
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
    Color TitleBackColor = Color::White();
    Color SmallIconColor = Color::White();
    Sprite BackgroundSprite;
    Handle<Node> Particle;
};

class CollectibleChallengeWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void InitOrigin(const Shared<CollectibleChallengeViewOrigin>& origin);
    void DeinitOrigin();

    const Shared<CollectibleChallengeViewOrigin>& Origin() const { return _origin; }
    void Claim();

protected:
    void OnDestroy() override;

private:
    void OnLevelChanged(int level);
    void OnShardsChanged(int count);
    void OnCardChanged(const Shared<CardViewOrigin>& card);
    void OnRewardAvailableChanged(bool isAvailable);
    const CardRarityContent* ContentOfCard() const;

    Handle<Text> _titleText, _nameText, _shardsCount;
    Handle<Button> _claimButton;
    List<Handle<CollectibleItemWidget>> _collectibleItems;
    List<CardRarityContent> _rarityContentData;
    Handle<Image> _titleBackground, _iconImage, _frameImage, _smallIconImage;

    Shared<CollectibleChallengeViewOrigin> _origin;
};

} // namespace Source
