#include "world/model/game_config.h"

#include "engine/data/codec.h"

namespace Source {

void CrossPromoData::Describe(Fields& fields) {
    fields("IsActive", IsActive);
    fields("CrossPromoId", CrossPromoId);
    fields("AndroidLink", AndroidLink);
    fields("IOSLink", IOSLink);
}

} // namespace Source
