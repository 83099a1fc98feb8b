/*
 * Offers groups of visitors for a rewarded video: a taxi in regular inns, taxis in the event
 * locations, and cart convoys in the brewery and chocolate events. A location load sets the group
 * size and checks at once; afterwards the game clock's minute tick repeats the check once the
 * service's period of real seconds has passed. CheckSpawn sets the flag, a view request starts the
 * video while the flag is up, and UseOffer spawns the group when the video pays. The taxi services
 * share one shown flag and amount, so they write them only in their own location; the carts have a
 * separate pair.
 */
#include "services/offers/ads_offer_service_spawn_guests.h"

#include "characters/guests/guest_characters_spawn_system.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/kit/fennow_kit.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offers.h"
#include "state/wallet/resource_system.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"
#include "world/rooms/rooms_capacity_calculation_service.h"

namespace Source {
namespace {

// Shared by the taxi offers; the cart convoy passes its own wider Spacing of 2.2.
constexpr float GuestSpacing = 0.4f;
const TimeSpan OneGameHour = TimeSpan::FromHours(1);

const AdsPlacements& SpawnPlacements() { return Get::Settings().Ads->Placements; }
const EconomySettings& Gameplay() { return *Get::Settings().Economy; }

// May come back null, and the callers here test for that before they use the building.
Shared<ServiceBuilding> BuildingOf(BuildingServiceType type) {
    return Get::Service<ServiceBuildingsSystem>()->GetBuilding(type);
}

// Strictly above: a stock of 100 with a capacity of 100 does not count, 101 does.
bool IsAboveCapacity(ResourceType type) {
    const ResourceSystem& resources = *Get::Service<ResourceSystem>();
    return resources.GetResource(type) > resources.GetResourceCapacity(type);
}

bool IsWellUpgraded(const Shared<ServiceBuilding>& building, float factor) {
    return building->GetViewOrigin()->GetFullUpgradesProgress(false) > factor;
}

// Reads "60, 120" as {60, 120}, with spaces around the numbers trimmed. One number, three numbers
// or a word in place of a number throws FormatError.
std::pair<int, int> ParseRate(const std::string& text) {
    const List<std::string> parts = Split(text, ',');
    const std::optional<int> low = parts.Count() == 2 ? ParseInt(Trim(parts[0])) : std::nullopt;
    const std::optional<int> high = parts.Count() == 2 ? ParseInt(Trim(parts[1])) : std::nullopt;
    if (!low || !high)
        throw FormatError("A period is two whole numbers with a comma between: " + text);
    return {*low, *high};
}

// No failure callback is passed, so nothing in these services runs when a video does not pay.
void StartSpawnVideo(const Shared<AdsPlacementsSetting>& placement, Action<> reward) {
    Get::Service<AdsService>()->StartRewardedVideo(placement, reward, {}, {});
}

// Called from the UseOffer methods alone, so refused offers and videos that did not pay are not
// counted as used.
void CountSpawnOffer(AdsOfferType offer) {
    ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = offer});
}

} // namespace

void AdsOfferService_SpawnGuestsBase::Init() {
    Subscribe<EventLocationLoaded>([this](const EventLocationLoaded& e) {
        // A load without info keeps the type of the location before it.
        if (e.Info) _locationType = e.Info->LocationType;
        // The amount has to come first, because some CheckSpawn overrides compare the free places
        // with it.
        SetSpawnedGuestsAmount();
        CheckSpawn();
    });
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(
        this, &AdsOfferService_SpawnGuestsBase::OnGameMinute);
    // The lambda calls the virtual method, so this one subscription reaches the handler of the
    // derived service.
    SubscribeOnView<EventRequestSpawnGuestsOffer>(
        [this](const EventRequestSpawnGuestsOffer& e) { OnRequestSpawnGuests(e); });
}

void AdsOfferService_SpawnGuestsBase::SetCanOffer(bool canOffer) {
    // Stored before it is published, so a listener that asks CanOffer during the call already gets
    // the new answer.
    _canOffer = canOffer;
    PublishOfferAvailability(Get::ViewVars().SpawnGuestsOfferAvailable, canOffer);
}

// The game minute only gives the occasion; the period is measured in real seconds. With a period
// of 30, a tick 29 seconds after the last check does nothing and one at 31 seconds checks. As
// _lastCheckTime starts at the minimum date, the first tick in a loaded location always gets
// through.
void AdsOfferService_SpawnGuestsBase::OnGameMinute(TimeSpan) {
    if (!Get::Service<LocationLoadService>()->IsLocationLoaded()) return;
    const DateTime now = DateTime::UtcNow();
    if ((now - _lastCheckTime).TotalSeconds() < CheckFrequency()) return;
    _lastCheckTime = now;
    CheckSpawn();
}

