/*
 * Puts a ready-made piece on a random cell of the board, announces it and asks for a save. On
 * false, nothing was placed, announced or saved, so the caller still has the piece to give.
 */
#include "merge/rewards/merge_board_placement.h"

#include "core/events/buses.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"

namespace Source::MergeBoardPlacement {

bool TrySpawnElement(const Shared<MergeElement>& element) {
    const auto& hub = Get::Service<MergeService>();
    const Shared<MergeModel>& model = hub->Model();
    const Shared<MergeEconomy>& economy = hub->Economy();
    if (!element || !model || !economy) return false;

    GridPosition cell;
    if (!model->TryGetRandomPositionForSpawn(cell)) return false;
    // Index and balance data are set before the board holds the piece and subscribers hear of it.
    element->Index = cell;
    element->InitEconomy(economy->GetElementEconomy(*element), true);
    model->SetElement(cell, element);

    ServiceEventBus::Publish(EventMergeElementSpawned{.Element = element, .IsEnergySpent = false});
    Get::Service<MergeStorageService>()->Save();
    return true;
}

} // namespace Source::MergeBoardPlacement
