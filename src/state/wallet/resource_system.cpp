/*
 * Holds the stock, the storage capacity and the amount sold for each resource type of the loaded
 * location. Changes are written to the maps first and then announced as events with the new and
 * the previous value. Loading a location replays its saved amounts through the same setters.
 * Capacity is not restored from there but summed from the storages as they report themselves.
 */
#include "state/wallet/resource_system.h"

#include "presentation/model/view_common_vars.h"
#include "state/progress/progress_surfing_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/building_roles.h"
#include "world/model/events/location_events.h"

namespace Source {

void ResourceSystem::Init() {
    // Each type starts with an entry of 0, and the other two maps begin as copies of this one.
    for (const ResourceType type : ValuesOf<ResourceType>()) _amounts.Set(type, 0);
    _capacities = _sales = _amounts;

    Subscribe<EventLocationLoaded>(&ResourceSystem::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>([this] { _storages.Clear(); });
    Subscribe(&ResourceSystem::OnCapacityUpdate);
    Subscribe(&ResourceSystem::OnSpendingProduced);
}

void ResourceSystem::ModifyResource(ResourceType type, float amount, bool isCapped,
                                    bool isInfoEventNeeded) {
    const float previous = GetResource(type), capacity = GetResourceCapacity(type);
    float stock = previous + amount;
    // The cap limits gains only and never takes away stock already above it. With a capacity of
    // 100, adding 20 to 90 gives 100, adding 20 to 120 leaves 120, and spending 30 from 120 gives
    // 90.
    if (amount > 0 && isCapped)
        stock = previous < capacity ? Clamp(stock, 0.0f, capacity) : previous;
    _amounts.Set(type, stock);

    if (isInfoEventNeeded) {
        // Tells both what was made and what fitted: for 20 added to 90 of 100, 20 produced and 10
        // stored.
        Publish(EventShowResourceFlow{
            .Type = type, .ProducedAmount = amount, .StoredAmount = stock - previous});
    }
    AnnounceAmount(type, previous);
}

bool ResourceSystem::TryWasteResource(ResourceType type, float price) {
    // The default type stands for no resource, so a price in it is always met and nothing is
    // announced.
    if (type == ResourceType::Default) return true;
    // A negative price counts as 0, otherwise subtracting it would add stock.
    price = std::max(price, 0.0f);
    // `ModifyResource` has no floor at 0, so this check is what keeps a spend from going below it.
    if (GetResource(type) < price) return false;
    ModifyResource(type, -price, /*isCapped=*/true, /*isInfoEventNeeded=*/false);
    return true;
}

void ResourceSystem::SetResources(ResourceType type, float value) {
    // Sets the value as given, without the cap, so a restored amount does not depend on which
    // storages have reported yet.
    const float previous = std::exchange(_amounts.GetOrAdd(type), value);
    Guarded([&] { Get::ViewVars().Resources.Set(type, value); });
    AnnounceAmount(type, previous);
}

void ResourceSystem::SetResourceSales(ResourceType type, float value) {
    const float previous = std::exchange(_sales.GetOrAdd(type), value);
    Guarded([&] { Get::ViewVars().ResourcesSales.Set(type, value); });
    Publish(EventResourceSalesChanged{.Type = type,
                                      .Value = value,
                                      .PreviousValue = previous,
                                      .LocationId = Get::ViewVars().CurrentLocationId});
}

// Walks copies, because each announcement is written back into these maps.
void ResourceSystem::OnLocationLoaded() {
    const Shared<TimeLimitedLocationData> saved =
        Get::Service<ProgressSurfingService>()
            ->GetOrCreateLocation(Get::Service<LocationLoadService>()->CurrentLocationId())
            ->TimeLimitedData;
    for (const auto& [type, amount] : Map(saved->ResourcesCurrent)) SetResources(type, amount);
    for (const auto& [type, amount] : Map(saved->ResourcesSold)) SetResourceSales(type, amount);
}

void ResourceSystem::OnCapacityUpdate(const EventResourceStorageCapacityUpdate& e) {
    _storages.Add(e.StorageObject);
    const ResourceType type = e.StorageObject->ResourceStorageType();
    // Summed again over the storages of this type, so one that reports a second time replaces its
    // old share: 50 and 30 give 80, and after the second grows to 60, 110.
    const float capacity =
        _storages.Items().Sum([&](const Shared<IResourceStorageObject>& storage) {
            return storage->ResourceStorageType() == type ? storage->GetMaxCapacity() : 0;
        });
    // Stock above a lowered capacity stays; only later capped gains are affected.
    _capacities.Set(type, capacity);
    Publish(EventResourceCapacityChanged{
        .Type = type, .Value = GetResource(type), .MaxValue = capacity});
}

void ResourceSystem::OnSpendingProduced(const EventResourceSpendingProduced& e) {
    // The event carries an increment, while the setter takes and announces the running total: 40
    // sold plus 10 is announced as 50, previously 40.
    SetResourceSales(e.ResourceType, _sales.GetOr(e.ResourceType) + e.Amount);
}

void ResourceSystem::AnnounceAmount(ResourceType type, float previous) {
    // The value is read from the map, so callers must store the new amount before calling this and
    // pass the old one in.
    Publish(EventResourceChanged{.Type = type,
                                 .Value = GetResource(type),
                                 .PreviousValue = previous,
                                 .LocationId = Get::ViewVars().CurrentLocationId});
}

} // namespace Source
