/*
 * Turns the amount and capacity of one resource into a tier and switches scene objects to match.
 * Changes of either come in as events and meet in Fill, which ignores other resources.
 */
#include "presentation/status/stored_resources_view.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/data/codec.h"
#include "state/wallet/resource_system.h"

namespace Source {

void StoringObjectsData::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, FillValue, Objects); }

void StorageBuildingStoredResourcesView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _storingResource, _additiveObjects, _storageObjects);
}

List<float> StorageBuildingStoredResourcesView::GetStorageFillTiers() const {
    return _storageObjects.Select([](const StoringObjectsData& tier) { return tier.FillValue; });
}

void StorageBuildingStoredResourcesView::OnEnable() {
    const auto onCapacity = [this](const EventResourceCapacityChanged& e) {
        Fill(e.Type, e.Value, e.MaxValue);
    };
    const auto onAmount = [this](const EventResourceChanged& e) {
        // The capacity is looked up here, whereas the other event brings both numbers.
        Fill(e.Type, e.Value, Get::Service<ResourceSystem>()->GetResourceCapacity(e.Type));
    };
    _subscriptions.Add(
        ServiceEventBus::Subscribe<EventResourceCapacityChanged>({this, onCapacity}));
    _subscriptions.Add(ServiceEventBus::Subscribe<EventResourceChanged>({this, onAmount}));
}

void StorageBuildingStoredResourcesView::Fill(ResourceType type, float value, float capacity) {
    if (type != _storingResource) return;
    // Without capacity the storage counts as empty, which also avoids a division by zero.
    const float ratio = capacity > 0 ? value / capacity : 0;
    // Counts the tiers already passed. With fill values 0.25, 0.5 and 1, a ratio of 0.3 gives tier
    // 1, and exactly 0.5 gives tier 2.
    int tier = 0;
    while (tier < _storageObjects.Count() && _storageObjects[tier].FillValue <= ratio) ++tier;
    // The stored tier starts at -1, which no ratio gives, so the first fill always sets the
    // objects.
    if (std::exchange(_currentFillTier, tier) == tier) return;

    for (int i = 0; i < _storageObjects.Count(); ++i) {
        for (const Handle<Node>& object : _storageObjects[i].Objects) {
            SetActiveSafe(object, _additiveObjects ? i <= tier : i == tier);
        }
    }
}

} // namespace Source
