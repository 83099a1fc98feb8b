// One card: picture, name, rarity, group icon, level, shard bar, the order price in the ordering
// view, the look of its rarity, greyed while the card is not owned, and the badge of a card that is
// new in this run. A tap opens the card window.
#pragma once

#include "cards/model/card_collection_window_state.h"
#include "cards/model/card_type.h"
#include "engine/data/media.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Data {
class GameStatisticService;
}

namespace Source {

class CardNotification;
class CardViewOrigin;
class TutorialElement;
class ViewOrigin;

// The look of one rarity, as the template sets it.
struct PetCardRarityContent {
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
    Sprite LevelHolderSprite;
    Color ProgressBackColor = Color::White();
    Color ProgressFillColor = Color::White();
    Color PetSmallIconColor = Color::White();
    Sprite BackgroundSprite;
    Color SupervisorCutBackColor = Color::White();
    Color SupervisorFooterColor = Color::White();
    Handle<ParticleSystem> Particle;
};

class CardItemWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // `isCollectedView` draws the card as owned whatever its level.
    void SetOrigin(const Shared<CardViewOrigin>& origin, CardCollectionWindowState state,
                   bool isCollectedView);
    const Shared<CardViewOrigin>& Origin() const { return _origin; }

    // `value` from 0 to 1; an empty bar still shows `minSliderValue`.
    void UpdateProgress(float value, const std::string& message);
    // The level on the card's badge, as a reward tells it level by level; a card still at level
    // 0 shows no badge.
    void ShowLevel(int level);
    void ShowRarity(bool show);
    // A window that says by itself that the card is new hides the card's own badge, which would
    // stand under its words.
    void ShowNewBadge(bool show);
    void UpdateNotificationBar();
    Color GetTitleBackColor() const;

    // For looking at the template: each draws that rarity as owned.
    void ApplyContentCommon() { ApplyContent(RarityType::Common, true); }
    void ApplyContentRare() { ApplyContent(RarityType::Rare, true); }
    void ApplyContentEpic() { ApplyContent(RarityType::Epic, true); }
    void ApplyContentLegendary() { ApplyContent(RarityType::Legendary, true); }

    void Btn_Click();

    float minSliderValue = 0.1f;

protected:
    void OnInit() override;
    void OnDestroy() override;

private:
    void Unbind();
    void Refresh();
    void OnOriginRefreshed(Handle<ViewOrigin>) { Refresh(); }
    void ApplyContent(RarityType rarity, bool owned);
    void SetOwnedLook(bool owned);

    Handle<Image> _titleBackground, _picture, _levelHolder, _frame, _sliderBack, _sliderFill;
    Handle<Image> _groupIcon, _supervisorCutBack, _supervisorFooter;
    Handle<Text> _nameText, _levelText, _rarityText, _sliderText;
    List<PetCardRarityContent> _rarityContents;
    Handle<CardNotification> _notification;
    Color _inactiveTitleColor = Color::White();
    Color _inactiveSliderBackColor = Color::White();
    Color _inactiveSupervisorFooterColor = Color::White();
    Handle<Node> _priceHolder;
    Handle<Text> _priceText;
    Handle<TutorialElement> _tutorialElement;

    Shared<CardViewOrigin> _origin;
    Handle<Data::GameStatisticService> _statistics;
};

} // namespace Source
