#include "services/model/ads_cap_data.h"

#include "engine/data/codec.h"

namespace Source {

void AdsCapData::Describe(Fields& fields) {
    fields("LastUpdateDate", LastUpdateDate);
    fields("AdsPlacementsSettings", AdsPlacementsSettings);
}

} // namespace Source
