// Shows rewarded videos, within each placement's daily cap.
#pragma once

#include "core/services/service.h"

namespace Source {

// TODO(services): the videos and their caps. Until then no placement has a video left.
class AdsService : public Service {
public:
    // `cap` is the number of videos that are left today.
    bool IsRewardedPlacementCapped(const std::string& /*placement*/, int& cap) const {
        cap = 0;
        return true;
    }
};

} // namespace Source
