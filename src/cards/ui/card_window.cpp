/*
 * Shows one card and takes orders for its shards. OnShow reads the card from the popup argument,
 * fills the embedded card widget and ties the amount selector to UpdatePrice, which keeps _price
 * in step with the chosen amount. OnOrderButton checks that price against the Piastres held,
 * publishes the order and hides the window. The window itself neither spends tokens nor changes
 * the card.
 */
#include "cards/ui/card_window.h"

#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "cards/model/card_view_origin.h"
#include "cards/ui/card_item_widget.h"
#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/token_system.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void CardWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _cardItem, _levelText, _descriptionText, _bonusBackground,
                    _devButton, _orderControls, _amountSelector, _orderButton, _orderButtonImage,
                    _orderPriceText);
    HARTHOLD_FIELDS(fields, _notEnoughColor, _orderingObjects);
}

void CardWindow::MapButtonClickCallbacks() {
    MapButton(_orderButton, {this, &CardWindow::OnOrderButton});
}

void CardWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Without a card in the argument _origin becomes null, which also makes UpdatePrice and
    // OnOrderButton return at once.
    _origin = args.Or<Shared<CardViewOrigin>>(nullptr);
    if (!_origin) return;
    const CardViewOrigin& origin = *_origin;

    _cardItem->SetOrigin(_origin, CardCollectionWindowState::Default, false);
    _cardItem->ShowRarity(true);
    // A card that the player has no shard of yet has no level to speak of.
    Get::LocalizationUtils().SetLocalizeText(
        _levelText, origin.Level.Value() > 0
                        ? LocalizationPair(LEVEL_KEY, ESheet::Interface, origin.Level.Value())
                        : LocalizationPair(NotCollectedKey, ESheet::Interface));
    _descriptionText->SetText(origin.BonusDescription ? origin.BonusDescription() : "");
    // Has to follow SetOrigin, because the colour is read back from the title that the card widget
    // has just painted.
    _bonusBackground->SetColor(_cardItem->GetTitleBackColor());

    // The selector is set up for this card before the listener joins, so that the first price is
    // not worked out from the amount chosen for an earlier card.
    _amountSelector->Set(origin.CardsToMax, 1, true, true);
    _amountSelector->Amount.AddListener(
        Showing(), [this](int amount) { UpdatePrice(amount); }, true);

    const auto statistics = Get::Service<Data::GameStatisticService>();
    // Either the stored ordering key or a balance of at least one of the tokens opens ordering.
    const bool isOrderingAvailable =
        statistics->GetGeneralStatistic()->AvailableData.GetOr(CardService::OrderingKey) ||
        Get::Service<TokenSystem>()->GetTokenAmount(TokenType::Piastres) > 0;
    for (const Handle<Node>& shown : _orderingObjects) shown->SetActive(isOrderingAvailable);
    // The controls ask for more than the other ordering objects: with ordering open, a price of 0
    // or 1, or a CardsToMax of 0, still hides them.
    _orderControls->SetActive(isOrderingAvailable && origin.OrderPrice >= 2 &&
                              origin.CardsToMax != 0);
    _devButton->SetActive(false);
}

void CardWindow::UpdatePrice(int amount) {
    if (!_origin) return;
    // Kept for OnOrderButton. An amount of 4 at an order price of 3 gives 12.
    _price = amount * _origin->OrderPrice;
    _orderPriceText->SetText(Format("{0}", _price));
    const bool canPay = Get::Service<TokenSystem>()->IsEnoughCurrency(TokenType::Piastres, _price);
    _orderPriceText->SetColor(canPay ? Color::White() : _notEnoughColor);
    // The grey look stands for the order button's grey material.
    _orderButtonImage->SetGrey(!canPay);
}

void CardWindow::OnOrderButton() {
    if (!_origin) return;
    // UpdatePrice only greys the image and does not disable the button, so a press without enough
    // tokens is turned away here. The balance may also have changed since the price was drawn.
    if (!Get::Service<TokenSystem>()->IsEnoughCurrency(TokenType::Piastres, _price)) return;
    // The event carries the amount and not the price.
    ViewEventBus::Publish(
        EventOrderCard{.CardViewOrigin = _origin, .Amount = _amountSelector->Amount.Value()});
    Hide();
}

} // namespace Source