bool AdsOfferService_SpawnGuestsBase::IsOpenInTheComingHour(
    const Shared<ServiceBuilding>& building) {
    // With hours that end at 22:00, a building still working at 21:30 fails, since 22:30 lies
    // outside them. The group would otherwise arrive just before closing.
    const TimeSpan inAnHour = Get::Service<GameTimeService>()->GameTime() + OneGameHour;
    return building->IsWorking() && building->BuildingEconomy().WorkingHours.IsInInterval(inAnHour);
}

void AdsOfferService_SpawnGuestsBase::SpawnGroup(InteractableObjectActorType actor,
                                                 float spacing) const {
    Get::Service<GuestCharactersSpawnSystem>()->SpawnGuestsGroup(actor, _spawnedGuestsAmount,
                                                                 spacing);
}

void AdsOfferService_SpawnGuests::Init() {
    AdsOfferService_SpawnGuestsBase::Init();
    SubscribeOnView(&AdsOfferService_SpawnGuests::OnRefuse);
}

void AdsOfferService_SpawnGuests::SetSpawnedGuestsAmount() {
    // The shown amount also belongs to the event taxis, so outside regular inns it must be left as
    // it is.
    if (_locationType != LocationType::Regular) return;
    _spawnedGuestsAmount = Gameplay().GuestsSpawnedByTaxiAds_Regular;
    Get::ViewVars().SpawnGuestsOfferAmount.SetValue(_spawnedGuestsAmount);
}

void AdsOfferService_SpawnGuests::CheckSpawn() {
    const Shared<ServiceBuilding> reception = BuildingOf(BuildingServiceType::Reception);
    // Returns without lowering the flag: in an event location the shown value is that location's
    // to write, and a false from here would overwrite it.
    if (!reception || _locationType != LocationType::Regular) return;
    const RoomsCapacityCalculationService& rooms = *Get::Service<RoomsCapacityCalculationService>();
    // The whole group must find room. With a capacity of 20 and a group of 5, 15 settled guests
    // still allow the offer and 16 do not.
    SetCanOffer(rooms.RoomsTotalCapacity() - rooms.SettledGuestsCount() >= _spawnedGuestsAmount &&
                IsOpenInTheComingHour(reception));
}

void AdsOfferService_SpawnGuests::OnRequestSpawnGuests(const EventRequestSpawnGuestsOffer& e) {
    // The flag can still be up from a regular inn visited earlier, so the location is tested again
    // here.
    if (!_canOffer || _locationType != LocationType::Regular ||
        e.AdsOfferType != AdsOfferType::Taxi)
        return;
    StartSpawnVideo(SpawnPlacements().TaxiOffer, {this, &AdsOfferService_SpawnGuests::UseOffer});
}

// The flag falls here and not at the request, so a video that does not pay does not itself
// withdraw the offer.
void AdsOfferService_SpawnGuests::UseOffer() {
    SpawnGroup(InteractableObjectActorType::Guest, GuestSpacing);
    CountSpawnOffer(AdsOfferType::Taxi);
    SetCanOffer(false);
    // Restarts the 30 seconds; without this the next game minute could raise the offer again at
    // once.
    _lastCheckTime = DateTime::UtcNow();
}

void AdsOfferService_SpawnGuests::OnRefuse(const EventRequestSpawnGuestsRefuse& e) {
    if (!_canOffer || _locationType != LocationType::Regular || !e.Place ||
        e.Place->AdsOfferType != AdsOfferType::Taxi)
        return;
    SetCanOffer(false);
    _lastCheckTime = DateTime::UtcNow();
}

void AdsOfferService_SpawnGuestsEvent::Init() {
    // The new period is drawn before the common handler checks.
    Subscribe<EventLocationLoaded>([this](const auto&) { DefineNextTimer(); });
    // The handler is registered here once for the derived event services, which narrow it down
    // through IsHere.
    SubscribeOnView(&AdsOfferService_SpawnGuestsEvent::OnRefuse);
    AdsOfferService_SpawnGuestsBase::Init();
}

std::string AdsOfferService_SpawnGuestsEvent::RateText() const {
    return FennowKitGameConfig::Current().SpawnGuestsEventInterval;
}

