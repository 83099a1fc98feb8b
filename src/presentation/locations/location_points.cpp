/*
 * Loads the named places of a location and the points of its special characters, using node names
 * where the template gives none.
 */
#include "presentation/locations/location_points.h"

#include "presentation/locations/node_naming.h"

namespace Source {

void SpawPointData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ActorType, IsMountWay);
    fields.Required("SpawnPosition", SpawnPosition);
    fields.Required("ExitPosition", ExitPosition);
}

void LocationSpecialPositionsContainer::Describe(Fields& fields) {
    fields("_specialPositions", _specialPositions);
}

void LocationSpecialPositionsContainer::OnLoaded() {
    for (const Handle<Node>& child : GetNode().Children()) {
        // TryAdd keeps an existing entry, so a listed place wins over a child of the same name,
        // and the first of two children with equal names wins.
        _specialPositions.TryAdd(child->Name(), child);
    }
}

void CharacterSpecialPointsContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, SpawnPoints, WalkablePoints);
}

void CharacterSpecialPointsContainer::OnLoaded() { ShareNameWithNode(Id, GetNode()); }

} // namespace Source
