#include "state/model/save/location_model.h"

#include "engine/data/codec.h"

namespace Source {

void BuildingModel::Describe(Fields& fields) {
    fields("Upgrades", Upgrades);
    fields("IsDirty", IsDirty);
}

void LocationModel::Describe(Fields& fields) {
    fields("Id", Id);
    fields("SoftCurrency", SoftCurrency);
    fields("LastUnixTime", LastUnixTime);
    fields("Buildings", Buildings);
    fields("RoomsOccupation", RoomsOccupation);
    fields("Employees", Employees);
    fields("IsPurchased", IsPurchased);
    fields("Stars", Stars);
    fields("LandmarkModel", LandmarkModel);
    fields("TimeLimitedData", TimeLimitedData);
    fields("LocationType", LocationType);
    fields("QuestBookModel", QuestBookModel);
    fields("RoomChests", RoomChestsUnixTime);
    fields("PermanentItems", PermanentItems);
    fields("RoomsOccupationCount", RoomsOccupationCount);
}

} // namespace Source
