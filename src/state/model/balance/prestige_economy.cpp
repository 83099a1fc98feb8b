/*
 * Describes the prestige table and turns a rank into the number of stars that it asks for.
 */
#include "state/model/balance/prestige_economy.h"

#include "engine/data/codec.h"
#include "state/model/save/location_model.h"

namespace Source {

void PrestigeData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RequireStars, PrestigeLevel, Reward, Actions);
}

void PrestigeEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("PrestigeData", PrestigeData);
}

const Shared<PrestigeData>& PrestigeEconomy::GetPrestigeData(int level) const {
    return FirstOrLast(PrestigeData, [&](const auto& row) { return row->PrestigeLevel == level; });
}

int PrestigeEconomy::GetRequireStars(int level, int regularLocationCount) const {
    constexpr int everyStar = -1;
    const int stars = GetPrestigeData(level)->RequireStars;
    // A row of 30 gives 30 whatever the locations; a row of -1 with four locations gives four
    // times MaxStars, so its demand grows with each location added.
    return stars == everyStar ? regularLocationCount * LocationModel::MaxStars : stars;
}

} // namespace Source
