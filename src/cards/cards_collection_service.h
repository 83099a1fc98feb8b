// Opens the card collection: in the default view when the game asks for it, and in the ordering
// view whenever Piastres are granted.
#pragma once

#include "cards/model/card_collection_window_state.h"
#include "core/services/service.h"

namespace Data {
class GameStatisticService;
}

namespace Source {

class CardService;
class ProgressSurfingService;
class TokenSystem;
struct EventRequestShowPopup;
struct EventTokenApplied;

class CardsCollectionService : public Service {
public:
    void Init() override;

    void OpenCardCollection(CardCollectionWindowState state);

private:
    void OnRequestShowPopup(const EventRequestShowPopup& e);
    void OnTokenApplied(const EventTokenApplied& e);

    Handle<CardService> _cards;
    Handle<ProgressSurfingService> _progressSurfing;
    Handle<Data::GameStatisticService> _statistics;
    Handle<TokenSystem> _tokens;
};

} // namespace Source
