// The balance assets of live events: event locations, and special events that have no location.
#pragma once

#include "events/model/special_event_type.h"
#include "state/model/balance/location_economy.h"

namespace Source {

struct MilestoneRewardData {
    void Describe(Fields& fields);

    int Milestone = 0;
    int Requirement = 0;
    // The lowest prestige level that the row is meant for.
    int PrestigeLevel = 0;
    Shared<RewardArray> Reward = Make<RewardArray>();
};

class IMilestoneRewardEconomy {
public:
    virtual ~IMilestoneRewardEconomy() = default;
    virtual List<Shared<MilestoneRewardData>> GetMilestoneRewards(int prestigeLevel) const = 0;
};

struct PiggyBankEventCap {
    void Describe(Fields& fields);

    int PurchaseCount = 0;
    int MaxCap = 0;
};

struct ServCoefData {
    void Describe(Fields& fields);

    int Employees = 0;
    int BuildingProgress = 0;
    float FinalCoef = 0;
};

struct BeerCoefData {
    void Describe(Fields& fields);

    int LocationProgress = 0;
    float BeerCoef = 0;
};

// What a fishing location yields for each hour that the player is away.
struct FishingPostEventCalculationData {
    void Describe(Fields& fields);

    // The progress from which the row applies.
    float PlayerLocationProgress = 0;
    int EventProgressIncrementPerHour = 0;
    // Serves every rarity that has no value of its own.
    int FishCaughtBoot = 0;
    int FishCaughtRare = 0;
    int FishCaughtEpic = 0;
    int FishCaughtLegendary = 0;
};

// These three tables of the fishing event's sheets are in no asset.
struct FishingServCoefData {
    int Employees = 0;
    float ParkingProgressForServ = 0;
    float Coef = 0;
};

struct FishingVisitorCoefData {
    float ParkingProgress = 0;
    float Coef = 0;
};

struct FishingBreadCoefData {
    int Bakers = 0;
    int Bakery = 0;
    int Fishing1 = 0;
    float Fishing1Coef = 0;
    int Fishing2 = 0;
    float Fishing2Coef = 0;
    int Fishing3 = 0;
    float Fishing3Coef = 0;
};

// What every event location adds to a location.
class LocationEventEconomy : public LocationEconomy, public IMilestoneRewardEconomy {
public:
    void Describe(Fields& fields) override;

    const List<Shared<MilestoneRewardData>>& MilestoneRewards() const { return _milestoneRewards; }
    List<Shared<MilestoneRewardData>> GetMilestoneRewards(int prestigeLevel) const override;
    Shared<LocationBuilding> GetLocationBuilding(const std::string& buildingName) const override;
    void CacheUpgradeIds() override;
    int GetPiggyBankMaxCap(int purchaseCount) const override;

    List<Source::PiggyBankEventCap> PiggyBankEventCap;

protected:
    LocationEventEconomy() = default;
    // The buildings that only this event has, in the order in which they are searched.
    virtual BuildingEconomies EventBuildings() const = 0;

private:
    List<Shared<MilestoneRewardData>> _milestoneRewards;
};

class BreweryLocationEventEconomy : public LocationEventEconomy {
public:
    void Describe(Fields& fields) override;
    List<BuildingServiceType> GetServiceBuildingTypes() const override;

    List<Shared<ProductionBuildingEconomy>> Productions;
    List<Shared<StorageBuildingEconomy>> Storages;
    List<Source::ServCoefData> ServCoefData;
    List<Source::BeerCoefData> BeerCoefData;

private:
    BuildingEconomies EventBuildings() const override { return Joined(Productions, Storages); }
};

class ChocolateLocationEventEconomy : public BreweryLocationEventEconomy {};

class FishingLocationEventEconomy : public LocationEventEconomy {
public:
    void Describe(Fields& fields) override;
    List<BuildingServiceType> GetServiceBuildingTypes() const override;

    List<Shared<FishingBuildingEconomy>> Fishings;
    List<Shared<ProductionBuildingEconomy>> Productions;
    List<Shared<StorageBuildingEconomy>> Storages;
    List<FishingPostEventCalculationData> PostEventCalculationData;

private:
    BuildingEconomies EventBuildings() const override {
        return Joined(Fishings, Productions, Storages);
    }
};

class WizardryLocationEventEconomy : public LocationEventEconomy {
public:
    Shared<LocationBuilding> GetLocationBuilding(const std::string& buildingName) const override;

private:
    BuildingEconomies EventBuildings() const override { return {}; }
};

class SpecialEventEconomy : public EconomyFile, public IMilestoneRewardEconomy {
public:
    void Describe(Fields& fields) override;

    const List<Shared<MilestoneRewardData>>& MilestoneRewards() const { return _milestoneRewards; }
    // All of them, whatever the prestige level.
    List<Shared<MilestoneRewardData>> GetMilestoneRewards(int prestigeLevel) const override;
    std::optional<std::string> GetConstantValue(std::string_view key) const;

    Source::SpecialEventType SpecialEventType{};
    List<GameConstantEconomy> Constants;

private:
    List<Shared<MilestoneRewardData>> _milestoneRewards;
};

class TokenEventEconomy : public SpecialEventEconomy {
public:
    void Describe(Fields& fields) override;

    Source::TokenType TokenType{};
    // Each piece's weight in the draw among the pieces that are still locked.
    List<float> PieceWeight;
    // By the number of pieces unlocked so far.
    List<int> PiecePrices;
};

} // namespace Source
