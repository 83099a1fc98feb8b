// One event on its way to the analytics backend.
#pragma once

#include "core/prelude.h"

#include <variant>

namespace Source {

// A value of any enumeration, known by its name.
struct AnalyticsEnumValue {
    template <NamedEnum E> AnalyticsEnumValue(E value) : Name(NameOf(value)) {}
    bool operator==(const AnalyticsEnumValue&) const = default;

    std::string Name;
};

// The first alternative is a missing value, for which the whole event is refused.
using AnalyticsValue = std::variant<std::monostate, std::string, int, std::int64_t, float, double,
                                    bool, AnalyticsEnumValue>;
using AnalyticsParameters = Map<std::string, AnalyticsValue>;

struct AnalyticsEventData {
    std::string Title;
    AnalyticsParameters Data;
};

} // namespace Source
