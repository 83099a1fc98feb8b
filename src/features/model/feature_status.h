// A table of the features' statuses.
#pragma once

#include "features/model/feature_type.h"

namespace Source::FeatureChecker {

struct FeatureStatusItem {
    FeatureType Type = FeatureType::Default;
    FeatureStatusType Status = FeatureStatusType::Locked;
};

struct FeatureStatus {
    // A feature that is not listed is unlocked.
    FeatureStatusType GetStatusType(FeatureType type) const {
        const auto* item = Items.Find([type](const auto& other) { return other.Type == type; });
        return item ? item->Status : FeatureStatusType::Unlocked;
    }

    List<FeatureStatusItem> Items;
};

} // namespace Source::FeatureChecker
