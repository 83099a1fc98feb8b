// What the board window is shown with, and the looks of its panel about the selected piece.
#pragma once

#include "merge/model/merge_model.h"

namespace Source {

class EventGoalStateViewOrigin;
class MergeOrder;
using MergeOrderList = List<Shared<MergeOrder>>;

ENGINE_ENUM(MergeWindowInfoPanelState, Empty, Selected, Undo);

struct MergeWindowArgs {
    Shared<MergeModel> Data;
    Shared<EventGoalStateViewOrigin> MilestoneOrigin;
    // Unlocked slots of the merge inventory.
    int InventorySlotsAmount = 0;
};

} // namespace Source
