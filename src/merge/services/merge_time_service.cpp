/*
 * Keeps a list of the board's timed pieces, rebuilt from the board at each event that changes its
 * pieces, and passes every real second on to them. The times of watched bubble videos live in the
 * board model, oldest first, and are checked against limits that stay 0 until `InitService`.
 */
#include "merge/services/merge_time_service.h"

#include "merge/model/merge_events.h"
#include "merge/services/merge_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"

namespace Source {

void MergeTimeService::Init() {
    if (const auto& clock = Get::Service<GameTimeService>())
        clock->OnRealTimeSecond.Add(this, &MergeTimeService::OnRealTimeSecond);
    Subscribe<EventMergeElementSpawned>([this] { CacheElements(); });
    Subscribe<EventMergeElementMerged>([this] { CacheElements(); });
    Subscribe<EventMergeElementRemoved>([this] { CacheElements(); });
    Subscribe<EventMergeElementRestored>([this] { CacheElements(); });
    // A new or reloaded board: the old board's pieces must not tick on.
    Subscribe<EventMergeProgressLoaded>([this] {
        if (_hasCached) CacheElements();
    });
}

void MergeTimeService::InitService(const MergeEconomy& economy) {
    BubbleAdsMaxCount =
        MergeConstants::GetInt(economy, MergeConstants::Economy_BubbleAdsCount).value_or(0);
    BubbleAdsResetTime =
        MergeConstants::GetInt(economy, MergeConstants::Economy_BubbleAdsResetTime).value_or(0);
}

void MergeTimeService::CacheElements() {
    _hasCached = true;
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    _elements =
        model ? model->GetAllElementsOfType<ITimeUpdatable>() : List<Shared<ITimeUpdatable>>();
}

// With a maximum of 3, a reset time of 600 and videos at 100, 300 and 500, a fourth is locked at
// 650, as 550 seconds have passed since the oldest, and free from 700 on.
bool MergeTimeService::IsAdsLockedForNewBubble() const {
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model || model->AdTimesBubble.Count() < BubbleAdsMaxCount) return false;
    // An empty list gets here only when the maximum is 0 or less, so no video is allowed.
    if (model->AdTimesBubble.IsEmpty()) return true;
    return DateTimeUtils::GetCurrentTime() - model->AdTimesBubble.First() < BubbleAdsResetTime;
}

void MergeTimeService::CacheTimeForAdWatchedBubble() {
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model) return;
    // New times go to the end, which keeps `First` the oldest, as the lock check needs.
    List<int>& times = model->AdTimesBubble;
    while (!times.IsEmpty() && times.Count() >= BubbleAdsMaxCount) times.RemoveAt(0);
    times.Add(DateTimeUtils::GetCurrentTime());
}

void MergeTimeService::OnRealTimeSecond() {
    // A piece that dries up during its tick is dropped from the cache by the rebuild it causes.
    const List<Shared<ITimeUpdatable>> elements = _elements;
    for (const Shared<ITimeUpdatable>& element : elements) element->Update(1);
}

} // namespace Source
