// Records which levels of each chain of pieces the player has seen, and opens the window of a
// chain with its seen and unseen levels.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_economy.h"

namespace Source {

class MergeElement;
struct EventRequestShowMergeChainPopup;

class MergeChainService : public Service {
public:
    void Init() override;

    void InitService(Shared<MergeEconomy> economy);
    // Levels asked for by a new order count as seen.
    void RecordOrderTask(MergeItemType itemType, int level);

private:
    void Record(const MergeElement& element);
    void ShowChain(const EventRequestShowMergeChainPopup& e);

    Shared<MergeEconomy> _economy;
};

} // namespace Source
