/*
 * Lists the fields of a vehicle's balance record for the codec.
 */
#include "world/model/transport_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void TransportEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Name, SeatsCount, MovementSpeed);
}

} // namespace Source
