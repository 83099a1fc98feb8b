// Lets the scripted tutorial freeze the whole board and then free exactly the pieces a step
// points at.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_spawn_data.h"

namespace Source {

class MergeElement;

class MergeTutorialService : public Service {
public:
    // Every cell, empty ones included.
    void SetElementsLocked(bool isLocked);
    // The visible pieces of that kind and level (any sub-type for a blank one), unlocked ones
    // first, in board order; each of them is freed.
    List<Shared<MergeElement>> GetElementsForTutorial(const MergeSpawnData& data);
};

} // namespace Source
