/*
 * Draws one card from its shared origin and redraws it when the origin raises OnRefresh. SetOrigin
 * is the entry: it lets go of the former origin, paints what depends on the card's kind and the
 * window's state, subscribes, and then draws the level and progress, through Refresh or directly
 * for the collected view. ApplyContent picks sprites and colours by rarity, while SetOwnedLook
 * greys the picture and frame. The badge depends on a list in the session statistic, from which a
 * tap removes the card before it opens the card window.
 */
#include "cards/ui/card_item_widget.h"

#include "cards/model/card_view_origin.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "quests/tutorial/views/tutorial_element.h"
#include "state/model/statistics/session_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/badges/notification_objects.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void PetCardRarityContent::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RarityType, LevelHolderSprite, ProgressBackColor, ProgressFillColor,
                    PetSmallIconColor, BackgroundSprite, SupervisorCutBackColor,
                    SupervisorFooterColor);
    fields.Optional("Particle", Particle);
}

void CardItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _titleBackground, _picture, _levelHolder, _frame, _sliderBack,
                    _sliderFill, _groupIcon);
    fields.Optional("_supervisorCutBack", _supervisorCutBack);
    HARTHOLD_FIELDS(fields.Required, _supervisorFooter, _nameText, _levelText, _rarityText,
                    _sliderText);
    HARTHOLD_FIELDS(fields, minSliderValue, _rarityContents);
    fields.Required("_notification", _notification);
    HARTHOLD_FIELDS(fields, _inactiveTitleColor, _inactiveSliderBackColor,
                    _inactiveSupervisorFooterColor);
    HARTHOLD_FIELDS(fields.Required, _priceHolder, _priceText);
    fields.Optional("_tutorialElement", _tutorialElement);
    fields.Handler("Btn_Click", &CardItemWidget::Btn_Click);
    fields.Handler("ApplyContentCommon", &CardItemWidget::ApplyContentCommon);
    fields.Handler("ApplyContentRare", &CardItemWidget::ApplyContentRare);
    fields.Handler("ApplyContentEpic", &CardItemWidget::ApplyContentEpic);
    fields.Handler("ApplyContentLegendary", &CardItemWidget::ApplyContentLegendary);
}

void CardItemWidget::OnInit() { _statistics = Get::Service<Data::GameStatisticService>(); }

// Can be called again on a widget in use: the old subscription goes first, so the widget follows
// one origin at most. A null origin leaves the last look on screen.
void CardItemWidget::SetOrigin(const Shared<CardViewOrigin>& origin,
                               CardCollectionWindowState state, bool isCollectedView) {
    Unbind();
    _origin = origin;
    if (!_origin) return;

    if (_origin->IconSprite) _picture->SetSprite(_origin->IconSprite);
    // Both positions are written, because a reused widget may have shown a supervisor before: its
    // picture sits at -35 and has to return to 0 for another kind of card. In the supervisor state
    // the picture stays where it is.
    if (state != CardCollectionWindowState::Supervisor) {
        const bool isSupervisor = _origin->CardTypeGroup == CardTypeGroup::Supervisor;
        RectTransform::Of(_picture->GetNode())
            .SetAnchoredPosition(isSupervisor ? Vec2{0, -35} : Vec2{0, 0});
    }
    Get::LocalizationUtils().SetLocalizeText(_nameText, _origin->CardName);
    Get::LocalizationUtils().SetLocalizeText(
        _rarityText, LocalizationPair("Rarity." + NameOf(_origin->RarityType), ESheet::Interface));

    // ApplyContent only switches a particle on. Without this loop a widget reused for a Rare card
    // after an Epic one would show the particles of both.
    for (const PetCardRarityContent& content : _rarityContents)
        if (content.Particle) content.Particle->GetNode().SetActive(false);
    const Sprite groupIcon =
        IconOf(Get::Settings().IconSettings->CardTypeGroupIcons, _origin->CardTypeGroup);
    _groupIcon->SetSprite(groupIcon);
    // An empty sprite disables the image, and the next group that has an icon enables it again.
    _groupIcon->SetEnabled(static_cast<bool>(groupIcon));
    _supervisorFooter->GetNode().SetActive(_origin->CardTypeGroup == CardTypeGroup::Supervisor);

    // At level 0 this gives the owned colours in the collected view and the inactive ones
    // elsewhere.
    ApplyContent(_origin->RarityType, _origin->Level.Value() > 0 || isCollectedView);

    // In the supervisor state the price holder and the rarity text are left as they are.
    if (state != CardCollectionWindowState::Supervisor) {
        // The price stands where the rarity does, which a long word would show around it.
        _priceHolder->SetActive(state == CardCollectionWindowState::Ordering);
        _rarityText->GetNode().SetActive(state != CardCollectionWindowState::Ordering);
        _priceText->SetText(Format("{0}", _origin->OrderPrice));
    }

    // The card raises this once it has written all of its new state.
    _origin->OnRefresh.Add(this, &CardItemWidget::OnOriginRefreshed);
    // The collected view does not go through Refresh, which judges ownership by the level alone
    // and would grey a card at level 0.
    if (isCollectedView) {
        _levelText->SetText(Format("{0}", _origin->Level.Value()));
        UpdateProgress(_origin->LevelProgress.Value(), _origin->LevelProgressText.Value());
        SetOwnedLook(true);
    } else {
        Refresh();
    }

    UpdateNotificationBar();
    if (_tutorialElement) _tutorialElement->CollectionArg = NameOf(_origin->CardType);
}

