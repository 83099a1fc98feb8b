/*
 * Opens the card collection popup on two triggers, a view event that asks for it and a wallet
 * event for Piastres, and both end in the same method with a different starting state. The
 * window's arguments are gathered anew at every opening from the cards, the progress, the
 * statistics and the wallet, so the service keeps nothing but its handles.
 */
#include "cards/cards_collection_service.h"

#include "cards/card_service.h"
#include "cards/model/card_category.h"
#include "state/model/events/currency_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/token_system.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void CardsCollectionService::Init() {
    _cards = Get::Service<CardService>();
    _progressSurfing = Get::Service<ProgressSurfingService>();
    _statistics = Get::Service<Data::GameStatisticService>();
    _tokens = Get::Service<TokenSystem>();
    SubscribeOnView(&CardsCollectionService::OnRequestShowPopup);
    Subscribe(&CardsCollectionService::OnTokenApplied);
}

void CardsCollectionService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType == PopupType::CardsCollectionWindow)
        OpenCardCollection(CardCollectionWindowState::Default);
}

void CardsCollectionService::OnTokenApplied(const EventTokenApplied& e) {
    if (e.Type == TokenType::Piastres) OpenCardCollection(CardCollectionWindowState::Ordering);
}

void CardsCollectionService::OpenCardCollection(CardCollectionWindowState state) {
    // Either source is enough: with the flag unset, 0 Piastres give false and 1 gives true.
    const bool isOrderingAvailable =
        _statistics->GetGeneralStatistic()->AvailableData.GetOr(CardService::OrderingKey) ||
        _tokens->GetTokenAmount(TokenType::Piastres) > 0;
    // The card list is replaced at each progress load, so it is read at opening and not kept from
    // Init.
    PopupManager::Instance()->ShowPopup(
        PopupType::CardsCollectionWindow,
        CardsCollectionWindowArgs{.Pets = _cards->Cards,
                                  .SpecialCards = _progressSurfing->Progress()->SpecialCards,
                                  .State = state,
                                  .IsOrderingAvailable = isOrderingAvailable});
}

} // namespace Source
