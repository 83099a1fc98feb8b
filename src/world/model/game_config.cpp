/*
 * Hands the fields of the cross-promotion record to the codec.
 */
#include "world/model/game_config.h"

#include "engine/data/codec.h"

namespace Source {

void CrossPromoData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, IsActive, CrossPromoId, AndroidLink, IOSLink);
}

} // namespace Source
