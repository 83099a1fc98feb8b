// The balance asset of one location: its buildings, guests, quests and constants.
#pragma once

#include "quests/model/quest_data.h"
#include "state/model/balance/economy_file.h"
#include "state/model/balance/location_records.h"
#include "world/model/landmark_economy_data.h"

namespace Source {

// Holds the tables of one location as lists of shared records and answers lookups over them. Each
// kind of building has a table of its own with its own row type, and the protected helpers flatten
// such tables into one list of the base type, so that a search or a pass over upgrade ids need not
// know the kinds. The virtual methods let a derived economy answer with other tables.
class LocationEconomy : public EconomyFile {
public:
    static constexpr const char* ParkingPercent = "ParkingPercent";

    void Describe(Fields& fields) override;

    List<std::string> BuildingIds() const;
    // Not const, unlike the id lists beside it, so it cannot be called through a const
    // LocationEconomy.
    List<std::string> BuildingUpgradeIds();
    List<std::string> InteractablePlacesIds() const;

    // Each lookup is empty when it misses.
    std::optional<std::string> GetLocationConstantValue(std::string_view key) const;
    Shared<InteractableObjectEconomy>
    GetInteractableEconomy(const std::string& interactableName) const;
    Shared<LandmarkEconomyData> GetLandmark() const;
    virtual Shared<LocationBuilding> GetLocationBuilding(const std::string& buildingName) const;

    virtual List<BuildingServiceType> GetServiceBuildingTypes() const;
    virtual void CacheUpgradeIds();
    virtual int GetPiggyBankMaxCap(int purchaseCount) const;

    // These two serve whoever authors the data; the running game calls neither.
    virtual void PostParsingValidation();
    virtual void EconomySanityCheck() const;

    // The number in "Location0".
    int LocationId = 0;
    List<OpenBuildingEconomy> OpenBuildingInfo;
    // The type needs its `Source::` prefix because the member takes the same name, which hides the
    // type inside this class.
    List<Source::PassiveCoefData> PassiveCoefData;
    List<Source::ActiveCoefData> ActiveCoefData;
    List<Shared<InteractableObjectEconomy>> InteractableObjects;
    List<Shared<InteractablePlaceEconomy>> InteractablePlaces;
    // A list in the data, although GetLandmark hands out a single record.
    List<Shared<LandmarkEconomyData>> Landmark;
    List<Shared<RoomBuildingEconomy>> Rooms;
    List<Shared<ServiceBuildingEconomy>> Services;
    List<Shared<ParkingBuildingEconomy>> Parking;
    List<Shared<EnergyBuildingEconomy>> Energy;
    List<Shared<QuestTaskData>> Quests;
    List<Shared<QuestBookData>> QuestBooks;
    List<Shared<Source::GuestSpawnData>> GuestSpawnData;
    List<GameConstantEconomy> LocationConstants;

protected:
    using BuildingEconomies = List<Shared<BaseBuildingEconomy>>;

    // Appends the tables in the order of the arguments, converting each handle to the base type.
    // With three rooms and two services, Joined(Rooms, Services) has five entries, rooms first.
    // The list is built anew on each call, but its entries point to the same records as the
    // tables.
    template <class... Tables> static BuildingEconomies Joined(const Tables&... tables) {
        BuildingEconomies all;
        (all.Std().insert(all.Std().end(), tables.Std().begin(), tables.Std().end()), ...);
        return all;
    }
    template <class T>
    static List<BuildingServiceType> ServiceTypesOf(const List<Shared<T>>& table) {
        // Reads through each handle without a test, so the table must hold no null entries.
        return WithoutRepeats(table.Select([](const Shared<T>& service) { return service->Type; }));
    }
    Shared<LocationBuilding> FindBuilding(const std::string& buildingName,
                                          const BuildingEconomies& candidates) const;
    void AddUpgradeIds(const BuildingEconomies& buildings);

private:
    void CheckQuestBook(const QuestBookData& book) const;
    void CheckQuest(const QuestTaskData& quest) const;

    List<std::string> _buildingUpgradeIds;
};

} // namespace Source
