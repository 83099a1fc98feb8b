// A small balance record for the board's tests, and shorthands for its pieces and touches.
#pragma once

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/model/merge_model.h"

#include <functional>
#include <optional>

namespace Testing::Merge {

using namespace Source;

// Vegetables of three levels, one garden spawner level (4 charges, 60 s), a box of one piece, a
// chest that opens in an hour for 36 gems, and a first-time table "Ftue".
inline Shared<MergeEconomy> SmallEconomy() {
    return FromJsonText<Shared<MergeEconomy>>(R"({
      "Constants": [{"id": "EnergyMax", "value": "100"}, {"id": "EnergyRefillRate", "value": "60"},
                    {"id": "EnergyPurchaseCosts", "value": "[5, 10, 20]"},
                    {"id": "EnergyPerAd", "value": "15"}, {"id": "BubbleAdsCount", "value": "3"},
                    {"id": "BubbleAdsResetTime", "value": "3600"}],
      "StartFieldJson": "[[{\"element_type\":2,\"spawner_type\":1,\"level\":1,\"index\":{\"x\":0,\"y\":0}},{\"element_type\":1,\"item_type\":2,\"level\":1,\"index\":{\"x\":0,\"y\":1}}],[{\"element_type\":1,\"item_type\":2,\"level\":1,\"index\":{\"x\":1,\"y\":0}},{\"element_type\":0,\"index\":{\"x\":1,\"y\":1}}],[{\"element_type\":1,\"item_type\":2,\"level\":2,\"index\":{\"x\":2,\"y\":0}},{\"element_type\":5,\"chest_type\":1,\"level\":1,\"index\":{\"x\":2,\"y\":1}}]]",
      "Items": [{"Type": 2, "Levels": [{"Level": 1, "LockedCost": 3}, {"Level": 2},
                                       {"Level": 3}]}],
      "Spawners": [{"Type": 1, "Levels": [{"Level": 1, "MaxCount": 4, "RefillRate": 60,
        "ResetCost": 7, "LockedCost": 9,
        "DropData": [{"Id": 1, "ElementType": 1, "ClarifyType": "Vegetables", "Level": 1,
                      "Chance": 1}]}]}],
      "Boxes": [{"Type": 1, "Levels": [{"Level": 1, "MaxCount": 1,
        "DropData": [{"Id": 2, "ElementType": 1, "ClarifyType": "Vegetables", "Level": 1,
                      "Chance": 1}]}]}],
      "Chests": [{"Type": 1, "Levels": [{"Level": 1, "MaxCount": 2, "OpenTime": 3600,
        "OpenCost": 36,
        "DropData": [{"Id": 3, "ElementType": 1, "ClarifyType": "Vegetables", "Level": 2,
                      "Chance": 1}]}]}],
      "FtueSpawns": [{"SpawnTableId": "Ftue", "DropData": [
        {"Id": 11, "ElementType": 1, "ClarifyType": "Vegetables", "Level": 3, "Chance": 1},
        {"Id": 12, "ElementType": 1, "ClarifyType": "Vegetables", "Level": 2, "Chance": 1},
        {"Id": 13, "ElementType": 3, "ClarifyType": "GardenBox", "Level": 1, "Chance": 1}]}],
      "DropEnergyData": [{"LocationId": "Location0", "Chance": 1},
                         {"LocationId": "Location1", "Chance": 2}]
    })");
}

template <class T = MergeElement>
Shared<T> Piece(MergeElementType type, const char* subType, int level,
                const Shared<MergeEconomy>& economy = nullptr, bool isNew = true) {
    const Shared<MergeElement> element =
        MergeFactory::CreateElement({.ElementType = type, .ClarifyType = subType, .Level = level});
    if (economy) element->InitEconomy(economy->GetElementEconomy(*element), isNew);
    return element.As<T>();
}

// A bubble on the board's cell, holding a carrot that gems or a video set free; the piece that it
// stands in for is gone.
inline Shared<MergeBubble> PutBubble(MergeModel& board, GridPosition cell) {
    const auto bubble = Make<MergeBubble>();
    bubble->Level = 1;
    bubble->Index = cell;
    bubble->SpawnData = {
        .ElementType = MergeElementType::Item, .ClarifyType = "Vegetables", .Level = 2};
    bubble->Cost = 4;
    bubble->MaxTime = 600;
    bubble->InitEconomy(nullptr, true);
    board.SetElement(cell, bubble);
    return bubble;
}

// A touch of the board's cell `pos`, as the board's input publishes it.
template <class E> void Touch(GridPosition pos) {
    E e;
    e.Position = pos;
    ViewEventBus::Publish(e);
}
// A drag of the piece at `from`, let go over the cell `to`.
inline void Drag(GridPosition from, GridPosition to) {
    Touch<EventMergeInputElementDragStart>(from);
    Touch<EventMergeInputElementDrag>(from);
    Touch<EventMergeInputDropOnCell>(to);
    Touch<EventMergeInputElementDragEnd>(from);
}
inline void Tap(GridPosition pos) { Touch<EventMergeInputElementClicked>(pos); }

