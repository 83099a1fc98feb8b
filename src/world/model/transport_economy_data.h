// The balance record of one type of vehicle.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(TransportState, Idle, Moving);

struct TransportEconomyData {
    // Also names the view's template.
    std::string Name;
    int SeatsCount = 1;
    float MovementSpeed = 3;

    void Describe(Fields& fields);
};

} // namespace Source
