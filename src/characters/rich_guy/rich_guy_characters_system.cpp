/*
 * Plans visits on the game clock and carries each one from the car to the visitor's end. Every
 * tick tests the planned time; once it is due, a car is spawned, and after the car's own delay the
 * visitor appears at its door. The time is cleared as the car comes and set anew when the last
 * visitor is destroyed, so visits do not overlap by schedule. Unloading the location stops pending
 * waits, releases the cars and drops the plan.
 */
#include "characters/rich_guy/rich_guy_characters_system.h"

#include "cards/card_bonus_service.h"
#include "characters/characters_system.h"
#include "characters/model/character_events.h"
#include "characters/rich_guy/rich_guy_character.h"
#include "characters/views/staff_views.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/base/random.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/location_info.h"
#include "presentation/vehicles/rich_guy_transport.h"
#include "quests/model/tutorial_events.h"
#include "quests/tutorial/tutorial_system.h"
#include "services/kit/fennow_kit.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Game minutes after the first tutorial, and between two looks at whether it has ended.
constexpr int MinutesAfterTutorial = 10;

// Reads two whole numbers parted by a comma: "20,40" gives 20 and 40. Fewer than two parts, or a
// part that is no number, gives none; parts after the second are ignored.
std::optional<Vec2Int> ParseBounds(const std::string& text) {
    const List<std::string> parts = Split(text, ',');
    if (parts.Count() < 2) return std::nullopt;
    const std::optional<int> least = ParseInt(parts[0]), limit = ParseInt(parts[1]);
    return least && limit ? std::optional(Vec2Int{*least, *limit}) : std::nullopt;
}

// The remote text may be anything, and must not stop the visits.
int RollMinutesToNextVisit() {
    // The fallback is the text of a default-built configuration. It is read without a test, so
    // that default must itself stay parseable.
    const Vec2Int bounds =
        ParseBounds(FennowKitGameConfig::Current().RichGuySpawnIntervalMinutes)
            .value_or(*ParseBounds(FennowKitGameConfig().RichGuySpawnIntervalMinutes));
    const int roll = Random::Range(bounds.x, bounds.y);
    const float bonus =
        Get::Service<CardBonusService>()->GetBonusForBonusType(CardBonusType::VipPatronSpawnRate);
    // The bonus is a fraction that shortens the wait: a roll of 40 with a bonus of 0.25 gives 30
    // minutes.
    return ToInt((1 - bonus) * static_cast<float>(roll));
}

TimeSpan GameTimeIn(int minutes) {
    return Get::Service<GameTimeService>()->GameTime() + TimeSpan::FromMinutes(minutes);
}

Handle<Node> CarTemplateFor(const std::string& locationId) {
    using Pair = RichGuyLocationTransport;
    const VisualPrefabs& prefabs = Get::Settings().Prefabs->Visual;
    const Handle<Node> own = ValueOf(prefabs.RichGuyTransportOnLocations, &Pair::LocationId,
                                     locationId, &Pair::RichGuyTransport);
    // A location without an entry of its own, or with an empty one, gets the default car.
    return own ? own : prefabs.DefaultRichGuyTransport;
}

} // namespace

void RichGuyCharactersSystem::Init() {
    using Self = RichGuyCharactersSystem;
    Subscribe<EventLocationLoaded>(&Self::OnLocationLoaded);
    Subscribe(&Self::OnTutorialModuleChanged);
    Subscribe<EventLocationUnloaded>(&Self::OnLocationUnloaded);
    Subscribe<EventRichGuyOfferExecuted>(&Self::StopOffering);
    SubscribeOnView<EventRichGuySkippedByUser>(&Self::StopOffering);
    SubscribeOnView(&Self::OnBlockRequest);
    Get::Service<GameTimeService>()->OnGameTimeTick.Add(
        this, [this](TimeSpan gameTime, float) { TrySpawn(gameTime); });
}

void RichGuyCharactersSystem::OnLocationLoaded() {
    // The first visit after loading has a fixed delay from the settings; only later ones are
    // rolled.
    StartNextSpawn(Get::Settings().Gameplay->RichGuyStartSpawnTimeMinutes);
}

void RichGuyCharactersSystem::OnLocationUnloaded() {
    // A wait left running would let a visitor out of a car that is released just below.
    StopCoroutines(std::exchange(_characterSpawnCoroutines, {}));
    for (const auto& transport : std::exchange(_transports, {}))
        ObjectPoolExtensions::Release(transport);
    _nextSpawnTime.reset();
}

void RichGuyCharactersSystem::OnTutorialModuleChanged(const EventTutorialModuleChanged& e) {
    // Holds only when the start module has ended and no other module follows it.
    if (e.PrevModuleId == Get::Settings().TutorialSettings->StartModule &&
        e.CurrentModuleId.empty())
        StartNextSpawn(MinutesAfterTutorial);
}

