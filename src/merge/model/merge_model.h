// The whole saved state of the merge board: the grid, the energy counters, completed orders, the
// pieces waiting for a free cell, the discovered levels of each chain, the shop's offers and the
// merge inventory.
//
// Every cell holds an element, an empty cell a plain `MergeElement`, and the element in cell
// (x, y) has that `Index`. Queued and stored pieces are not on the grid.
#pragma once

#include "merge/model/merge_element.h"
#include "merge/model/merge_reward_entity.h"
#include "merge/model/merge_shop_item_model.h"

namespace Source {

// The levels of one chain (kind and sub-type) that the player has had on the board, in the order
// first seen.
struct MergeChainData {
    void Describe(Fields& fields);

    Source::MergeElementType ElementType{};
    std::optional<std::string> ClarifyType;
    List<int> Levels;
};

// A spawner placed in a location.
struct MergeExternalSpawnData {
    void Describe(Fields& fields);

    int Index = 0;
    int EconomyId = 0;
    bool IsOpened = false;
    // Unix seconds.
    int LastTime = 0;
};

// A piece kept in the merge inventory, off the board.
struct MergeInventoryItem : Object {
    void Describe(Fields& fields);
    // Tells the item's view that the item left the inventory.
    void Dispose();

    Shared<Source::MergeElement> MergeElement;
    // The slot the player last put it in.
    int InventorySlotIndex = 0;
    Signal<Shared<MergeInventoryItem>> OnDisposed;
};

// Gems paid for something on the board, or given by it (an order's reward), kept with the board
// until the player's progress is known to hold the payment too.
struct MergePayment {
    void Describe(Fields& fields);

    // Counts up across boards; the progress keeps the last one it holds.
    int Id = 0;
    int Gems = 0;
    // The gems ledger's id of the charge, when the board was written before the gems were taken;
    // absent in records of older files, whose charge the ledger had written first.
    std::optional<std::string> Change;
    // The board gave the gems: the change adds them.
    bool IsEarn = false;
    // What the purchase gives to the player's progress rather than to the board: given with the
    // charge, so that the progress never holds it unpaid, and a kill after the board's write gives
    // it at the next start, with the charge, once.
    List<Shared<MergeRewardEntity_CardsChest>> CardChests;
};

using MergeGrid = List<List<Shared<MergeElement>>>;

class MergeModel {
public:
    // The board's window has room for this many cells, and for at most `MostCellsAlong` along
    // either side: a grid of any other size cannot be shown.
    static constexpr int MostCells = 30;
    static constexpr int MostCellsAlong = 6;

    void Describe(Fields& fields);

    // (length of the first dimension, length of the second).
    GridPosition GetFieldSize() const;
    // Empty outside the grid.
    Shared<MergeElement> TryGetElement(GridPosition index) const;
    // Leaves the element's `Index` alone.
    void SetElement(GridPosition pos, Shared<MergeElement> element);
    // An empty cell with that index.
    void ClearElementAt(GridPosition pos);
    // A random empty cell; (-1, -1) and false when there is none.
    bool TryGetRandomPositionForSpawn(GridPosition& position) const;
    // Row by row: every piece that is neither an empty cell nor hidden.
    List<Shared<MergeElement>> GetAllVisibleElements() const;
    // Row by row, hidden ones included.
    template <class T> List<Shared<T>> GetAllElementsOfType() const {
        List<Shared<T>> found;
        ForEachCell([&](const Shared<MergeElement>& element) {
            if (const auto typed = element.template As<T>()) found.Add(typed);
        });
        return found;
    }
    bool IsTutorialActive() const;
    // Row by row: x from 0 up, and for each x, y from 0 up. Empty cells of a broken grid are
    // skipped.
    void ForEachCell(const std::function<void(const Shared<MergeElement>&)>& visit) const;

    int Energy = 0;
    int EnergyPurchaseCount = 0;
    // Unix seconds of the last energy purchase.
    int EnergyPurchaseTime = 0;
    // Unix seconds when the board was last brought up to date; 0 for a board that never ran.
    int LastUnixTime = 0;
    bool IsUnlocked = false;
    bool IsOpened = false;
    MergeGrid Field;
    List<int> CompletedOrders;
    // The event points that this board's orders and merges earned, written with what earned them
    // (see `TLEModel::BoardPoints`).
    int EarnedPoints = 0;
    // The card chests that the board gave for nothing (an order's), oldest first, written with what
    // gave them (see `MergeStorageService::GiveFromBoard`).
    List<Shared<MergeRewardEntity_CardsChest>> GivenCardChests;
    // The mark of this board, made with it: the gems of its orders take their ids from it and from
    // how many orders it had completed before, so that an order completed again from a board's file
    // put back (a backup restored) pays once. Older files have none until they are read.
    std::string ClaimsMark;
    // Unix seconds of the latest ads that popped bubbles, oldest first.
    List<int> AdTimesBubble;
    // Granted pieces that wait for a free cell; the first is placed next.
    List<Shared<MergeElement>> RewardsQueue;
    List<MergeChainData> Chains;
    // By location id.
    Map<std::string, List<MergeExternalSpawnData>> ExternalSpawnList;
    List<Source::MergeShopItemModel> MergeShopDataModel;
    List<Shared<Source::MergeInventoryItem>> MergeInventoryData;
    List<MergePayment> Payments;
    // The last file of held pieces that joined this board's queue: "<its id>:<how many>", so that
    // a file left behind by an end between the board's write and its removal joins only once.
    std::optional<std::string> HeldPiecesTaken;
};

// Pieces bought for gems, held from the purchase on: the player's once its record is on disk and
// charged, and gone if it is void.
struct MergePiecesBought {
    void Describe(Fields& fields);

    std::string Purchase;
    List<Shared<MergeElement>> Pieces;
};

// Pieces granted while no board is bound, kept in a file of their own until one is. `Id` is new
// with each file; files of older versions have none.
struct MergeHeldPieces {
    void Describe(Fields& fields);

    std::string Id;
    List<Shared<MergeElement>> Pieces;
    // Pieces of purchases for gems, written before the progress that held the purchase, as the
    // previous version wrote them; files of older versions have none. A purchase's record owes
    // its pieces now, and they are written here only where it cannot.
    List<MergePiecesBought> Bought;
    // The purchases for gems whose pieces, owed by the purchase's record, joined the pieces here
    // or the board: kept while the progress may still hold the record, so that a charge told
    // again after a kill gives none of them twice. Files of older versions have none.
    List<std::string> Settled;
};

} // namespace Source
