// Named places of a location that the tutorial and the characters look up.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "world/model/interactable_types.h"

namespace Source {

// Where characters of one kind appear and leave.
struct SpawPointData {
    InteractableObjectActorType ActorType{};
    // For those who come in a vehicle.
    bool IsMountWay = false;
    Handle<Node> SpawnPosition;
    Handle<Node> ExitPosition;

    void Describe(Fields& fields);
};

// Besides those that it lists, it knows its children by their names.
class LocationSpecialPositionsContainer : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    Handle<Node> GetPosition(const std::string& id) const { return _specialPositions.GetOr(id); }

private:
    StringTransformDictionary _specialPositions;
};

// Where one special character may appear and stroll.
class CharacterSpecialPointsContainer : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    std::string Id;
    List<Handle<Node>> SpawnPoints;
    List<Handle<Node>> WalkablePoints;
};

} // namespace Source
