/*
 * Keeps a record of which offer types want a character and spawns at most one for each. Two paths
 * lead to TrySpawn: a change in the active offers, and the loading of a location, which goes
 * through the whole record. Every spawned character sits in a lookup by type until its own
 * destruction takes it out, which leaves the type free to spawn again.
 */
#include "characters/paid_offers/paid_offer_characters_system.h"

#include "characters/characters_system.h"
#include "characters/paid_offers/paid_offer_character.h"
#include "characters/views/staff_views.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/random_util.h"
#include "presentation/locations/location_points.h"
#include "presentation/model/view_common_vars.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Returns a null literal so that a caller can log and leave in one statement. The type fills the
// {0} of the reason.
std::nullptr_t NotSpawned(std::string_view reason, ManagerOfferType type) {
    Log::Warning(Format(reason, type) + " Character was not spawned.");
    return nullptr;
}

} // namespace

void PaidOfferCharactersSystem::Init() {
    Subscribe<EventLocationLoaded>(&PaidOfferCharactersSystem::TrySpawnAll);
    Subscribe<EventLocationUnloaded>(&PaidOfferCharactersSystem::DestroyAll);
    Get::ViewVars().ActiveManagerOffers.AddListener(
        this, &PaidOfferCharactersSystem::OnActiveOffersChanged, true);
}

void PaidOfferCharactersSystem::OnActiveOffersChanged(const List<ManagerOfferType>& offers) {
    for (const ManagerOfferType type : offers) OnOfferActive(type, true);
}

void PaidOfferCharactersSystem::OnOfferActive(ManagerOfferType type, bool active) {
    // Recorded before the attempt, so an offer that turns active while no location is loaded still
    // gets its character from TrySpawnAll later.
    _characterNeedLookup.Set(type, active);
    if (active) TrySpawn(type);
}

Shared<PaidOfferCharacter> PaidOfferCharactersSystem::TrySpawn(ManagerOfferType type) {
    if (_typeCharacterLookup.Contains(type)) return nullptr;
    // Must come before PaidOfferPointsOf, which uses the location view without a test.
    if (!Get::Service<LocationLoadService>()->CurrentLocationView()) return nullptr;

    const Handle<CharacterSpecialPointsContainer> points = PaidOfferPointsOf(type);
    if (!points) {
        return NotSpawned(
            "PaidOfferCharacter_{0}: special points container not set in location view.", type);
    }
    if (points->SpawnPoints.IsEmpty())
        return NotSpawned("PaidOfferCharacter_{0}: no spawn points found in location view.", type);
    // The empty list was turned away above, so there is a point to draw.
    const Vec3 position = RandomUtil::GetRandom(points->SpawnPoints)->Position();

    using Pair = PaidOfferCharacterPrefabsPair;
    const Handle<Node> original = ValueOf(Get::Settings().Prefabs->Gameplay.PaidOfferCharacterViews,
                                          &Pair::Type, type, &Pair::Prefab);
    if (!original) return NotSpawned("PaidOfferCharacter view of type {0} not set.", type);

    const auto view = ObjectPoolExtensions::SpawnFrom<PaidOfferCharacterView>(original, position);
    const auto character =
        Get::Service<CharactersSystem>()->SpawnCharacter<PaidOfferCharacter>(position, view, type);
    view->GetNode().SetName(
        Format("PaidOfferCharacter (type {0}) (id {1})", type, character->Id()));
    _typeCharacterLookup.Add(type, character);
    // Without this the type would count as out for good, and TrySpawn would refuse it in the next
    // location.
    character->OnNextDestroy.Add(this, [this, type] { _typeCharacterLookup.Remove(type); });
    return character;
}

void PaidOfferCharactersSystem::TrySpawnAll() {
    for (const auto& [type, isWanted] : _characterNeedLookup) {
        if (isWanted) TrySpawn(type);
    }
}

void PaidOfferCharactersSystem::DestroyAll() {
    // SpawnedCharacters returns a list of its own. Each Destroy removes an entry from the lookup,
    // which would upset a loop over the lookup itself.
    for (const auto& character : SpawnedCharacters()) character->Destroy();
}

} // namespace Source
