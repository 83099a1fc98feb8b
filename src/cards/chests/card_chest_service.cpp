/*
 * Loads the chests of the balance, tracks the daily free one and turns each request into rolled
 * card packs. Purchases, rewards and events all pass through OpenChest, which rolls the chests,
 * merges the packs by card and publishes one claim; this service puts no shards on the cards
 * itself. The chest objects are shared with the balance, so an icon, free flag or shard total set
 * here is seen by whoever else holds them. Lookups by shop id and the free offer need LoadChests
 * to have run, which happens when the progress loads.
 */
#include "cards/chests/card_chest_service.h"

#include "cards/card_service.h"
#include "cards/model/card_economy_data.h"
#include "cards/model/card_events.h"
#include "cards/model/egg_events.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "core/time/network_time_helper.h"
#include "engine/base/random.h"
#include "features/gating/feature_service.h"
#include "features/model/feature_events.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_service.h"
#include "services/notifications/notification_manager.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/currency_system.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

#include <cmath>

namespace Source {

namespace {

// A rarity that the chest lists no factor for takes an even share.
float ShardFactorOf(const CardChestData& item, RarityType rarity) {
    // The first entry for a rarity counts; a later one for the same rarity is never reached.
    for (const ChestRarityChanceData& factor : item.CardsAmountK)
        if (factor.RarityType == rarity) return factor.Value;
    return 1;
}

bool HoldsCard(const List<Shared<CardShardPackEconomy>>& packs, CardType type) {
    return packs.Any([type](const auto& pack) { return pack->CardType == type; });
}

} // namespace

void CardChestService::Init() {
    _currencySystem = Get::Service<CurrencySystem>();
    _cardService = Get::Service<CardService>();
    _progressSurfing = Get::Service<ProgressSurfingService>();
    _gameTime = Get::Service<GameTimeService>();
    _featureService = Get::Service<FeatureService>();

    // The feature, the clock and the save all bear on the free chest, so a change in any of them
    // runs the same check. The hourly one lets the chest turn free in a session that runs past
    // midnight.
    _featureService->SubscribeOnFeature(FeatureType::LandmarkChest,
                                        {this, [this](FeatureStatusType) { CheckFreeChest(); }});
    _gameTime->OnGameTimeHour.Add(this, [this](TimeSpan) { CheckFreeChest(); });
    Subscribe<EventProgressLoaded>(&CardChestService::OnProgressLoaded);
    SubscribeOnView(&CardChestService::OnPurchaseRequest);
    Subscribe<EventEggGiveOutReward>(&CardChestService::OnEggReward);
    Subscribe(&CardChestService::OnGuestSkinReward);
    Subscribe(&CardChestService::OnRoomChestPurchased);
}

Shared<CardChestData> CardChestService::FindChest(const std::string& storeId) const {
    return _chests.FirstOrDefault([&](const auto& chest) { return chest->StoreId == storeId; });
}

// Searches the balance and not _chests, so it also finds a chest whose shop id repeats an earlier
// one and was therefore not loaded. The balance list may hold empty entries, hence the null test.
Shared<CardChestData> CardChestService::FirstOfRarity(RarityType rarity) {
    return Get::GlobalEconomy().CardChests.FirstOrDefault(
        [rarity](const auto& chest) { return chest && chest->RarityType == rarity; });
}

// The chests come first, because CheckFreeChest returns at once while _chests is empty.
void CardChestService::OnProgressLoaded() {
    LoadChests();
    CheckFreeChest();
}

void CardChestService::LoadChests() {
    // The progress can load again, and the chests of the earlier load must not stay in front of
    // the new ones.
    _chests.Clear();
    const List<Shared<CardChestData>>& chests = Get::GlobalEconomy().CardChests;
    const IdIconsList& icons = Get::Settings().IconSettings->ShopIcons;
    for (const Shared<CardChestData>& chest : chests) {
        if (!chest) continue;
        // The icon is set before the test for a repeated id, because the views get the whole
        // balance list below and not the filtered _chests.
        chest->Icon = IconOf(icons, chest->StoreId);
        if (!FindChest(chest->StoreId)) _chests.Add(chest);
    }
    auto& shared = Get::ViewVars().CardChestDataItems;
    // An exception from a view ends here, so that the free chest is still checked afterwards.
    try {
        shared.SetValue(chests);
    } catch (const std::exception& e) {
        Log::Error(std::string("A view could not take the card chests: ") + e.what());
    }
}

// Sets the free flag of the daily chest and mirrors it in the shop's badge. While the feature is
// off, the progress is absent or the time cannot be relied on, the flag and the badge stay as they
// were.
void CardChestService::CheckFreeChest() {
    if (_chests.IsEmpty() || !_featureService->IsFeatureEnable(FeatureType::LandmarkChest)) return;
    const Shared<PlayerProgressData>& progress = _progressSurfing->Progress();
    if (!progress || !NetworkTimeHelper::IsHaveNotCheatedTime()) return;

    // The first loaded chest is the daily one, so the order of the balance decides which chest can
    // turn free.
    CardChestData& chest = *_chests.First();
    const std::int64_t last = progress->ActionEventUnixTime.GetOr(LandmarkFreeChest);
    // No recorded time means that the free chest was never taken, so there is nothing to wait for.
    if (last == 0) {
        chest.IsFree.SetValue(true);
    } else {
        // Free again from the first midnight, in UTC, after the day on which it was taken.
        const DateTime boundary = DateTimeUtils::UnixTimeToDateTime(last).AddDays(1).Date();
        // A chest taken on Monday at 18:00 gives Tuesday 18:00, which Date() cuts to Tuesday
        // 00:00, so the wait is six hours and not a full day. The comparison is strict: at the
        // exact boundary the chest is not free yet.
        chest.IsFree.SetValue(NetworkTimeHelper::GetTime() > boundary);
        Get::Service<Corvane::Notifications::NotificationManager>()->PushPetChestNotification(
            boundary);
    }
    UINotificationService::SetNotificationStatus(UINotificationType::NewDailyChest,
                                                 chest.IsFree.Value());
}

// A true result has used up the offer, so the caller must then open the chest itself. The event
// carries the key under which CheckFreeChest looks up the time of the last claim.
bool CardChestService::CheckFreeOffer(const Shared<CardChestData>& item) {
    if (!item || !item->IsFree.Value()) return false;
    Publish(EventTimeBonusClaimed{.DailyBonusClaimUnixTime =
                                      DateTimeUtils::TotalSeconds(NetworkTimeHelper::GetTime()),
                                  .SaveTimeKey = LandmarkFreeChest,
                                  .Source = "CardChestService;",
                                  .IsNeedSave = true});
    // Cleared at once and not at the next hourly check, so a second request in between takes the
    // paid path.
    item->IsFree.SetValue(false);
    return true;
}

void CardChestService::OnPurchaseRequest(const EventRequestPurchasePetChestItem& e) {
    const Shared<CardChestData> chest = FindChest(e.ItemId);
    if (!chest) return;
    // The free offer is tried before the price, so a waiting free chest needs no gems.
    if (CheckFreeOffer(chest)) {
        OpenChest(chest, true, 1);
        return;
    }
    const auto price = static_cast<float>(chest->Price);
    if (!_currencySystem->IsEnoughCurrency(CurrencyType::Hard, price)) return;
    // Opening the chest and announcing the purchase sit in the callback and not after the call, so
    // neither happens until the currency system runs it. The callback holds the chest by shared
    // pointer, which keeps it alive even if _chests is rebuilt in the meantime.
    _currencySystem->AskToSpendHardCurrency(
        price, "PetChest",
        {this,
         [this, chest] {
             OpenChest(chest, true, 1);
             Publish(EventPetChestBought{.ChestRarity = chest->RarityType});
         }},
        {});
}

// Searches the loaded chests, so it finds nothing before the first progress load.
void CardChestService::OpenFreeChestByRarity(RarityType rarityType, int amount) {
    const Shared<CardChestData> chest =
        _chests.FirstOrDefault([rarityType](const auto& c) { return c->RarityType == rarityType; });
    if (!chest) {
        Log::Error(Format("No card chest of rarity {0} is loaded", rarityType));
        return;
    }
    OpenChest(chest, false, amount);
}

void CardChestService::OnEggReward() {
    const Shared<CardChestData> chest = FirstOfRarity(RarityType::Egg);
    if (!chest) return Log::Error("The balance has no card chest for the egg");
    const Vec2 range = Get::GlobalEconomy().EggData.TotalShards;
    const int least = static_cast<int>(range.x);
    const int most = static_cast<int>(range.y);
    // The test keeps an empty or reversed range away from the random draw: 5 to 5 simply gives 5.
    // The total is written into the shared chest before OpenChest, whose split reads it, and each
    // egg overwrites the one before.
    chest->TotalShards = most > least ? Random::Range(least, most) : least;
    OpenChest(chest, false, 1);
}

void CardChestService::OnGuestSkinReward(const EventGuestSkinUnlockRewarded& e) {
    const Shared<CardChestData> chest = FirstOfRarity(RarityType::Visitor);
    if (!chest) return Log::Error("The balance has no card chest for visitors");
    if (!e.RewardEntity) return;
    // The reward's amount replaces the chest's own total, so it must be set before the chest is
    // opened.
    chest->TotalShards = e.RewardEntity->Amount();
    OpenChest(chest, false, 1);
}

// The event brings the chest itself, so a room chest needs no entry in _chests.
void CardChestService::OnRoomChestPurchased(const EventRoomChestPurchased& e) {
    if (e.ChestData) OpenChest(e.ChestData, true, 1);
}

// Draws evenly among the cards of one rarity that the chest admits, leaving out those already in
// its packs. Once all of them are in, a repeat is allowed; None comes back only when no card
// qualifies at all.
CardType CardChestService::DrawCard(const CardChestData& item, RarityType rarity,
                                    const List<Shared<CardShardPackEconomy>>& packs) const {
    List<CardType> fresh, any;
    for (const Shared<Card>& card : _cardService->Cards) {
        if (card->RarityType() != rarity) continue;
        const CardType type = card->CardType();
        // A pool, when the chest has one, replaces the cards' own chest mark, so it can admit a
        // card that chests without a pool leave out.
        const bool allowed =
            item.PetsPool.IsEmpty() ? card->IsInChest() : item.PetsPool.Contains(type);
        if (!allowed) continue;
        any.Add(type);
        if (!HoldsCard(packs, type)) fresh.Add(type);
    }
    const List<CardType>& candidates = fresh.IsEmpty() ? any : fresh;
    if (candidates.IsEmpty()) return CardType::None;
    return candidates[Random::Range(0, candidates.Count())];
}

List<Shared<CardShardPackEconomy>> CardChestService::RollChest(const CardChestData& item) const {
    List<Shared<CardShardPackEconomy>> packs;
    for (const CardChanceData& slot : item.Cards) {
        float total = 0;
        for (const ChestRarityChanceData& chance : slot.CardsChance) total += chance.Value;
        // The roll is scaled to the sum of the chances, so they need not add up to 1 or 100. With
        // chances of 70, 25 and 5, a roll of 80 passes 70 and stops at 95, which is the second
        // rarity.
        const float roll = Random::Range(0.0f, total);
        float sum = 0;
        for (const ChestRarityChanceData& chance : slot.CardsChance) {
            sum += chance.Value;
            // Total and sum add the same values in the same order, so the last sum equals the
            // total and a roll at the very top still finds a rarity.
            if (roll > sum) continue;
            const CardType type = DrawCard(item, chance.RarityType, packs);
            // The slot then yields no pack, and its shards are not lost: the split divides by the
            // packs drawn, not by the slots.
            if (type == CardType::None) {
                Log::Error(Format("No card of rarity {0} can come from the chest {1}",
                                  chance.RarityType, item.StoreId));
            } else {
                // The count stays 0 until all slots are drawn, because a pack's share depends on
                // how many packs there are.
                packs.Add(Make<CardShardPackEconomy>(type, chance.RarityType, 0));
            }
            break;
        }
    }
    SplitShards(item, packs);
    return packs;
}

// With 101 shards, two packs of the lowest rarity at factor 1 and a rarer one at 0.5, the base is
// 33 and the packs first get 33, 33 and 16. Of the 19 left, each of the two takes 9 and a random
// one takes the last, which gives 42, 43 and 16.
void CardChestService::SplitShards(const CardChestData& item,
                                   List<Shared<CardShardPackEconomy>>& packs) {
    // Also keeps the division below from a count of zero.
    if (packs.IsEmpty()) return;
    const int base = static_cast<int>(
        std::floor(static_cast<double>(item.TotalShards) / static_cast<double>(packs.Count())));
    int given = 0;
    for (const Shared<CardShardPackEconomy>& pack : packs) {
        pack->ShardsCount =
            static_cast<int>(static_cast<float>(base) * ShardFactorOf(item, pack->RarityType));
        given += pack->ShardsCount;
    }

    // The packs of the lowest rarity take what is left over, or give back what was too much.
    int lowest = static_cast<int>(packs.First()->RarityType);
    // The lowest rarity is looked for among the drawn packs only, so a chest that gave nothing but
    // rare cards still has packs to settle the remainder.
    for (const auto& pack : packs) lowest = std::min(lowest, static_cast<int>(pack->RarityType));
    List<Shared<CardShardPackEconomy>> commonest;
    for (const auto& pack : packs)
        if (static_cast<int>(pack->RarityType) == lowest) commonest.Add(pack);

    const int remainder = item.TotalShards - given;
    const int count = commonest.Count();
    // Rounding down, and not towards zero, matters when too much was given: -33 over two packs
    // makes a share of -17 and leaves 1 to add. What is left is thus between 0 and count - 1, so
    // the last line never takes shards away.
    const int share =
        static_cast<int>(std::floor(static_cast<double>(remainder) / static_cast<double>(count)));
    // Factors that add up to more than the total take back what they can, but never more than
    // a pack holds.
    for (const auto& pack : commonest) pack->ShardsCount = std::max(0, pack->ShardsCount + share);
    commonest[Random::Range(0, count)]->ShardsCount += remainder - share * count;
}

// An amount of 0 rolls nothing but still publishes a claim, one without packs.
void CardChestService::OpenChest(const Shared<CardChestData>& item, bool isPaid, int amount) {
    if (!item) return;
    List<Shared<CardShardPackEconomy>> rolled;
    // Each chest is rolled by itself, so repeats are avoided within a chest but not between
    // chests. Packs of 5 A, 3 B and 4 A are merged below into 9 A and 3 B.
    for (int i = 0; i < amount; ++i) rolled.AddRange(RollChest(*item));

    // One pack for each card, in the order in which the cards first came.
    List<Shared<CardShardPackEconomy>> merged;
    for (const Shared<CardShardPackEconomy>& pack : rolled) {
        const Shared<CardShardPackEconomy> same = merged.FirstOrDefault(
            [&](const auto& other) { return other->CardType == pack->CardType; });
        if (same) {
            same->ShardsCount += pack->ShardsCount;
        } else {
            merged.Add(Make<CardShardPackEconomy>(*pack));
        }
    }

    // The chest window goes before the claim is published, since the claim leads to the reward
    // window.
    if (const auto popups = PopupManager::Instance();
        popups && popups->IsPopupShowed(PopupType::CardChestWindow))
        popups->HidePopupByType(PopupType::CardChestWindow);
    Publish(EventCardChestClaim{.ShardPacks = merged,
                                .ChestTitle = item->GetTitleLocationPair(),
                                .ChestRarity = item->RarityType});
    // Counts one opening per call, whatever the amount.
    Get::Service<AnalyticsService>()->Events->PetChestOpen(item->RarityType, isPaid);
}

} // namespace Source