// Parsed on first use and then kept, so a later change of the configured text has no effect on
// this service. If parsing throws, nothing is kept and the next call tries again.
std::pair<int, int> AdsOfferService_SpawnGuestsEvent::SpawnRate() {
    if (!_spawnRate) _spawnRate = ParseRate(RateText());
    return *_spawnRate;
}

int AdsOfferService_SpawnGuestsEvent::DrawPeriod() {
    const auto [low, high] = SpawnRate();
    return Random::Range(low, high);
}

// The event services are told of loads in other locations too; this test keeps them from writing
// the shared shown values there.
bool AdsOfferService_SpawnGuestsEvent::IsHere() const {
    return Get::ViewVars().CurrentLocationType.Value() == ServedLocation();
}

void AdsOfferService_SpawnGuestsEvent::SetSpawnedGuestsAmount() {
    if (!IsHere()) return;
    _spawnedGuestsAmount = Gameplay().GuestsSpawnedByTaxiAds_Event;
    Get::ViewVars().SpawnGuestsOfferAmount.SetValue(_spawnedGuestsAmount);
}

void AdsOfferService_SpawnGuestsEvent::CheckSpawn() {
    if (!IsHere()) return;
    const Shared<ServiceBuilding> bar = BuildingOf(BuildingServiceType::Bar);
    if (!bar) return;
    SetCanOffer(IsOpenInTheComingHour(bar));
}

void AdsOfferService_SpawnGuestsEvent::OnRequestSpawnGuests(const EventRequestSpawnGuestsOffer& e) {
    if (!_canOffer || !IsHere() || e.AdsOfferType != AdsOfferType::TaxiEventGuest) return;
    StartSpawnVideo(SpawnPlacements().TaxiOfferEvent,
                    {this, &AdsOfferService_SpawnGuestsEvent::UseOffer});
    // The new period still counts from _lastCheckTime, which a request does not move: with a last
    // check 20 seconds ago and 90 drawn, the next one is due in about 70 seconds.
    DefineNextTimer();
    SetCanOffer(false);
}

void AdsOfferService_SpawnGuestsEvent::UseOffer() {
    SpawnGroup(SpawnedActor(), GuestSpacing);
    CountSpawnOffer(AdsOfferType::TaxiEventGuest);
    // Drawn and lowered a second time, because a check may have raised the flag again while the
    // video was running.
    DefineNextTimer();
    SetCanOffer(false);
}

void AdsOfferService_SpawnGuestsEvent::OnRefuse(const EventRequestSpawnGuestsRefuse& e) {
    if (!_canOffer || !IsHere() || !e.Place ||
        e.Place->AdsOfferType != AdsOfferType::TaxiEventGuest)
        return;
    DefineNextTimer();
    SetCanOffer(false);
}

void AdsOfferService_SpawnGuestsEvent_Brewery::DefineNextTimer() {
    const Shared<ServiceBuilding> bar = BuildingOf(BuildingServiceType::Bar);
    // Without a bar the previous period stays in force; before the first draw that is 0, which
    // lets a check through on each game minute.
    if (!bar) return;
    const int drawn = DrawPeriod();
    // Both cuts can apply, in whole numbers: a draw of 100 becomes 33 with the stock above
    // capacity, then 16 with a well-upgraded bar.
    _nextCheckFrequency = IsAboveCapacity(SoldResource()) ? drawn / 3 : drawn;
    if (IsWellUpgraded(bar, _progressFactor)) _nextCheckFrequency /= 2;
}

void AdsOfferService_SpawnGuestsEvent_Fishing::DefineNextTimer() {
    const int drawn = DrawPeriod();
    // Only the stock of bread shortens this period; a draw of 100 becomes 33, whatever the
    // upgrades.
    _nextCheckFrequency = IsAboveCapacity(ResourceType::Bread) ? drawn / 3 : drawn;
}

std::string AdsOfferService_SpawnGuestsEvent_Wizardry::RateText() const {
    return FennowKitGameConfig::Current().SpawnGuestsWizardryInterval;
}

void AdsOfferService_SpawnGuestsEvent_Wizardry::DefineNextTimer() {
    _nextCheckFrequency = DrawPeriod();
}

