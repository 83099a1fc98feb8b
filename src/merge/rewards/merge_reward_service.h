// Pays the merge board's reward bundles: gems and card chests go to the player's inventory, energy
// to the board's energy, and every piece joins the rewards queue, from which the player puts them
// on the board one at a time. Also turns a claimed income booster into an hour of income.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_model.h"
#include "merge/model/merge_reward_entity.h"

namespace Source {

class MergeElement;
class MergeIncomeBooster;
struct EventGemPurchaseSettled;

class MergeRewardService : public Service {
public:
    // Pieces granted while no board is bound wait here until one is.
    static constexpr const char* HeldFileName = "mergeHeldRewards.json";

    void Init() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // `source` is one of "MergeOrder", "MergeShopItemPurchase", "MergeChestPurchase",
    // "MergeCrate". Pieces granted before a board is bound are held, on disk too, and join its
    // queue once it is. Pieces that a purchase for gems gives are owed by its record in the
    // progress, whether a board is bound or not: they join the held ones, or the bound board's
    // queue, once the purchase is charged, and the charge waits until the held file that holds
    // them is written. (Files of an earlier version held them here under the purchase, until it
    // was charged or void, or the progress turned out never to hold it.)
    void ApplyReward(const MergeRewardArray& rewardArray, const std::string& source);
    void AddIncomeBoosterToInventory(const MergeIncomeBooster& booster);
    // Tells the board window what the queue offers next.
    void UpdateRewardsQueue();
    // Places the first queued piece on a free cell; false when the queue is empty or the board
    // is full.
    bool TryClaimQueueReward();

    const List<Shared<MergeElement>>& HeldElements() const { return _held; }

private:
    void QueueElement(const MergeRewardEntity_BaseElement& entry);
    void AddToQueue(const Shared<MergeElement>& element);
    void OnBoardLoaded();
    std::string HeldFilePath() const;
    void ReadHeld();
    void OnGemPurchaseSettled(const EventGemPurchaseSettled& e);
    void DropPiecesOfPurchasesNeverHeld();
    void DropSettledOfPurchasesGone();
    // The charge of the purchase waits until the file that notes it settled is written.
    void WaitForSettledWrite(const std::string& purchase);
    void MarkHeldFound();
    void WriteHeld();
    void WriteHeldAgainIfRefused();

    List<Shared<MergeElement>> _held;
    List<MergePiecesBought> _bought;
    List<std::string> _settled;
    // Purchases settled since the file's last write: their charges wait for the next.
    List<std::string> _settledOffDisk;
    // The purchase whose pieces its record owes now, and how many it owes.
    std::string _owingPurchase;
    int _piecesOwed = 0;
    // The id of the file that holds them.
    std::string _heldId;
    bool _isHeldRead = false;
    // The last write of the held pieces failed: what it held lives in this run alone until a
    // write succeeds.
    bool _isHeldRefused = false;
    bool _hasToldCannotHold = false;
};

} // namespace Source
