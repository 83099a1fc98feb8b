/*
 * Maps the saved board to its keys and gives access to the grid, addressed as Field[x][y]. Writes
 * go through SetElement, also when a cell is cleared, and clearing puts in a fresh empty element,
 * not null. The queries for visible pieces and for the tutorial rest on ForEachCell, while the
 * search for a free cell walks the grid itself because it needs the coordinates.
 */
#include "merge/model/merge_model.h"

#include "engine/base/random.h"
#include "engine/data/codec.h"

namespace Source {

void MergeChainData::Describe(Fields& fields) {
    fields("element_type", ElementType);
    fields("clarify_type", ClarifyType);
    fields("levels", Levels);
}

void MergeExternalSpawnData::Describe(Fields& fields) {
    fields("index", Index);
    fields("economy_id", EconomyId);
    fields("opened", IsOpened);
    fields("last_unix_time", LastTime);
}

void MergePayment::Describe(Fields& fields) {
    fields("id", Id);
    fields("gems", Gems);
    fields("change", Change);
    fields("earn", IsEarn);
    fields("card_chests", CardChests);
}

void MergeInventoryItem::Describe(Fields& fields) {
    fields("ME", MergeElement);
    fields("I", InventorySlotIndex);
}

// Only sends the signal, with this item as its argument; taking the item out of the inventory list
// is left to the caller.
void MergeInventoryItem::Dispose() { OnDisposed(Pin(this)); }

// The quoted keys are what saved boards contain. A member can be renamed freely beside its key,
// but a changed key would no longer match older saves.
void MergeModel::Describe(Fields& fields) {
    fields("energy", Energy);
    fields("energy_purchases", EnergyPurchaseCount);
    fields("energy_unix_time", EnergyPurchaseTime);
    fields("last_unix_time", LastUnixTime);
    fields("unlocked", IsUnlocked);
    fields("opened", IsOpened);
    fields("field", Field);
    fields("orders", CompletedOrders);
    fields("ad_times_bubble", AdTimesBubble);
    fields("rewards", RewardsQueue);
    fields("chain_data", Chains);
    fields("spawn_data_ext", ExternalSpawnList);
    HARTHOLD_FIELDS(fields, MergeShopDataModel, MergeInventoryData);
    fields("payments", Payments);
    fields("held_taken", HeldPiecesTaken);
    fields("claims_mark", ClaimsMark);
    fields("earned_points", EarnedPoints);
    fields("given_card_chests", GivenCardChests);
}

void MergePiecesBought::Describe(Fields& fields) {
    fields("purchase", Purchase);
    fields("pieces", Pieces);
}

void MergeHeldPieces::Describe(Fields& fields) {
    fields("id", Id);
    fields("pieces", Pieces);
    fields("bought", Bought);
    fields("settled", Settled);
}

GridPosition MergeModel::GetFieldSize() const {
    // The first row's length stands for all rows: five rows of six cells give (5, 6). The test
    // keeps First from being called on a grid without rows.
    return {Field.Count(), Field.IsEmpty() ? 0 : Field.First().Count()};
}

Shared<MergeElement> MergeModel::TryGetElement(GridPosition index) const {
    // The x test must come first, as the y test already indexes that row.
    if (!Field.HasIndex(index.x) || !Field[index.x].HasIndex(index.y)) return nullptr;
    return Field[index.x][index.y];
}

void MergeModel::SetElement(GridPosition pos, Shared<MergeElement> element) {
    // Unlike TryGetElement, this checks no bounds, so the position must lie in the grid.
    Field[pos.x][pos.y] = std::move(element);
}

void MergeModel::ClearElementAt(GridPosition pos) {
    // A null cell would be passed over by the search for free cells, so a cleared cell needs a
    // real element of the empty kind.
    const auto empty = Make<MergeElement>();
    empty->Index = pos;
    SetElement(pos, empty);
}

bool MergeModel::TryGetRandomPositionForSpawn(GridPosition& position) const {
    List<GridPosition> free;
    for (int x = 0; x < Field.Count(); ++x) {
        for (int y = 0; y < Field[x].Count(); ++y) {
            const Shared<MergeElement>& element = Field[x][y];
            if (element && element->ElementType() == MergeElementType::Empty) free.Add({x, y});
        }
    }
    if (free.IsEmpty()) {
        // The caller's variable is overwritten on failure too, with a position outside the grid.
        position = {-1, -1};
        return false;
    }
    // With four free cells the index must run from 0 to 3, so the upper bound has to be exclusive.
    position = free[Random::Range(0, free.Count())];
    return true;
}

List<Shared<MergeElement>> MergeModel::GetAllVisibleElements() const {
    List<Shared<MergeElement>> visible;
    // No null test is needed in the visitor, since ForEachCell skips null cells.
    ForEachCell([&](const Shared<MergeElement>& element) {
        if (element->ElementType() != MergeElementType::Empty && !element->IsHidden)
            visible.Add(element);
    });
    return visible;
}

// A hidden piece doesn't count, even if it is locked for the tutorial.
bool MergeModel::IsTutorialActive() const {
    return GetAllVisibleElements().Any(
        [](const Shared<MergeElement>& element) { return element->IsTutorialLocked; });
}

void MergeModel::ForEachCell(const std::function<void(const Shared<MergeElement>&)>& visit) const {
    for (int x = 0; x < Field.Count(); ++x) {
        for (int y = 0; y < Field[x].Count(); ++y) {
            // The visitor gets a reference to the cell's own pointer, so it must not add or remove
            // rows or cells during the walk.
            if (Field[x][y]) visit(Field[x][y]);
        }
    }
}

} // namespace Source
