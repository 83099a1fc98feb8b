/*
 * Describes the fields of a spawn point and of the component that lists them.
 */
#include "features/extra_coins/extra_coins_container.h"

namespace Source::Landmarks::Bonuses::ExtraCoins {

void ExtraCoinsPointData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Position, IsExterior);
}

void ExtraCoinsContainer::Describe(Fields& fields) { fields("PointData", PointData); }

} // namespace Source::Landmarks::Bonuses::ExtraCoins
