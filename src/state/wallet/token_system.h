// The tokens that live events pay and charge. They have no balance of their own: each kind is one
// item of the inventory.
#pragma once

#include "core/services/service.h"
#include "state/model/token_type.h"

namespace Source {

class TokenSystem : public Service {
public:
    int GetTokenAmount(TokenType tokenType) const;
    // False without any token of the kind, even for a price of 0.
    bool IsEnoughCurrency(TokenType type, int price) const;
    bool TryWasteTokens(TokenType type, int price);
    // A loss is cut to what the player has.
    void ModifyTokenItem(TokenType type, int amount, bool withAnimation);

    // With the new total.
    Signal<TokenType, float> TokenValueChanged;
};

} // namespace Source
