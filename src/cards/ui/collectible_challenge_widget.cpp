/*
 * Binds a challenge's view origin to texts, images, a claim button and a fixed row of item
 * widgets. InitOrigin drops the former origin, hands collectibles to the row and registers one
 * listener per observed value; those listeners then repaint their own part. Colours, frame and
 * particle come from the rarity entry that matches the reward card. A claim leaves as an event on
 * the view bus, and the widget does not alter the challenge itself.
 */
#include "cards/ui/collectible_challenge_widget.h"

#include "cards/collectibles/collectible_view_origins.h"
#include "cards/model/card_view_origin.h"
#include "cards/model/collectible_events.h"
#include "cards/ui/collectible_item_widget.h"
#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void CardRarityContent::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RarityType, TitleBackColor, SmallIconColor, BackgroundSprite);
    // The particle may be absent, so its users test the handle first.
    fields.Optional("Particle", Particle);
}

void CollectibleChallengeWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _titleText, _claimButton);
    HARTHOLD_FIELDS(fields, _collectibleItems, _rarityContentData);
    HARTHOLD_FIELDS(fields.Required, _titleBackground, _iconImage, _frameImage, _smallIconImage,
                    _nameText, _shardsCount);
}

// Rebinds the widget. With a null origin it stops after the release, leaving the last texts and
// pictures in place but no listeners.
void CollectibleChallengeWidget::InitOrigin(const Shared<CollectibleChallengeViewOrigin>& origin) {
    DeinitOrigin();
    // The origin must be stored before the listeners are added, because OnLevelChanged reads it
    // without a null check.
    _origin = origin;
    if (!_origin) return;
    // The row has a fixed number of widgets and the challenge its own number of collectibles. With
    // 3 widgets and 2 collectibles, shared is 2: widgets 0 and 1 are bound and widget 2 is hidden.
    const int shared = std::min(_collectibleItems.Count(), _origin->CollectibleItems.Count());
    for (int i = 0; i < _collectibleItems.Count(); ++i) {
        _collectibleItems[i]->GetNode().SetActive(i < shared);
        if (i < shared) _collectibleItems[i]->InitOrigin(_origin->CollectibleItems[i]);
    }
    _origin->ChallengeLevel.AddListener(this, &CollectibleChallengeWidget::OnLevelChanged, true);
    _origin->CardShardCount.AddListener(this, &CollectibleChallengeWidget::OnShardsChanged, true);
    _origin->CardViewOrigin.AddListener(this, &CollectibleChallengeWidget::OnCardChanged, true);
    // OnCardChanged turns the rarity particle off and this listener sets it by availability, so it
    // is registered after the card listener.
    _origin->IsRewardAvailable.AddListener(
        this, &CollectibleChallengeWidget::OnRewardAvailableChanged, true);
    _claimButton->Clicked.Add(this, &CollectibleChallengeWidget::Claim);
}

// Can be called repeatedly: without an origin it just clears the item widgets and the button.
// Listeners come off before the pointer is dropped, since the pointer is the way to reach them.
void CollectibleChallengeWidget::DeinitOrigin() {
    for (const Handle<CollectibleItemWidget>& item : _collectibleItems) item->DeinitOrigin();
    if (_origin) {
        _origin->ChallengeLevel.RemoveListenersOf(this);
        _origin->CardShardCount.RemoveListenersOf(this);
        _origin->CardViewOrigin.RemoveListenersOf(this);
        _origin->IsRewardAvailable.RemoveListenersOf(this);
        _origin = nullptr;
    }
    _claimButton->Clicked.RemoveAllOf(this);
}

// Refreshes the title and brings the row in line with the level's requirements. InitOrigin has
// already filled the row once, so here a widget is rebound only if its collectible differs.
void CollectibleChallengeWidget::OnLevelChanged(int level) {
    Get::LocalizationUtils().SetLocalizeText(
        _titleText,
        LocalizationPair("ChallengeName_" + _origin->ChallengeId, ESheet::Collectibles, level));
    // A new level may ask for other collectibles: the item widgets follow its list.
    const int shared = std::min(_collectibleItems.Count(), _origin->CollectibleItems.Count());
    for (int i = 0; i < _collectibleItems.Count(); ++i) {
        _collectibleItems[i]->GetNode().SetActive(i < shared);
        if (i >= shared) continue;
        const auto& item = _origin->CollectibleItems[i];
        if (_collectibleItems[i]->Origin() != item) _collectibleItems[i]->InitOrigin(item);
        // Set after any rebinding, because an item widget keeps its old target across InitOrigin.
        // Without economy data the target is 0, which a count of 0 already meets, so the text
        // reads "0/0" in the green colour.
        _collectibleItems[i]->SetTargetCount(
            _origin->EconomyData ? _origin->EconomyData->GetRequirementCount(item->CollectibleId())
                                 : 0);
    }
}

void CollectibleChallengeWidget::OnShardsChanged(int count) {
    _shardsCount->SetText(Format("x{0}", count));
}

// Looks up the entry for the card now held by the origin. The result points into
// _rarityContentData, and is null without an origin, without a card or when the rarity has no
// entry.
const CardRarityContent* CollectibleChallengeWidget::ContentOfCard() const {
    const Shared<CardViewOrigin>& card = _origin ? _origin->CardViewOrigin.Value() : nullptr;
    if (!card) return nullptr;
    const RarityType rarity = card->RarityType;
    return _rarityContentData.Find(
        [rarity](const CardRarityContent& entry) { return entry.RarityType == rarity; });
}

void CollectibleChallengeWidget::OnCardChanged(const Shared<CardViewOrigin>& card) {
    const CardRarityContent* content = ContentOfCard();
    // With no card or no matching entry the previous look stays untouched.
    if (!card || !content) return;
    _iconImage->SetSprite(card->IconSprite);
    // An entry without a background sprite keeps the frame already shown.
    if (content->BackgroundSprite) _frameImage->SetSprite(content->BackgroundSprite);
    _titleBackground->SetColor(content->TitleBackColor);
    _smallIconImage->SetColor(content->SmallIconColor);
    if (content->Particle) content->Particle->SetActive(false);
    Get::LocalizationUtils().SetLocalizeText(_nameText, card->CardName);
}

void CollectibleChallengeWidget::OnRewardAvailableChanged(bool isAvailable) {
    _claimButton->SetInteractable(isAvailable);
    if (const CardRarityContent* content = ContentOfCard())
        if (content->Particle) content->Particle->SetActive(isAvailable);
}

void CollectibleChallengeWidget::Claim() {
    // The event needs the level and reward from the economy data, so without it a click does
    // nothing.
    if (!_origin || !_origin->EconomyData) return;
    ViewEventBus::Publish(
        EventCollectibleChallengeRewardClaim{.ChallengeId = _origin->ChallengeId,
                                             .Level = _origin->EconomyData->Level,
                                             .Reward = _origin->EconomyData->Reward});
}

void CollectibleChallengeWidget::OnDestroy() {
    // The origin is shared and may outlive the widget, so its listeners must go before the widget
    // does.
    DeinitOrigin();
    UIElement::OnDestroy();
}

} // namespace Source
