/*
 * Maps the cap file's date and placement list to serialized fields.
 */
#include "services/model/ads_cap_data.h"

#include "engine/data/codec.h"

namespace Source {

void AdsCapData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LastUpdateDate, AdsPlacementsSettings);
}

} // namespace Source
