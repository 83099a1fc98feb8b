// Shows rewarded videos, within each placement's daily cap.
#pragma once

#include "core/services/service.h"
#include "services/model/ads_placements_setting.h"

namespace Source {

// TODO(services): the videos and their caps. Until then no placement has a video left.
class AdsService : public Service {
public:
    // `cap` is the number of videos that are left today.
    bool IsRewardedPlacementCapped(const std::string& /*placement*/, int& cap) const {
        cap = 0;
        return true;
    }
    // Shows a video for the placement. `rewardCallback` runs when the video has paid, and
    // `failVideoCallback` when none can be shown; any of them may be empty.
    void StartRewardedVideo(const Shared<AdsPlacementsSetting>& /*placement*/,
                            const Action<>& /*rewardCallback*/,
                            const Action<>& /*closeVideoCallback*/,
                            const Action<>& failVideoCallback) const {
        if (failVideoCallback) failVideoCallback();
    }
};

} // namespace Source