// What the board holds that gems buy, each at its price: the energy refills of the purchase count,
// and every piece that the shop sells, wherever it lies on the board. Pieces of those kinds that
// did not come from the shop count too, so only a change of the worth means anything.
inline long long PurchasesWorth(const MergeModel& board, const MergeEconomy& economy) {
    long long worth = 0;
    const List<int> costs =
        MergeConstants::GetIntArray(economy, MergeConstants::Economy_EnergyPurchaseCosts)
            .value_or(List<int>());
    for (int k = 0; k < board.EnergyPurchaseCount && !costs.IsEmpty(); ++k)
        worth += costs[std::min(k, costs.Count() - 1)];
    List<std::pair<Shared<MergeElement>, int>> sold;
    const auto sell = [&](const Shared<MergeRewardArray>& reward, int price) {
        if (!reward) return;
        for (const auto& entry : reward->GetArray()) {
            if (const auto piece = entry.As<MergeRewardEntity_BaseElement>())
                sold.Add({piece->GetMergeElement(), price});
        }
    };
    for (const MergeShopItem& offer : economy.MergeShopEconomy)
        sell(offer.RewardArray, offer.Price);
    for (const MergeShopChestEconomy& offer : economy.MergeShopChestData)
        sell(offer.RewardArray, offer.Price);
    const auto add = [&](const Shared<MergeElement>& e) {
        if (!e) return;
        for (const auto& [piece, price] : sold) {
            if (piece->ElementType() == e->ElementType() &&
                piece->ClarifyType() == e->ClarifyType() && piece->Level == e->Level)
                worth += price;
        }
    };
    board.ForEachCell(add);
    for (const auto& e : board.RewardsQueue) add(e);
    for (const auto& item : board.MergeInventoryData) {
        if (item) add(item->MergeElement);
    }
    return worth;
}

// A piece of the board that the player pays gems to change, as it lies on the board unpaid, and
// whether the piece found on its cell now holds what the gems bought: nullopt where the cell holds
// neither the piece unpaid nor paid. A spawner unlocked clears its lock as an item unlocked does,
// in the spawner's payment beside the refill: no row of its own.
struct PieceSpend {
    const char* Kind;
    std::function<Shared<MergeElement>(const Shared<MergeEconomy>&)> Lay;
    std::function<std::optional<bool>(const Shared<MergeElement>&)> IsPaid;
};

template <class T>
inline std::optional<bool> PaidWhere(const Shared<MergeElement>& found,
                                     const std::function<bool(const T&)>& isPaid) {
    const auto piece = found.As<T>();
    if (!piece) return std::nullopt;
    return isPaid(*piece);
}

inline const PieceSpend PieceSpends[] = {
    {"chest opened early",
     [](const Shared<MergeEconomy>& economy) {
         return Piece(MergeElementType::Chest, "SmallChest", 1, economy);
     },
     [](const Shared<MergeElement>& found) {
         return PaidWhere<MergeChest>(found, [](const MergeChest& c) { return c.IsOpen; });
     }},
    {"spawner refilled",
     [](const Shared<MergeEconomy>& economy) {
         const auto spawner =
             Piece<MergeSpawner>(MergeElementType::Spawner, "GardenSpawner", 1, economy);
         spawner->CountLeft = 0;
         // Its refill begins now, so that a board played on does not find it refilled by itself.
         spawner->FirstUnixTime = MergeUtils::UnixNow();
         return spawner.As<MergeElement>();
     },
     [](const Shared<MergeElement>& found) {
         return PaidWhere<MergeSpawner>(
             found, [](const MergeSpawner& s) { return s.CountLeft == s.LevelData().MaxCount; });
     }},
    {"item unlocked",
     [](const Shared<MergeEconomy>& economy) {
         const auto item = Piece(MergeElementType::Item, "Beer", 2, economy);
         item->IsLocked = true;
         return item;
     },
     [](const Shared<MergeElement>& found) {
         return PaidWhere<MergeItem>(found, [](const MergeItem& i) {
             return !i.IsLocked && i.Type == MergeItemType::Beer && i.Level == 2;
         });
     }},
    {"bubble popped",
     [](const Shared<MergeEconomy>&) {
         const auto bubble = Make<MergeBubble>();
         bubble->Level = 1;
         bubble->SpawnData = {
             .ElementType = MergeElementType::Item, .ClarifyType = "Vegetables", .Level = 3};
         bubble->Cost = 6;
         // It stays for as long as the test plays.
         bubble->MaxTime = 30 * 24 * 3600;
         bubble->InitEconomy(nullptr, true);
         return bubble.As<MergeElement>();
     },
     [](const Shared<MergeElement>& found) -> std::optional<bool> {
         if (found.As<MergeBubble>()) return false;
         return PaidWhere<MergeItem>(found, [](const MergeItem& i) {
             return !i.IsLocked && i.Type == MergeItemType::Vegetables && i.Level == 3;
         });
     }},
};

} // namespace Testing::Merge