// These guests need rooms, so the check follows the reception and the free places instead of the
// bar used by the other event taxis.
void AdsOfferService_SpawnGuestsEvent_Wizardry::CheckSpawn() {
    if (!IsHere()) return;
    const Shared<ServiceBuilding> reception = BuildingOf(BuildingServiceType::Reception);
    if (!reception) return SetCanOffer(false);
    const ViewCommonVars& vars = Get::ViewVars();
    SetCanOffer(vars.RoomsTotalCapacity.Value() - vars.RoomsTotalOccupancy.Value() >=
                    _spawnedGuestsAmount &&
                IsOpenInTheComingHour(reception));
}

void AdsOfferService_SpawnGuestsEventCart::Init() {
    Subscribe<EventLocationLoaded>([this](const auto&) { DefineNextTimer(); });
    SubscribeOnView(&AdsOfferService_SpawnGuestsEventCart::OnRefuse);
    AdsOfferService_SpawnGuestsBase::Init();
}

// Writes the carts' own shown value, so the taxi offer of the same location keeps its state.
void AdsOfferService_SpawnGuestsEventCart::SetCanOffer(bool canOffer) {
    _canOffer = canOffer;
    PublishOfferAvailability(Get::ViewVars().SpawnGuestsOfferAvailable_EventCarts, canOffer);
}

bool AdsOfferService_SpawnGuestsEventCart::IsCartLocation() const {
    const LocationType here = Get::ViewVars().CurrentLocationType.Value();
    return here == LocationType::BreweryEvent || here == LocationType::ChocolateEvent;
}

bool AdsOfferService_SpawnGuestsEventCart::CheckAdsOffer(AdsOfferType adsOfferType) const {
    return _canOffer && IsCartLocation() && adsOfferType == AdsOfferType::TaxiEventCart;
}

void AdsOfferService_SpawnGuestsEventCart::SetSpawnedGuestsAmount() {
    // Lowers the flag on a load elsewhere, so that an offer from a cart location does not carry
    // over.
    if (!IsCartLocation()) return SetCanOffer(false);
    _spawnedGuestsAmount = Gameplay().GuestsSpawnedByTaxiAds_EventCart;
    Get::ViewVars().SpawnGuestsOfferAmount_EventCarts.SetValue(_spawnedGuestsAmount);
}

void AdsOfferService_SpawnGuestsEventCart::CheckSpawn() {
    const Shared<ServiceBuilding> export_ = BuildingOf(BuildingServiceType::Export);
    // A missing export gives false here, whereas the taxi checks for the bar return and leave
    // their flag alone.
    SetCanOffer(export_ && export_->State() == BuildingState::Open &&
                IsOpenInTheComingHour(export_));
}

void AdsOfferService_SpawnGuestsEventCart::DefineNextTimer() {
    const Shared<ServiceBuilding> export_ = BuildingOf(BuildingServiceType::Export);
    if (!export_) return;
    if (!_spawnRate) _spawnRate = ParseRate(FennowKitGameConfig::Current().SpawnGuestsEventCart);
    const int drawn = Random::Range(_spawnRate->first, _spawnRate->second);
    const ResourceType cartResource =
        Get::ViewVars().CurrentLocationType.Value() == LocationType::ChocolateEvent
            ? ResourceType::Chocolate
            : ResourceType::Beer;
    // The cut is deeper than for the taxis: a draw of 100 becomes 25 with the stock above
    // capacity, then 12 with a well-upgraded export.
    _nextCheckFrequency = IsAboveCapacity(cartResource) ? drawn / 4 : drawn;
    if (IsWellUpgraded(export_, ProgressFactor)) _nextCheckFrequency /= 2;
}

void AdsOfferService_SpawnGuestsEventCart::OnRequestSpawnGuests(
    const EventRequestSpawnGuestsOffer& e) {
    if (!CheckAdsOffer(e.AdsOfferType)) return;
    StartSpawnVideo(SpawnPlacements().TaxiOfferEventCart,
                    {this, &AdsOfferService_SpawnGuestsEventCart::UseOffer});
    DefineNextTimer();
    SetCanOffer(false);
}

void AdsOfferService_SpawnGuestsEventCart::UseOffer() {
    SpawnGroup(InteractableObjectActorType::BreweryCart, Spacing);
    CountSpawnOffer(AdsOfferType::TaxiEventCart);
    DefineNextTimer();
    SetCanOffer(false);
}

void AdsOfferService_SpawnGuestsEventCart::OnRefuse(const EventRequestSpawnGuestsRefuse& e) {
    // The place is tested first because CheckAdsOffer needs the offer type read from it.
    if (!e.Place || !CheckAdsOffer(e.Place->AdsOfferType)) return;
    DefineNextTimer();
    SetCanOffer(false);
}

} // namespace Source
