// Puts a piece that is not on the board (a granted reward, a stored piece) onto a random empty
// cell of the bound board.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class MergeElement;

// The first piece of the rewards queue changed, or the queue emptied. Service bus.
struct EventMergeRewardsQueueChanged : EventBase {
    // Empty when the queue is empty.
    Shared<MergeElement> FirstElement;
    int Count = 0;
};

namespace MergeBoardPlacement {

// False, with nothing changed, when no board is bound or no cell is empty. Otherwise the piece
// takes the cell as a newly made piece with its own copy of its balance record, is announced with
// `EventMergeElementSpawned` (no energy spent) and the board is saved.
// TODO(merge): go through `MergeService::TrySpawnElement`, so that the field view flies the piece
// in from the rewards-queue button and the window clears its selection.
bool TrySpawnElement(const Shared<MergeElement>& element);

} // namespace MergeBoardPlacement
} // namespace Source
