// Components that switch other nodes on and off by chance, by time, or by the kind of location.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "world/model/location_type.h"

namespace Source {

// Activates the node at `index` and deactivates the others.
void ShowOnly(const List<Handle<Node>>& nodes, int index);
void HideAll(const List<Handle<Node>>& nodes);

// Shows one of its nodes, drawn anew each time it is enabled.
class ActiveSceneObjectRandomizer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    List<Handle<Node>> _objectsToRandomize;
    bool _disableAllOnDisableSelf = false;
};

class PeriodicSceneObjectEnabler : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<Node> Target;
    // Scaled seconds hidden, and then shown.
    float Interval = 10;
    float EnableDuration = 2;
    bool EnableImmediately = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine Blink();
};

struct LocationTypeDependentData {
    Source::LocationType LocationType{};
    List<Handle<Node>> ObjectsToEnable;

    void Describe(Fields& fields);
};

class LocationTypeDependentView : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLocationTypeChanged(LocationType type);

    List<LocationTypeDependentData> _locationDependentData;
};

} // namespace Source
