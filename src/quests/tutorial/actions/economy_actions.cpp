/*
 * Applies a tutorial step's record to the player's saving, spending, currencies and resources. The
 * actions read `Data`, fetch the service concerned and make their change within `Act`, keeping
 * nothing between runs. Flags in the record, such as `IfBelow`, decide whether a balance is
 * touched at all.
 */
#include "quests/tutorial/actions/economy_actions.h"

#include "merge/services/merge_storage_service.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/passive_spending_system.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/resource_system.h"

namespace Source {

void TutorialAction_ToggleSaving::Act() {
    Get::Service<ProgressStorageService>()->ToggleSaving(!Data->SavingDisabled);
    const auto& mergeStorage = Get::Service<MergeStorageService>();
    // Merge saving is left alone unless the record opts in, and a null storage service is
    // tolerated.
    if (Data->CanToggleMerge && mergeStorage)
        mergeStorage->ToggleSaving(!Data->MergeSavingDisabled);
}

void TutorialAction_TogglePassiveSpending::Act() {
    Get::Service<PassiveSpendingSystem>()->DisablePassiveSpending(Data->IsPassiveSpendingDisabled);
}

void TutorialAction_SetCurrency::Act() {
    const auto wallet = Get::Service<CurrencySystem>();
    const auto amount = static_cast<float>(Data->Amount);
    // With `IfBelow` the amount is a floor: for 50 asked, a balance of 80 is kept and one of 30 is
    // set to 50.
    if (Data->IfBelow && wallet->GetCurrency(Data->Type) >= amount) return;
    wallet->SetCurrencyUntracked(Data->Type, amount, CoinsOperationType::Earn,
                                 "Tutorial: " + Data->AssetName(), false, false);
}

void TutorialAction_SetResource::Act() {
    const auto stock = Get::Service<ResourceSystem>();
    const auto amount = static_cast<float>(Data->Amount);
    if (!Data->IfBelow || stock->GetResource(Data->Type) < amount)
        stock->SetResources(Data->Type, amount);
}

void TutorialAction_AddResource::Act() {
    Get::Service<ResourceSystem>()->ModifyResource(Data->Type, static_cast<float>(Data->Amount),
                                                   false, false);
}

void TutorialAction_AddGoldForPurchase::Act() {
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(Data->BuildingId);
    if (!view) return;
    const BuildingViewOrigin& origin = *view->Origin();
    // A finished building or a maxed upgrade has no next level to price, so no gold is given.
    if (Approximately(origin.GetFullUpgradesProgress(true), 1) ||
        origin.IsUpgradeMaxLevel(Data->UpgradeId))
        return;

    const int price =
        origin.GetBuildingUpgradeCostForLevel(Data->UpgradeId, origin.Upgrades.At(Data->UpgradeId));
    const auto cost = static_cast<float>(price + Data->AdditionalSoft);
    const auto wallet = Get::Service<CurrencySystem>();
    // The full cost is given, not the shortfall: with a price of 100, 20 additional and 50 held,
    // 120 is passed on and not the missing 70.
    if (Data->AlwaysGiveGold || !wallet->IsEnoughCurrency(CurrencyType::Soft, cost)) {
        wallet->ModifyCurrency(CurrencyType::Soft, cost, "Tutorial", {});
    }
}

} // namespace Source
