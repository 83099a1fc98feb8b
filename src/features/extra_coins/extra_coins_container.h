// The places of a location where buried chests of coins can turn up. A point's index in the list
// is its identity.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source::Landmarks::Bonuses::ExtraCoins {

struct ExtraCoinsPointData {
    void Describe(Fields& fields);

    Vec3 Position;
    bool IsExterior = true;
};

class ExtraCoinsContainer : public Component {
public:
    void Describe(Fields& fields) override;

    List<ExtraCoinsPointData> PointData;
};

} // namespace Source::Landmarks::Bonuses::ExtraCoins

namespace Source {
using Landmarks::Bonuses::ExtraCoins::ExtraCoinsContainer;
using Landmarks::Bonuses::ExtraCoins::ExtraCoinsPointData;
} // namespace Source
