/*
 * Carries out rewards by their kind. The public overloads all end in one loop that hands each
 * reward to Apply, whose switch sends currencies to the wallet, resources to the resource system,
 * building rewards to the buildings system, and chests and crates to their own services. Several
 * other kinds are published as events for their features to act on. Rewards expressed as time are
 * first turned into an amount from the current averages. One save is requested after the whole
 * list.
 */
#include "state/rewards/reward_array_applier_service.h"

#include "cards/chests/card_chest_service.h"
#include "cards/model/card_events.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "features/model/feature_events.h"
#include "merge/rewards/merge_reward_service.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/offer_reward_events.h"
#include "state/income/average_economics_service.h"
#include "state/income/paid_offer_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/reward_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/resource_system.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"

namespace Source {
namespace {

// What some minutes of real time yield at an average per game hour.
int ValueOfTime(int minutes, float averagePerGameHour, int amount) {
    // Averages are per game hour, while the reward counts real minutes, so the game time factor
    // converts between them. With an average of 10 and a factor of 60, a real hour yields 600; 30
    // minutes with an amount of 2 then give 0.5 * 600 * 2 = 600.
    const float perRealHour = averagePerGameHour * Get::Settings().Gameplay->GameTimeFactor;
    // The cast comes before the division because 30 / 60 in integers would be 0. Rounding to a
    // whole number is left to the very end.
    return ToInt(static_cast<float>(minutes) / 60 * perRealHour * static_cast<float>(amount));
}

int CoinsFor(const SoftCurrencyInHRewardEntity& reward) {
    // Type holds a number of minutes here, not a category.
    return RewardArrayApplierService::GetHourlyBonusesValue(reward.Type, reward.Amount());
}

int CoinsFor(const VipPatronRewardEntity& reward) {
    // The amount is a percentage of the current patron reward: 25 with a reward of 1000 gives 250
    // coins. The double keeps fractions until ToInt.
    const double percent = reward.Amount();
    return ToInt(Get::ViewVars().RichGuyRewardAmount.Value() * percent / 100);
}

void AddResource(ResourceType type, int amount) {
    Get::Service<ResourceSystem>()->ModifyResource(type, static_cast<float>(amount), false, false);
}

void GiveResource(const ResourceRewardEntity& reward) {
    // A reward of the Default type gives nothing.
    if (reward.ResourceType != ResourceType::Default)
        AddResource(reward.ResourceType, reward.Amount());
}

void GiveProduction(const ResourceInHRewardEntity& reward) {
    // Works like the coin reward, but from the average of the one resource. Type is again the
    // minutes, and Amount() the number of such spans.
    const auto& averages =
        Get::Service<AverageEconomicsService>()->CurrentAverageResourcesPerGameHour();
    AddResource(reward.ResourceType,
                ValueOfTime(reward.Type, averages.GetOr(reward.ResourceType), reward.Amount()));
}

// Each crate becomes one level 1 chest in the merge board's rewards queue.
void GiveMergeCrates(const MergeChestRewardEntity& reward) {
    MergeRewardArray bundle;
    // An amount of 3 makes three separate entries of one chest each, so that the queue holds them
    // singly. They are handed over in one call under one source.
    for (int i = 0; i < reward.Amount(); ++i) {
        const auto chest = Make<MergeRewardEntity_MergeChest>(1);
        chest->Level = 1;
        chest->ChestType = reward.Type;
        bundle.AddedRewardEntity(chest);
    }
    Get::Service<MergeRewardService>()->ApplyReward(bundle, "MergeCrate");
}

void RaiseUpgrade(const UpgradeRewardEntity& reward) {
    Get::Service<BuildingsSystem>()->TryUpgradeBuildingWithEconomyId(
        reward.EconomyId, reward.UpgradeId, reward.Amount(), true);
}

} // namespace

void RewardArrayApplierService::ApplyReward(const Shared<RewardDataEntity>& data,
                                            const std::string& source) {
    ApplyReward(true, {data}, source);
}

void RewardArrayApplierService::ApplyRewardWithoutAnimation(const Shared<RewardDataEntity>& data,
                                                            const std::string& source) {
    // The flag holds back the claim effect only for plain soft and hard currency. Computed coins
    // and managers publish it in any case.
    ApplyReward(false, {data}, source);
}

void RewardArrayApplierService::ApplyReward(const List<Shared<RewardDataEntity>>& data,
                                            const std::string& source) {
    ApplyReward(true, data, source);
}

void RewardArrayApplierService::ApplyReward(bool animation,
                                            const List<Shared<RewardDataEntity>>& data,
                                            const std::string& source) {
    // Loops over a copy of the list, because applying a reward publishes events, and a handler
    // that changes the caller's list would otherwise break the iteration.
    for (const auto& reward : List(data)) Apply(reward, animation, source);
    // Requested once for the batch, after the last reward, and also when the list is empty.
    Get::Service<ProgressStorageService>()->SaveProgress();
}

int RewardArrayApplierService::GetHourlyBonusesValue(int type, int amount) {
    // The income is read at the moment of the call, so the same reward is worth more or less
    // depending on when it is claimed.
    const float income = Get::Service<AverageEconomicsService>()->CurrentAverageIncomePerGameHour();
    return ValueOfTime(type, income, amount);
}

void RewardArrayApplierService::Apply(const Shared<RewardDataEntity>& reward, bool animation,
                                      const std::string& source) {
    // Each case casts the entity to the class that belongs to its kind, so GetRewardType must
    // agree with the real class.
    switch (reward->GetRewardType()) {
    case RewardType::SoftCurrency:
        return AddCurrency(CurrencyType::Soft, reward, animation, source);
    case RewardType::HardCurrency:
        return AddCurrency(CurrencyType::Hard, reward, animation, source);
    case RewardType::SoftCurrencyInH:
        return AddComputedCoins(CoinsFor(reward->As<SoftCurrencyInHRewardEntity>()));
    case RewardType::VipPatron:
        return AddComputedCoins(CoinsFor(reward->As<VipPatronRewardEntity>()));
    case RewardType::Resource: return GiveResource(reward->As<ResourceRewardEntity>());
    case RewardType::ResourceInH: return GiveProduction(reward->As<ResourceInHRewardEntity>());
    case RewardType::Pet: return GiveShards(reward->As<PetRewardEntity>());
    // Cast on the shared pointer rather than on the object, because GiveManager passes the entity
    // on inside an event.
    case RewardType::Manager: return GiveManager(reward.As<ManagerRewardEntity>());
    case RewardType::Token: return UseToken(reward->As<TokenRewardEntity>());
    case RewardType::Building:
        return Get::Service<BuildingsSystem>()->BuyBuilding(
            reward->As<BuildingRewardEntity>().EconomyId);
    case RewardType::Upgrade: return RaiseUpgrade(reward->As<UpgradeRewardEntity>());
    case RewardType::UpgradeAllGemObjects:
        return Get::Service<BuildingsSystem>()->TryUpgradeAllGemObjects(reward->Amount(), true);
    // The braces are required: without them the later cases would jump past the initialization of
    // chest.
    case RewardType::PetChest: {
        const auto& chest = reward->As<PetChestRewardEntity>();
        return Get::Service<CardChestService>()->OpenFreeChestByRarity(chest.RarityType,
                                                                       chest.Amount());
    }
    case RewardType::MergeCrate: return GiveMergeCrates(reward->As<MergeChestRewardEntity>());
    default: return Announce(reward);
    }
}

// The kinds that the owning feature pays out itself. A subscription needs nothing: the shop follows
// the store's own report of it.
void RewardArrayApplierService::Announce(const Shared<RewardDataEntity>& reward) {
    // Tells the kinds apart by class, and the first match wins. An entity that matches none of
    // them passes through without any effect.
    if (const auto skin = reward.As<GuestSkinRewardEntity>()) {
        Publish(EventGuestSkinUnlockRewarded{.RewardEntity = skin});
    } else if (const auto supervisor = reward.As<SupervisorRewardEntity>()) {
        Publish(EventSupervisorRewarded{.RewardEntity = supervisor});
    } else if (const auto part = reward.As<TripleRewardCardPartRewardEntity>()) {
        Publish(Shop::Events::EventIapUnlockPartTripleRewardCard{.CardId = part->CardId,
                                                                 .PartId = part->IapId});
    } else if (const auto offer = reward.As<WeeklyOfferRewardEntity>()) {
        Publish(EventIapWeeklyOfferApplyReward{.StoreId = offer->IapId});
    } else if (const auto pass = reward.As<GamePassRewardEntity>()) {
        Publish(EventBoughtGamePass{.Type = pass->GamePassType});
    } else if (reward.As<PiggyBankRewardEntity>()) {
        Publish(EventPiggyBankRewarded{});
    }
}

void RewardArrayApplierService::AddCurrency(CurrencyType currencyType,
                                            const Shared<RewardDataEntity>& reward, bool animation,
                                            const std::string& source) {
    // The operation name joins the caller's source, the name of this service and the kind of
    // reward with semicolons, so the origin of the money can be told from it.
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        currencyType, static_cast<float>(reward->Amount()),
        Corvane::Domain::CoinsOperationType::Earn,
        Format("{0};RewardApplierService;{1}", source, reward->GetRewardType()));
    // Published after the wallet has changed, so listeners already see the new balance.
    if (animation) Publish(EventViewRewardClaimEffect{.RewardDataEntity = reward});
}

