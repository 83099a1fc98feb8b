// Ticks every timed piece of the board once per real second, and limits how often a video may
// free a bubble: at most `BubbleAdsMaxCount` within any `BubbleAdsResetTime` seconds.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_economy.h"

namespace Source {

class ITimeUpdatable;

class MergeTimeService : public Service {
public:
    void Init() override;

    void InitService(const MergeEconomy& economy);
    void InitMergeFeature() { CacheElements(); }
    // The board's timed pieces, row by row.
    void CacheElements();
    int CachedCount() const { return _elements.Count(); }

    bool IsAdsLockedForNewBubble() const;
    // Records now, dropping the oldest time once the window is full.
    void CacheTimeForAdWatchedBubble();

    int BubbleAdsMaxCount = 0;
    // Seconds.
    int BubbleAdsResetTime = 0;

private:
    void OnRealTimeSecond();

    List<Shared<ITimeUpdatable>> _elements;
    bool _hasCached = false;
};

} // namespace Source
