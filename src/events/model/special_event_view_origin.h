// What the windows and HUD widgets of a special event show. The event's logic writes it.
#pragma once

#include "events/model/special_event_type.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "state/model/token_type.h"

namespace Source {

class SpecialEventViewOrigin : public EventGoalStateViewOrigin {
public:
    Source::SpecialEventType SpecialEventType{};
};

// A token event: the opened cells of its puzzle and the price of the next one.
class TokenEventViewOrigin : public SpecialEventViewOrigin {
public:
    void Dispose() override;

    Source::TokenType TokenType{};
    // In the order of purchase.
    EventVariable<List<int>> UnlockedPieces;
    // -1 once every priced piece is bought.
    int NextPiecePrice = 0;
};

} // namespace Source
