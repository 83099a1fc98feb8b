#include "world/model/transport_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void TransportEconomyData::Describe(Fields& fields) {
    fields("Name", Name);
    fields("SeatsCount", SeatsCount);
    fields("MovementSpeed", MovementSpeed);
}

} // namespace Source
