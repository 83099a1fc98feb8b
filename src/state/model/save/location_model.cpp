/*
 * Names what is stored of a location and, through its maps of buildings, of each building's
 * upgrade levels.
 */
#include "state/model/save/location_model.h"

#include "engine/data/codec.h"

namespace Source {

void BuildingModel::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Upgrades, IsDirty); }

void LocationModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, SoftCurrency, LastUnixTime, Buildings, RoomsOccupation, Employees,
                    IsPurchased, Stars, LandmarkModel, TimeLimitedData, LocationType,
                    QuestBookModel);
    // Stands between the two lists because its key differs from the member's name and its place in
    // the order counts.
    fields("RoomChests", RoomChestsUnixTime);
    HARTHOLD_FIELDS(fields, PermanentItems, RoomsOccupationCount);
}

} // namespace Source
