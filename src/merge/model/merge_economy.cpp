/*
 * Looks things up in the merge event's balance data: the level table of a piece, the energy record
 * of a location, the dearest purchase and the named constants. The Describe methods list the
 * fields for the codec. GetElementEconomy picks the record by the piece's class and sub-type and
 * hands out a deep copy, with first-time drops added for pieces that give others. The constants
 * are kept as text and parsed on each call, and a missing or malformed one comes back unset.
 */
#include "merge/model/merge_economy.h"

#include "engine/data/codec.h"
#include "merge/model/merge_element.h"

namespace Source {
namespace {

// Searches in list order, so the first of two records with the same type wins. The records must
// not be empty, as they are read without a check.
template <class Record, class Type>
Shared<Record> FirstOfType(const List<Shared<Record>>& records, Type type) {
    return records.FirstOrDefault(
        [&](const Shared<Record>& record) { return record->Type == type; });
}

template <class Record> Shared<MergeElementLevelsEconomy> CopyOf(const Shared<Record>& record) {
    return record ? Make<Record>(DeepCopy(*record)) : nullptr;
}

// The shared record's level gets the first-time drops before the copy is taken, so that the
// copy carries them.
template <class Record, class Element>
Shared<MergeElementLevelsEconomy>
DroppingCopy(const List<Shared<Record>>& records, const Element& element,
             const std::optional<List<MergeDropData>>& ftueDrops) {
    const Shared<Record> record = FirstOfType(records, element.Type);
    if (!record) return nullptr;
    const auto* level = record->Levels.Find(
        [&](const auto& candidate) { return candidate->Level == element.Level; });
    // Written on every call, even when unset or empty, so that the drops set for one piece don't
    // reach the next piece of the same type and level. If the table lacks the level, nothing is
    // written and the copy is taken as the record stands.
    if (level) (*level)->FtueDropData = ftueDrops;
    return CopyOf(record);
}

} // namespace

void MergeElementEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Level, Name, Description, NameLocKey, DescrLocKey, SellPrice);
}

void MergeItemEconomyLevel::Describe(Fields& fields) {
    // Describe is not virtual in the level records, so this one hides the base's version. Without
    // this call Level, the texts and SellPrice would be left out.
    MergeElementEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, BubbleChance, BubbleCost, LockedCost);
}

void MergeIncomeBoosterEconomyLevel::Describe(Fields& fields) {
    MergeElementEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, BubbleChance, BubbleCost);
}

void MergeDroppingEconomyLevel::Describe(Fields& fields) {
    MergeElementEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, MaxCount, DropData, FtueDropData);
}

void MergeSpawnerEconomyLevel::Describe(Fields& fields) {
    // Chains through the dropping record to the common one, so the fields of all three are
    // described.
    MergeDroppingEconomyLevel::Describe(fields);
    HARTHOLD_FIELDS(fields, RefillRate, ResetCost, LockedCost);
}

void MergeChestEconomyLevel::Describe(Fields& fields) {
    MergeDroppingEconomyLevel::Describe(fields);
    HARTHOLD_FIELDS(fields, OpenTime, OpenCost);
}

void MergeFtueSpawnEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SpawnTableId, DropData);
}

void MergeOrderTaskEconomy::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, ItemType, Level); }

void MergeOrderEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, OrderId, GuestName, GuestIcon, EventPoints, Tasks, RewardArray);
}

void ShopItemTierData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, shopItemTier, ItemAmount);
}

void MergeShopItem::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MergeElementType, ShopItemTier, ItemType, Level, Chance, BuyCount,
                    Price, RewardArray);
}

void MergeShopChestEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MergeChestType, Price, RewardArray);
}

void MergeEnergyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, Chance, RewardArray);
}

void MergeEconomy::Describe(Fields& fields) {
    SpecialEventEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, StartFieldJson, Items, Spawners, Boxes, Chests, IncomeBoosters, Orders,
                    FtueSpawns, ExternalSpawn, DropEnergyData, ShopItemTierData, MergeShopEconomy,
                    MergeShopChestData);
}