void RichGuyCharactersSystem::OnBlockRequest(const EventRequestBlockRichGuyLeaving& e) {
    // Blockers are kept by source in a set. One source that blocks twice is freed by a single
    // release, while two sources must both let go before he may leave.
    if (e.IsBlocked)
        _richGuyLeavingBlockers.Add(e.BlockSource);
    else
        _richGuyLeavingBlockers.Remove(e.BlockSource);
}

void RichGuyCharactersSystem::StartNextSpawn(std::optional<int> customInterval) {
    // Overwrites any earlier plan, so there is at most one planned time.
    _nextSpawnTime = GameTimeIn(customInterval.value_or(RollMinutesToNextVisit()));
}

void RichGuyCharactersSystem::TrySpawn(TimeSpan gameTime) {
    const auto location = Get::Service<LocationLoadService>();
    // Runs on every tick, so the usual case of nothing being due ends here.
    if (!location->IsLocationLoaded() || !_nextSpawnTime || gameTime < *_nextSpawnTime) return;
    const LocationType type = location->CurrentLocationInfo()->LocationType;
    // The planned time is kept, but no visit comes in these two location types.
    if (type == LocationType::BreweryEvent || type == LocationType::ChocolateEvent) return;
    if (!Get::Service<TutorialSystem>()->IsStartTutorialPassed()) {
        // Puts the visit off rather than dropping it, and looks again after ten more game minutes.
        _nextSpawnTime = GameTimeIn(MinutesAfterTutorial);
        return;
    }

    // Cleared before the car's delay begins; otherwise the next tick would find the visit still
    // due and bring a second car.
    _nextSpawnTime.reset();
    const auto transport = ObjectPoolExtensions::SpawnFrom<RichGuyTransport>(
        CarTemplateFor(location->CurrentLocationId()),
        location->CurrentLocationView()->RichGuyCharacterSpawnPoint->Position());
    _transports.Add(transport);
    // Drops the waits that have run out, so the list does not grow with each visit.
    _characterSpawnCoroutines.RemoveAll([](const auto& wait) { return !wait.IsRunning(); });
    // The car is handed on to the visitor's spawning, which needs its door and later sends it off.
    _characterSpawnCoroutines.Add(
        CoroutineHelper::After(transport->GetCharacterSpawnDelay(),
                               {this, [this, transport] { SpawnVisitor(transport); }}));
}

void RichGuyCharactersSystem::SpawnVisitor(const Handle<RichGuyTransport>& transport) {
    const Vec3 door = transport->GetCharacterExitPos();
    const auto view = ObjectPoolExtensions::SpawnFrom<RichGuyCharacterView>(
        Get::Settings().Prefabs->Gameplay.RichGuyCharacterView, door);
    const auto character =
        Get::Service<CharactersSystem>()->SpawnCharacter<RichGuyCharacter>(door, view);
    view->GetNode().SetName(Format("RichGuyCharacter (id {0})", character->Id()));
    _spawnedList.Add(character);
    _offeringCharacters.Add(character);

    // The handlers below live in the character's own signals. A shared reference captured there
    // would make the character own itself and never be freed, so they capture a plain pointer.
    const RichGuyCharacter* const visitor = character.Get();
    character->OnGetToTarget.Add(this, [] { Publish(EventRichGuyCharacterGotToTarget{}); });
    character->OnStopOffering.Add(this, [this, visitor] { OnStoppedOffering(visitor); });
    character->OnNextDestroy.Add(
        this, [this, visitor, transport] { OnVisitorDestroyed(visitor, transport); });
}

void RichGuyCharactersSystem::StopOffering() {
    // Loops over a copy, since a visitor that is destroyed on the way removes himself from the
    // list.
    for (const auto& visitor : List(_spawnedList)) visitor->StopOffering();
}

void RichGuyCharactersSystem::OnStoppedOffering(const RichGuyCharacter* visitor) {
    _offeringCharacters.Remove(visitor);
    // With several visitors out, the event waits for the last one to stop.
    if (_offeringCharacters.IsEmpty()) Publish(EventRichGuyCharacterStoppedOffering{});
}

void RichGuyCharactersSystem::OnVisitorDestroyed(const RichGuyCharacter* visitor,
                                                 const Handle<RichGuyTransport>& transport) {
    // The pointer serves only to find the entries. Both lists must be rid of him before the
    // emptiness test, or the next visit would never be planned.
    _spawnedList.Remove(visitor);
    _offeringCharacters.Remove(visitor);
    if (_spawnedList.IsEmpty()) StartNextSpawn();
    // Published even if he had stopped offering before, so listeners may hear it twice for one
    // visit and must bear that.
    Publish(EventRichGuyCharacterStoppedOffering{});
    if (transport) transport->Escape();
}

} // namespace Source
