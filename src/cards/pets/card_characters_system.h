// Knows which of the player's pets may walk in the location, and brings one out on request.
#pragma once

#include "core/services/service.h"
#include "core/settings/prefab_settings.h"

namespace Source {

class Card;
class CardCharacter;
class CharactersSystem;
class LocationLoadService;
struct PetPrefabsPair;

class CardCharactersSystem : public Service {
public:
    void Init() override;

    // The owned pets of `cards`, in order, become those that may come out. Those out stay out.
    void OnPetsChanged(const List<Shared<Card>>& cards);
    // At the pets' way in when no position is given. Empty when no pet is left to come out, or
    // there is nothing to show it with.
    Shared<CardCharacter> SpawnPet(std::optional<Vec3> position = std::nullopt);
    void DestroySpawnedPets();
    // The pets' way in and out of the loaded location; empty when it has none.
    std::optional<Vec3> PetExitPosition() const;

    List<Shared<Card>> AvailablePets;
    List<Shared<CardCharacter>> SpawnedPets;

private:
    Handle<Node> PrefabFor(const Card& card) const;

    List<PetPrefabsPair> _petPrefabs;
    Handle<LocationLoadService> _locationLoadService;
    Handle<CharactersSystem> _charactersSystem;
};

} // namespace Source
