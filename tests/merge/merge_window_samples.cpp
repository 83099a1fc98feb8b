#include "merge/model/merge_window_types.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "state/balance/economy_utils.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

// The board of the delivered merge event, as its first opening shows it.
const WindowSample MergeBoardSample(PopupType::MergeWindow, [] {
    Get::Service<MergeService>()->InitMergeService(
        EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    return MergeWindowArgs{.Data = Get::Service<MergeStorageService>()->Model(),
                           .InventorySlotsAmount = 4};
});

// The first orders of the delivered merge event.
const WindowSample MergeOrdersSample(PopupType::MergeOrdersWindow, [] {
    Get::Service<MergeService>()->InitMergeService(
        EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    return Get::Service<MergeOrderService>()->ActiveOrders();
});

} // namespace
} // namespace Testing
