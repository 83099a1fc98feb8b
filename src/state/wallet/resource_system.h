// The stock book of the goods that event locations make, store and sell. It outlives the locations;
// each load overwrites the kinds that the location's save holds.
#pragma once

#include "core/services/service.h"
#include "state/model/events/resource_events.h"

namespace Source {

class ResourceSystem : public Service {
public:
    void Init() override;

    float GetResource(ResourceType type) const { return _amounts.GetOr(type); }
    float GetResourceCapacity(ResourceType type) const { return _capacities.GetOr(type); }
    // Only a capped gain is limited: a loss may take the stock below 0.
    void ModifyResource(ResourceType type, float amount, bool isCapped, bool isInfoEventNeeded);
    bool TryWasteResource(ResourceType type, float price);
    void SetResources(ResourceType type, float value);
    void SetResourceSales(ResourceType type, float value);

private:
    void OnLocationLoaded();
    void OnCapacityUpdate(const EventResourceStorageCapacityUpdate& e);
    void OnSpendingProduced(const EventResourceSpendingProduced& e);
    void AnnounceAmount(ResourceType type, float previous);

    Map<ResourceType, float> _amounts;
    Map<ResourceType, float> _capacities;
    Map<ResourceType, float> _sales;
    Set<Shared<IResourceStorageObject>> _storages;
};

} // namespace Source
