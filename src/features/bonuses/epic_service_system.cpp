/*
 * Gives a random share of the guest service spots a raised interaction bonus and marks them with
 * an effect. Loading a location, a change of the feature and every game minute all lead to Check,
 * which lets a new draw through once the lifetime has passed. Reselect then fades the old effects,
 * resets the eligible spots and draws again. A null _location means that no location is loaded,
 * and both the minute and feature callbacks test for it before Check.
 */
#include "features/bonuses/epic_service_system.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "features/bonuses/epic_service_item_view.h"
#include "features/gating/feature_service.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "world/clock/game_time_service.h"
#include "world/interactables/interactable_object.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/model/building_economy.h"
#include "world/model/events/location_events.h"

namespace Source::Landmarks::Bonuses::EpicService {

namespace {

bool IsEnabled() {
    return Get::Service<FeatureService>()->IsFeatureEnable(FeatureType::EpicService);
}

bool AcceptsGuests(const InteractableObject& spot) {
    return spot.ActorTypes.Contains(InteractableObjectActorType::Guest) && spot.IsActive();
}

} // namespace

void EpicServiceSystem::Init() {
    Get::Service<FeatureService>()->SubscribeOnFeature(FeatureType::EpicService,
                                                       {this, [this] { UpdateStatus(); }});
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(this, [this] {
        if (_location && IsEnabled()) Check();
    });
    Subscribe(&EpicServiceSystem::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&EpicServiceSystem::OnLocationUnloaded);
}

void EpicServiceSystem::UpdateStatus() {
    if (_location) Check();
}

void EpicServiceSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    _data = Get::GlobalEconomy().EpicServiceData;
    _location = Make<EventLocationLoaded>(e);
    // Dated back by a full lifetime so that the Check below draws at once. With a lifetime of 60
    // the elapsed time is already 60, which is not less than 60.
    _lastSpawnTime = DateTime::Now().AddSeconds(-static_cast<double>(_data.LifetimeDuration));
    Check();
}

void EpicServiceSystem::Check() {
    if (!IsEnabled() || Get::ViewVars().CurrentLocationType != LocationType::Regular) return;
    const DateTime now = DateTime::Now();
    // Game minutes only decide how often this is asked; the interval itself is measured in seconds
    // of DateTime.
    if ((now - _lastSpawnTime).TotalSeconds() < static_cast<double>(_data.LifetimeDuration)) return;
    _lastSpawnTime = now;
    Reselect();
}

void EpicServiceSystem::Reselect() {
    ClearEffects();
    _availableInteractables.Clear();
    const Shared<LocationEconomy>& economy = _location->Economy;
    if (!economy) return;
    const InteractableObjectsSystem& spots = *Get::Service<InteractableObjectsSystem>();
    for (const BuildingServiceType type : economy->GetServiceBuildingTypes()) {
        // Reception and cleaning take no part in the draw.
        if (type == BuildingServiceType::Reception || type == BuildingServiceType::Cleaning)
            continue;
        const Shared<ServiceBuildingEconomy>* record =
            economy->Services.Find([type](const Shared<ServiceBuildingEconomy>& service) {
                return service->Type == type;
            });
        if (!record) continue;
        for (const Shared<InteractableObject>& spot :
             spots.GetInteractablesForService((*record)->Id)) {
            if (!AcceptsGuests(*spot)) continue;
            // Back to the plain factor before the draw, so that a spot chosen last time doesn't
            // keep its multiplier.
            spot->InteractionBonus = 1;
            _availableInteractables.Add(spot);
        }
    }

    const int total = _availableInteractables.Count();
    // Rounds up, so a small share still yields a spot: 0.25 of 10 is 2.5 and gives 3. The minimum
    // caps a share above 1, and no spots give 0.
    const int count = std::min(
        total, static_cast<int>(std::ceil(_data.AvailablePercent * static_cast<float>(total))));
    List<Shared<InteractableObject>> left = _availableInteractables;
    const Handle<Node>& effect = Get::Settings().Prefabs->Visual.EpicServiceInteractableVFX;
    for (int i = 0; i < count; ++i) {
        // Taking the spot out of the list keeps it from being drawn twice.
        const Shared<InteractableObject> spot = left.TakeAt(Random::Range(0, left.Count()));
        spot->InteractionBonus = _data.BonusMultiplier;
        // Without a prefab the bonus still applies, just with no effect to show it.
        if (effect)
            _spawnedVFXs.Add(
                ObjectPoolExtensions::SpawnFrom<EpicServiceItemView>(effect, spot->Position()));
    }
}

void EpicServiceSystem::ClearEffects() {
    // Only starts the fade; each view returns itself to the pool later, so the list can be emptied
    // right away.
    for (const Handle<EpicServiceItemView>& view : _spawnedVFXs)
        if (view) view->Fade();
    _spawnedVFXs.Clear();
}

void EpicServiceSystem::OnLocationUnloaded() {
    _availableInteractables.Clear();
    ClearEffects();
    _location = nullptr;
}

} // namespace Source::Landmarks::Bonuses::EpicService
