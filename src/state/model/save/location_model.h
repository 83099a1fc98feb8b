// What the save keeps of one location and its buildings.
#pragma once

#include "events/model/event_save_records.h"
#include "features/model/feature_save_records.h"
#include "quests/model/quest_save_records.h"
#include "world/model/location_type.h"

namespace Source {

struct BuildingModel {
    void Describe(Fields& fields);

    // The level, by upgrade id.
    Map<std::string, int> Upgrades;
    bool IsDirty = false;
};

struct LocationModel {
    static constexpr int MaxStars = 5;

    void Describe(Fields& fields);

    std::optional<std::string> Id;
    float SoftCurrency = 0;
    // The last second spent here; 0 for a location that was never opened.
    std::int64_t LastUnixTime = 0;
    Map<std::string, Shared<BuildingModel>> Buildings;
    // Only carried along for older saves.
    Map<std::string, bool> RoomsOccupation;
    Map<std::string, int> Employees;
    bool IsPurchased = false;
    int Stars = 0;
    // Only carried along for older saves: landmarks live in the root's `LandmarkModels`.
    Shared<Source::LandmarkModel> LandmarkModel = Make<Source::LandmarkModel>();
    Shared<TimeLimitedLocationData> TimeLimitedData = Make<TimeLimitedLocationData>();
    Source::LocationType LocationType{};
    Shared<QuestBookProtoMember> QuestBookModel = Make<QuestBookProtoMember>();
    Map<std::string, std::int64_t> RoomChestsUnixTime;
    // Upgrade levels that survive a reset of the locations, by building id.
    Map<std::string, Shared<BuildingModel>> PermanentItems;
    Map<std::string, int> RoomsOccupationCount;
};

} // namespace Source