Shared<MergeElementLevelsEconomy>
MergeEconomy::GetElementEconomy(const MergeElement& element) const {
    if (const auto* item = dynamic_cast<const MergeItem*>(&element))
        return CopyOf(FirstOfType(Items, item->Type));
    if (const auto* booster = dynamic_cast<const MergeIncomeBooster*>(&element))
        return CopyOf(FirstOfType(IncomeBoosters, booster->Type));

    // Three outcomes: an empty list when the piece names no table, a copy of the table when its id
    // is found, and unset when the id matches none.
    std::optional<List<MergeDropData>> ftueDrops = List<MergeDropData>();
    if (const auto* spawning = dynamic_cast<const IMergeSpawner*>(&element)) {
        const std::optional<std::string> id = spawning->FtueSpawnerId();
        // An id of spaces alone counts as no id.
        if (id && !Trim(*id).empty()) {
            const MergeFtueSpawnEconomy* table = FtueSpawns.Find(
                [&](const MergeFtueSpawnEconomy& entry) { return entry.SpawnTableId == *id; });
            ftueDrops = table ? std::optional(DeepCopy(table->DropData)) : std::nullopt;
        }
    }
    if (const auto* spawner = dynamic_cast<const MergeSpawner*>(&element))
        return DroppingCopy(Spawners, *spawner, ftueDrops);
    if (const auto* box = dynamic_cast<const MergeBox*>(&element))
        return DroppingCopy(Boxes, *box, ftueDrops);
    if (const auto* chest = dynamic_cast<const MergeChest*>(&element))
        return DroppingCopy(Chests, *chest, ftueDrops);
    return nullptr;
}

const MergeEnergyData* MergeEconomy::GetEnergyData(const std::string& id) const {
    if (DropEnergyData.IsEmpty()) return nullptr;
    const MergeEnergyData* found =
        DropEnergyData.Find([&](const MergeEnergyData& entry) { return entry.LocationId == id; });
    // With records for A and B, asking for C gives B. The pointer leads into DropEnergyData, so it
    // holds only until that list changes.
    return found ? found : &DropEnergyData.Last();
}

int MergeEconomy::MostPurchaseCost() const {
    // Starts at 0 and only grows, so missing constants and empty lists add nothing. With energy at
    // 10 and 20, a shop refresh at 5 and one item unlock at 80, the result is 80.
    int most = 0;
    const auto take = [&](int gems) { most = std::max(most, gems); };
    for (const int gems :
         MergeConstants::GetIntArray(*this, MergeConstants::Economy_EnergyPurchaseCosts)
             .value_or(List<int>()))
        take(gems);
    take(MergeConstants::GetInt(*this, MergeConstants::Merge_ShopRefreshCost).value_or(0));
    for (const MergeShopItem& offer : MergeShopEconomy) take(offer.Price);
    for (const MergeShopChestEconomy& offer : MergeShopChestData) take(offer.Price);
    // Skips empty kinds and levels. Boxes are not passed in, because their level records have no
    // field for a cost in gems.
    const auto levels = [](const auto& kinds, const auto& each) {
        for (const auto& kind : kinds) {
            if (!kind) continue;
            for (const auto& level : kind->Levels) {
                if (level) each(*level);
            }
        }
    };
    levels(Items, [&](const MergeItemEconomyLevel& level) {
        take(level.LockedCost);
        take(level.BubbleCost);
    });
    levels(IncomeBoosters,
           [&](const MergeIncomeBoosterEconomyLevel& level) { take(level.BubbleCost); });
    levels(Spawners, [&](const MergeSpawnerEconomyLevel& level) {
        take(level.LockedCost);
        take(level.ResetCost);
    });
    levels(Chests, [&](const MergeChestEconomyLevel& level) { take(level.OpenCost); });
    return most;
}

std::optional<int> MergeConstants::GetInt(const SpecialEventEconomy& economy,
                                          std::string_view key) {
    const std::optional<std::string> text = economy.GetConstantValue(key);
    // Unset both for a missing key and for text that is no number, so the caller chooses the
    // fallback, as the inventory does with value_or.
    return text ? ParseInt(*text) : std::nullopt;
}

std::optional<float> MergeConstants::GetFloat(const SpecialEventEconomy& economy,
                                              std::string_view key) {
    const std::optional<std::string> text = economy.GetConstantValue(key);
    return text ? ParseFloat(*text) : std::nullopt;
}

std::optional<List<int>> MergeConstants::GetIntArray(const SpecialEventEconomy& economy,
                                                     std::string_view key) {
    const std::optional<std::string> text = economy.GetConstantValue(key);
    if (!text) return std::nullopt;
    try {
        // An error while reading drops the whole list, so a caller never gets a part of it: [10,
        // 20] gives both numbers, and a failure gives none.
        return FromJsonText<List<int>>(*text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace Source
