// Shows how full a storage is, by tiers of scene objects.
#pragma once

#include "core/events/buses.h"
#include "engine/scene/node.h"
#include "state/model/currency_type.h"

namespace Source {

struct StoringObjectsData {
    void Describe(Fields& fields);

    // The share of the capacity at which this tier ends.
    float FillValue = 0;
    List<Handle<Node>> Objects;
};

class StorageBuildingStoredResourcesView : public Component {
public:
    void Describe(Fields& fields) override;

    List<float> GetStorageFillTiers() const;

private:
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Release(); }
    void Fill(ResourceType type, float value, float capacity);

    ResourceType _storingResource{};
    bool _additiveObjects = true;
    // In rising order.
    List<StoringObjectsData> _storageObjects;
    Subscriptions _subscriptions;
    int _currentFillTier = -1;
};

} // namespace Source
