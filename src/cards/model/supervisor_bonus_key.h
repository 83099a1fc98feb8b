// Where a supervisor's bonus counts: one kind of bonus, in one building of one location.
#pragma once

#include "cards/model/card_bonus_type.h"

namespace Source {

struct SupervisorBonusKey {
    std::string LocationId;
    std::string BuildingId;
    CardBonusType BonusType = CardBonusType::None;

    bool operator==(const SupervisorBonusKey&) const = default;
};

} // namespace Source

template <> struct std::hash<Source::SupervisorBonusKey> {
    std::size_t operator()(const Source::SupervisorBonusKey& key) const {
        const std::hash<std::string> text;
        return (text(key.LocationId) * 31 + text(key.BuildingId)) * 31 +
               static_cast<std::size_t>(key.BonusType);
    }
};
