/*
 * Keeps two lists that work together: the owned pets that may come out, and the characters that
 * are out now. SpawnPet draws a card from the first that has no character in the second, builds
 * its view and character, and adds the result to the second. A character takes itself off that
 * list through its destroy signal, which makes its card eligible again.
 */
#include "cards/pets/card_characters_system.h"

#include "cards/card.h"
#include "characters/characters_system.h"
#include "characters/pets/card_character.h"
#include "characters/views/staff_views.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/base/random.h"
#include "presentation/locations/location_view.h"
#include "world/locations/location_load_service.h"

namespace Source {

void CardCharactersSystem::Init() {
    _petPrefabs = Get::Settings().Prefabs->Gameplay.PetCharacterViews;
    _locationLoadService = Get::Service<LocationLoadService>();
    _charactersSystem = Get::Service<CharactersSystem>();
}

// A card above level 0 counts as owned. SpawnedPets is left alone, so a pet already out is not
// affected by the new list.
void CardCharactersSystem::OnPetsChanged(const List<Shared<Card>>& cards) {
    AvailablePets = cards.Where([](const Shared<Card>& card) {
        return card->Level() > 0 && card->CardTypeGroup() == CardTypeGroup::Pet;
    });
}

// Empty in three cases: no location view, no spawn point for pets, or a spawn point without an
// exit node.
std::optional<Vec3> CardCharactersSystem::PetExitPosition() const {
    const Handle<LocationView>& location = _locationLoadService->CurrentLocationView();
    if (!location) return std::nullopt;
    const SpawPointData* point = location->SpawnPointData.Find(
        [](const SpawPointData& p) { return p.ActorType == InteractableObjectActorType::Pet; });
    if (!point || !point->ExitPosition) return std::nullopt;
    return point->ExitPosition->Position();
}

// A pet without its own prefab borrows the first one in the settings, so it still appears; the
// result is null when the settings list none.
Handle<Node> CardCharactersSystem::PrefabFor(const Card& card) const {
    const PetPrefabsPair* own = _petPrefabs.Find(
        [&](const PetPrefabsPair& pair) { return pair.PetType == card.CardType(); });
    if (own) return own->Prefab;
    Log::Warning(Format("Could not find prefab for pet {0}. Using first prefab", card.CardType()));
    return _petPrefabs.IsEmpty() ? nullptr : _petPrefabs.First().Prefab.Get();
}

Shared<CardCharacter> CardCharactersSystem::SpawnPet(std::optional<Vec3> position) {
    if (!position) position = PetExitPosition();
    if (!position) return nullptr;

    // Two pets of the same type are not let out together: with a cat and a hen owned and the cat
    // out, the hen is the only candidate.
    const List<Shared<Card>> candidates = AvailablePets.Where([this](const Shared<Card>& card) {
        return !SpawnedPets.Any([&](const Shared<CardCharacter>& pet) {
            return pet->ViewOrigin->CardType == card->CardType();
        });
    });
    if (candidates.IsEmpty()) return nullptr;
    const Shared<Card> card = candidates[Random::Range(0, candidates.Count())];

    const Handle<Node> prefab = PrefabFor(*card);
    if (!prefab) return nullptr;
    const auto view = ObjectPoolExtensions::SpawnFrom<CardCharacterView>(prefab, *position);
    const Shared<CardCharacter> pet =
        _charactersSystem->SpawnCharacter<CardCharacter>(*position, view);
    // Later calls compare this type with the owned cards to find who is already out, so it must be
    // set on every pet that enters SpawnedPets.
    pet->ViewOrigin->CardType = card->CardType();
    pet->SetSpeed(card->MoveSpeed());
    if (view) view->GetNode().SetName(Format("Pet_{0} (id {1})", card->CardType(), pet->Id()));

    SpawnedPets.Add(pet);
    // The handler is kept by the pet itself; capturing the shared pointer there would make the pet
    // hold itself alive.
    const CardCharacter* const raw = pet.Get();
    pet->OnNextDestroy.Add(this, [this, raw] {
        SpawnedPets.RemoveAll(
            [raw](const Shared<CardCharacter>& other) { return other.Get() == raw; });
    });
    return pet;
}

void CardCharactersSystem::DestroySpawnedPets() {
    while (!SpawnedPets.IsEmpty()) {
        // This copy keeps the pet alive while its destroy handler drops the list's own reference.
        const Shared<CardCharacter> pet = SpawnedPets.First();
        pet->SetMovementPositions({});
        pet->Destroy();
        // A pet that was already gone would otherwise hold the loop.
        if (!SpawnedPets.IsEmpty() && SpawnedPets.First() == pet) SpawnedPets.RemoveAt(0);
    }
}

} // namespace Source