// Redraws only what the level and the shards change; name, picture, rarity word and price stay.
// When a card goes from level 0 to 1, SetOwnedLook takes the grey away and ApplyContent brings the
// rarity's colours and the level badge.
void CardItemWidget::Refresh() {
    if (!_origin) return;
    const int level = _origin->Level.Value();
    _levelText->SetText(Format("{0}", level));
    UpdateProgress(_origin->LevelProgress.Value(), _origin->LevelProgressText.Value());
    SetOwnedLook(level > 0);
    ApplyContent(_origin->RarityType, level > 0);
}

// The grey look of a card not yet owned stands for the inactive material.
void CardItemWidget::SetOwnedLook(bool owned) {
    _picture->SetGrey(!owned);
    _frame->SetGrey(!owned);
}

// Without an entry for the rarity nothing changes, not even the visibility of the level badge. An
// empty sprite in the entry keeps the one already shown.
void CardItemWidget::ApplyContent(RarityType rarity, bool owned) {
    const PetCardRarityContent* content = _rarityContents.Find(
        [rarity](const PetCardRarityContent& entry) { return entry.RarityType == rarity; });
    if (!content) return;
    if (content->Particle) content->Particle->GetNode().SetActive(true);
    if (content->BackgroundSprite) _frame->SetSprite(content->BackgroundSprite);
    if (content->LevelHolderSprite) _levelHolder->SetSprite(content->LevelHolderSprite);

    // A card not owned takes the inactive colours here, for the title and for the footer. The
    // group icon borrows the inactive colour of the slider back, and the slider fill and
    // supervisor cut keep the rarity's colour either way.
    _sliderBack->SetColor(owned ? content->ProgressBackColor : _inactiveSliderBackColor);
    _sliderFill->SetColor(content->ProgressFillColor);
    _titleBackground->SetColor(owned ? content->ProgressFillColor : _inactiveTitleColor);
    _groupIcon->SetColor(owned ? content->PetSmallIconColor : _inactiveSliderBackColor);
    if (_supervisorCutBack) _supervisorCutBack->SetColor(content->SupervisorCutBackColor);
    _supervisorFooter->SetColor(owned ? content->SupervisorFooterColor
                                      : _inactiveSupervisorFooterColor);
    _levelHolder->GetNode().SetActive(owned);
}

void CardItemWidget::UpdateProgress(float value, const std::string& message) {
    // Maps 0 to 1 onto minSliderValue to 1. With a minimum of 0.1, a value of 0 fills 0.1 of the
    // bar, 0.5 fills 0.55 and 1 fills it whole. The value is not clamped here.
    _sliderFill->SetFillAmount(minSliderValue + (1 - minSliderValue) * value);
    _sliderText->SetText(message);
}

// Changes the display only: the origin keeps its own level, and the next Refresh writes that one
// back.
void CardItemWidget::ShowLevel(int level) {
    _levelText->SetText(Format("{0}", level));
    _levelHolder->GetNode().SetActive(level > 0);
}

void CardItemWidget::ShowRarity(bool show) { _rarityText->GetNode().SetActive(show); }

void CardItemWidget::ShowNewBadge(bool show) { _notification->GetNode().SetActive(show); }

// Without an origin or the statistics the card counts as not new.
void CardItemWidget::UpdateNotificationBar() {
    const bool isNew =
        _origin && _statistics && _statistics->GetSessionStatistic()->NewPets.Contains(_origin);
    _notification->SetState(isNew);
}

// The colour that ApplyContent wrote last: the rarity's fill colour for an owned card, the
// inactive title colour otherwise. Callers that want a card's colour must call SetOrigin first.
Color CardItemWidget::GetTitleBackColor() const { return _titleBackground->GetColor(); }

void CardItemWidget::Btn_Click() {
    if (!_origin) return;
    // The card stops being new before the window is looked up, so the badge clears even when there
    // is no window to show.
    if (_statistics) _statistics->GetSessionStatistic()->NewPets.Remove(_origin);
    UpdateNotificationBar();
    const Handle<IPopup> window = PopupManager::Instance()->GetPopupByType(PopupType::CardWindow);
    if (window) window->Show(PopupArgument(_origin));
}

void CardItemWidget::Unbind() {
    if (_origin) {
        // The origin is shared and may live on after this widget has let go of it, so the handler
        // is removed while the pointer is still at hand.
        _origin->OnRefresh.Remove(this, &CardItemWidget::OnOriginRefreshed);
    }
    _origin = nullptr;
}

void CardItemWidget::OnDestroy() {
    Unbind();
    UIElement::OnDestroy();
}

} // namespace Source