void RewardArrayApplierService::AddComputedCoins(int amount) {
    // The amount is wrapped in a plain soft currency reward, so the operation is recorded as that
    // kind and not as the original one. The claim effect is always shown, and the caller's source
    // does not reach this point.
    AddCurrency(CurrencyType::Soft, Make<SoftCurrencyRewardEntity>(amount), true, "");
}

void RewardArrayApplierService::GiveShards(const PetRewardEntity& reward) {
    const auto levels = Get::GlobalEconomy().GetCardUpgrades(reward.CardType);
    // The pack needs a rarity, which is read from the card's first upgrade level. A card without
    // any levels therefore gives no shards.
    if (levels.IsEmpty()) return;
    const CardShardPackEconomy pack{.CardType = reward.CardType,
                                    .RarityType = levels.First()->RarityType,
                                    .ShardsCount = reward.Amount()};
    // Uses the same event as a claimed card chest, here with a single pack, so the shards take the
    // path that chest shards take.
    Publish(EventCardChestClaim{.ShardPacks = {Make<CardShardPackEconomy>(pack)}});
}

void RewardArrayApplierService::GiveManager(const Shared<ManagerRewardEntity>& reward) {
    // A manager can be owned only once, so a second reward of the same type ends here, without an
    // effect or a purchase event.
    if (Get::Service<PaidOfferService>()->IsManagerBought(reward->Type)) return;
    Publish(EventViewRewardClaimEffect{.RewardDataEntity = reward});
    // Announced as a purchased offer, so listeners treat a rewarded manager like one that was
    // bought.
    Publish(EventPaidOfferPurchased{.Offer = reward->Type});
}

void RewardArrayApplierService::UseToken(const TokenRewardEntity& reward) {
    // Both inventory windows are told to close before the token is applied, so that its effect
    // does not start behind them.
    PopupManager::Instance()->HidePopupByType(PopupType::InventoryWindow);
    PopupManager::Instance()->HidePopupByType(PopupType::InventoryItemWindow);
    Publish(EventTokenApplied{.Type = reward.Type});
}

} // namespace Source
