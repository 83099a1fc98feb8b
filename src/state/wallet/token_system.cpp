/*
 * Reads, spends and changes token balances straight in the inventory, so there is no second count
 * here that could drift from it. A purchase passes the price check, books a negative change and
 * then saves the progress. A direct call of ModifyTokenItem announces the change but does not
 * save.
 */
#include "state/wallet/token_system.h"

#include "features/inventory/inventory_service.h"
#include "features/model/inventory_item.h"
#include "state/model/events/currency_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_storage_service.h"

namespace Source {

int TokenSystem::GetTokenAmount(TokenType tokenType) const {
    const Shared<InventoryItem> item =
        Get::Service<InventoryService>()->GetItem(TokenRewardEntity(0, tokenType));
    return item ? item->FirstReward()->Amount() : 0;
}

bool TokenSystem::IsEnoughCurrency(TokenType type, int price) const {
    const int amount = GetTokenAmount(type);
    return amount > 0 && amount >= price;
}

bool TokenSystem::TryWasteTokens(TokenType type, int price) {
    if (!IsEnoughCurrency(type, price)) return false;
    ModifyTokenItem(type, -price, false);
    Get::Service<ProgressStorageService>()->SaveProgress();
    return true;
}

void TokenSystem::ModifyTokenItem(TokenType type, int amount, bool withAnimation) {
    const int previous = GetTokenAmount(type);
    // With 3 tokens, an amount of -5 becomes -3 and the total ends at 0.
    const int change = std::max(amount, -previous);
    Get::Service<InventoryService>()->AddItem(TokenRewardEntity(change, type), "", withAnimation);

    // Read back from the inventory, so that listeners get the stored total.
    const auto total = static_cast<float>(GetTokenAmount(type));
    Publish(EventTokenChanged{
        .Type = type, .Value = total, .PreviousValue = static_cast<float>(previous)});
    TokenValueChanged(type, total);
}

} // namespace Source
