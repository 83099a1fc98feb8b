/*
 * Builds a test reward from the option picked in the dropdown and adds the typed amount of it to
 * the inventory. `CheatReward` serves both the preview icon and the added item, and draws its
 * random parts anew on each call.
 */
#include "features/inventory/inventory_cheat_bar.h"

#include "core/services/get.h"
#include "core/utilities/random_util.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/image.h"
#include "features/inventory/inventory_service.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/rewards/reward_item_data.h"

namespace Source {
namespace {

// The dropdown is filled from these values and its index is cast back to this enum, so the values
// must run from 0 without gaps for a label to match its reward.
ENGINE_ENUM(CheatOption, PetChest, SoftCurrencyInH, BeerInH, BreadInH, Token);

constexpr int CheatFallbackCoins = 1000;

int RandomCheatDuration() { return RandomUtil::GetRandom<int>({1, 2, 4, 8, 12, 24}); }

Shared<RewardDataEntity> CheatReward(int option, int amount) {
    switch (static_cast<CheatOption>(option)) {
    case CheatOption::PetChest:
        return Make<PetChestRewardEntity>(
            amount,
            RandomUtil::GetRandom(List{RarityType::Common, RarityType::Rare, RarityType::Epic}));
    case CheatOption::SoftCurrencyInH:
        return Make<SoftCurrencyInHRewardEntity>(amount, RandomCheatDuration());
    case CheatOption::BeerInH:
        return Make<ResourceInHRewardEntity>(amount, RandomCheatDuration(), ResourceType::Beer);
    case CheatOption::BreadInH:
        return Make<ResourceInHRewardEntity>(amount, RandomCheatDuration(), ResourceType::Bread);
    case CheatOption::Token:
        return Make<TokenRewardEntity>(amount, RandomUtil::GetRandom(ValuesOf<TokenType>()));
    }
    // Reached only by an index that matches no option. The amount is then ignored and 1000 coins
    // are given.
    return Make<SoftCurrencyRewardEntity>(CheatFallbackCoins);
}

} // namespace

void InventoryCheatBar::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _cheatButton, _cheatPage, _cheatDropdown, _cheatInputField,
                    _cheatSelectionIcon);
    fields.Handler("TogglePage", &InventoryCheatBar::TogglePage);
    fields.Handler("RefreshSelectionIcon", &InventoryCheatBar::RefreshSelectionIcon);
    fields.Handler("Apply", &InventoryCheatBar::Apply);
}

void InventoryCheatBar::OnEnable() {
    _cheatDropdown->SetOptions(
        ValuesOf<CheatOption>().Select([](CheatOption option) { return NameOf(option); }));
    // Enabling the bar also closes a page that was left open.
    _cheatPage->SetActive(false);
    _cheatButton->SetActive(false);
}

void InventoryCheatBar::TogglePage() {
    _cheatPage->SetActive(!_cheatPage->IsActiveSelf());
    RefreshSelectionIcon();
}

void InventoryCheatBar::RefreshSelectionIcon() {
    // The reward is built only for its icon; nothing is added to the inventory here.
    _cheatSelectionIcon->SetSprite(
        CheatReward(_cheatDropdown->Value(), 1)->GetRewardItemData()->Icon);
}

void InventoryCheatBar::Apply() {
    const std::string& typed = _cheatInputField->GetText();
    // An empty field counts as 1, while unreadable text and negative numbers become 0: "7" gives 7
    // and "-5" gives 0.
    const int amount = typed.empty() ? 1 : std::max(ParseInt(typed).value_or(0), 0);
    const Handle<InventoryService>& inventory = Get::Service<InventoryService>();
    inventory->AddItem(*CheatReward(_cheatDropdown->Value(), amount), "Cheat", true);
    // Comes after the item is added, so the popup is refreshed with it in place.
    inventory->RefreshPopup();
}

} // namespace Source
