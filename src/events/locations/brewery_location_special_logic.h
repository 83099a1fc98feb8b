// The brewery and the chocolate kitchen: their milestones count the units of their product sold
// over the running event.
#pragma once

#include "events/locations/location_special_logic.h"
#include "state/model/currency_type.h"

namespace Data {
class InstallationDataStorageService;
}

namespace Source {

class ProgressStorageService;

// What the two kinds share: the goal is the product sold, the steps are the milestones.
class SalesLocationSpecialLogic : public LocationSpecialLogic {
public:
    float GetProgressValue() override;
    bool CheckStartPreCondition() override { return true; }
    int GetMaxStep(const EventGoalStateViewOrigin& origin) override;
    int GetStartStep() override { return 0; }
    int GetStep(const LocationEventGoalStateViewOrigin& origin) override;
    std::optional<std::string> GetEventName() override { return {}; }

protected:
    SalesLocationSpecialLogic(LocationType kind, ResourceType product)
        : _kind(kind), _product(product) {}

    void OnInit() override;
    void OnSubscribe(const EventLocationLoaded& /*e*/) override {}

    Handle<ProgressStorageService> _progressStorageService;

private:
    LocationType _kind;
    ResourceType _product;
};

class BreweryLocationSpecialLogic : public SalesLocationSpecialLogic {
public:
    BreweryLocationSpecialLogic()
        : SalesLocationSpecialLogic(LocationType::BreweryEvent, ResourceType::Beer) {}

    // The managers bought for this one event leave with it.
    void ProcessFinishLocation() override;

protected:
    void OnInit() override;

private:
    Handle<Data::InstallationDataStorageService> _installationDataStorage;
};

class ChocolateLocationSpecialLogic : public SalesLocationSpecialLogic {
public:
    ChocolateLocationSpecialLogic()
        : SalesLocationSpecialLogic(LocationType::ChocolateEvent, ResourceType::Chocolate) {}

    void ProcessFinishLocation() override {}
};

} // namespace Source
