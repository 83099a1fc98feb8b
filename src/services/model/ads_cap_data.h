// The content of the ad caps' file: the placements that were used since the last reset.
#pragma once

#include "core/prelude.h"
#include "services/model/ads_placements_setting.h"

namespace Source {

struct AdsCapData {
    AdsCapData() = default;
    explicit AdsCapData(DateTime utcNow) : LastUpdateDate(utcNow) {}
    void Describe(Fields& fields);

    DateTime LastUpdateDate;
    List<Shared<AdsPlacementsSetting>> AdsPlacementsSettings;
};

} // namespace Source
