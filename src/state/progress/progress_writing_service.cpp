/*
 * Subscribes to clock, location, building, landmark, stock and player events, copies what they
 * report into the player's progress record and in many cases asks the storage service for a save.
 * Init fetches the three services before subscribing, because the handlers reach the record
 * through them. Data of one location is found through the surfing service, and handlers that mean
 * the loaded location take its id from the loader. Some handlers change the record without saving;
 * their changes wait for the next save, which the real-time tick requests when none has happened
 * for a while.
 */
#include "state/progress/progress_writing_service.h"

#include "features/model/feature_events.h"
#include "features/model/landmark_events.h"
#include "quests/model/tutorial_events.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/model/ads_events.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/resource_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

namespace Source {
namespace {

// Compared with the age of the last save on each real second: at 29 seconds nothing happens, at 30
// a save is requested.
constexpr double MostSecondsWithoutSave = 30;
// Used both to shorten a build and to count the minutes skipped, so the two stay in step.
constexpr int LandmarkSkipMinutes = 30;

} // namespace

void ProgressWritingService::Init() {
    _surfing = Get::Service<ProgressSurfingService>();
    _storage = Get::Service<ProgressStorageService>();
    _locationLoader = Get::Service<LocationLoadService>();
    FollowClock();
    FollowLocations();
    FollowBuildings();
    FollowLandmarks();
    FollowStock();
    FollowPlayer();
}

void ProgressWritingService::FollowClock() {
    GameTimeService& clock = *Get::Service<GameTimeService>();
    clock.OnRealTimeSecond.Add(this, &ProgressWritingService::OnRealTimeSecond);
    clock.OnGameTimeHour.Add(this, [this](TimeSpan gameTime) {
        Progress().GameDayHours = gameTime.Hours();
        Save();
    });
}

void ProgressWritingService::FollowLocations() {
    Subscribe(&ProgressWritingService::OnStarsChanged);
    // Sets the flag without a save of its own, and creates the location's record if there is none
    // yet.
    Subscribe<EventLocationPurchased>(
        [this](const auto& e) { _surfing->GetOrCreateLocation(e.LocationId)->IsPurchased = true; });
    Subscribe<EventLocationTravel>([this](const auto& e) {
        // From here on ActiveLocation names the destination, even if the old location is still the
        // loaded one. OnRealTimeSecond compares the two for that reason.
        Progress().ActiveLocation = e.ToLocationId;
        Save(true);
    });
    Subscribe<EventPinataHitApply>([this] {
        ++Progress().PinataData.GetOrAdd(CurrentLocationId());
        Save();
    });
}

void ProgressWritingService::FollowBuildings() {
    Subscribe(&ProgressWritingService::OnBuildingUpgraded);
    Subscribe(&ProgressWritingService::OnBuildingStateChanged);
    Subscribe<EventBuildingEmployeesChanged>([this](const auto& e) {
        CurrentLocation().Employees.Set(e.Building->BuildingId(), e.CurrentEmployeesCount);
        Save();
    });
    Subscribe<EventRoomOccupationChanged>([this](const auto& e) {
        CurrentLocation().RoomsOccupationCount.Set(e.BuildingId, e.GuestsCount);
    });
    Subscribe<EventRoomDirtyStateChanged>([this](const auto& e) {
        // OnBuildingStateChanged removes the record of a closed building, so a late change of dirt
        // must not be written for a closed room.
        if (e.Room->State() == BuildingState::Closed) return;
        _surfing->GetBuilding(CurrentLocationId(), e.Room->BuildingId(), true)->IsDirty = e.IsDirty;
    });
}

void ProgressWritingService::FollowLandmarks() {
    Subscribe(&ProgressWritingService::OnLandmarkTimeSkip);
    // Writes nothing into the record itself; it only asks for the save at high priority.
    Subscribe<EventLandmarkBuildEnded>([this] { Save(true); });
    Subscribe<EventLandmarkStartBuild>([this](const auto& e) {
        const auto landmark = _surfing->GetLandmark(e.LocationId);
        landmark->IsInProgressBuild = true;
        landmark->EndBuildingTime = e.EndBuildTime;
        Save();
    });
}

void ProgressWritingService::FollowStock() {
    Subscribe(&ProgressWritingService::OnCurrencyChanged);
    Subscribe<EventResourceChanged>([this](const auto& e) {
        // Stock may change while no location is loaded, and CurrentLocation would then throw. The
        // value is not recorded in that case, but the save is still requested.
        if (HasCurrentLocation())
            CurrentLocation().TimeLimitedData->ResourcesCurrent.Set(e.Type, e.Value);
        Save();
    });
    Subscribe<EventResourceSalesChanged>([this](const auto& e) {
        if (HasCurrentLocation())
            CurrentLocation().TimeLimitedData->ResourcesSold.Set(e.Type, e.Value);
        Save();
    });
}

void ProgressWritingService::FollowPlayer() {
    Subscribe(&ProgressWritingService::OnTutorialModuleCompleted);
    Subscribe(&ProgressWritingService::OnTimeBonusClaimed);
    Get::Service<AdsOfferService_VipCampaign>()->OnVipCampaignLeftTime.Add(
        this, &ProgressWritingService::OnVipCampaignLeftTime);
    // Gaining a campaign and its countdown share one handler. Both report the whole time left, so
    // the value is replaced and never added up.
    Subscribe<EventVipCampaignGained>(
        [this](const auto& e) { OnVipCampaignLeftTime(e.CurrentTimeLeft); });
    Subscribe<EventProgressLoaded>([this] {
        constexpr int current = ProgressStorageService::CURRENT_SAVE_VERSION;
        // The exchange stamps the current version and returns the one that was loaded, so a save
        // is requested only if the two differ.
        if (std::exchange(Progress().SaveVersion, current) != current) Save();
    });
}

void ProgressWritingService::OnVipCampaignLeftTime(float secondsLeft) {
    Progress().VipCampaignLeftTime = secondsLeft;
    Save();
}

void ProgressWritingService::OnRealTimeSecond() {
    // The clock can tick before any progress exists, and Progress() dereferences the pointer
    // unchecked.
    if (!_storage->ProgressData()) return;
    const std::int64_t now = DateTimeUtils::GetCurrentUnixTime();
    Progress().UnixTime = now;
    // IsLocationLoaded has to come first, because CurrentLocationId throws without a location. The
    // second test stops stamping a location that the player is already travelling away from.
    if (_locationLoader->IsLocationLoaded() && CurrentLocationId() == Progress().ActiveLocation) {
        CurrentLocation().LastUnixTime = now;
    }
    // Measured from the storage's own last save time, so saves that other handlers asked for also
    // push this one back.
    if ((DateTime::Now() - _storage->LastSaveTime()).TotalSeconds() >= MostSecondsWithoutSave)
        Save();
}

void ProgressWritingService::OnStarsChanged(const EventLocationStarsChanged& e) {
    // Uses the id from the event, since the stars need not belong to the loaded location.
    _surfing->GetOrCreateLocation(e.LocationId)->Stars = e.StarsAmount;
    // The total is summed from the live locations, not from the save, and is needed only for
    // analytics.
    const int totalStars = Get::Service<LocationsSystem>()->Locations().Sum(
        [](const auto& location) { return location->CurrentStars.Value(); });
    AnalyticsEvents& analytics = *Get::Service<AnalyticsService>()->Events;
    analytics.LocationStarObtain(e.StarsAmount, totalStars);
    if (e.StarsAmount == LocationModel::MaxStars) analytics.LocationPassed();
}

void ProgressWritingService::OnBuildingUpgraded(const EventBuildingUpgraded& e) {
    _surfing->GetBuilding(CurrentLocationId(), e.BuildingId, true)
        ->Upgrades.Set(e.UpgradeId, e.Level);
    // The permanent record keeps the highest level ever reached. If it holds 5 and the event
    // reports 3, the building's own record becomes 3 and the permanent one stays 5; with no entry
    // yet, it takes the reported level.
    if (e.IsPermanent) {
        auto& permanent = _surfing->GetPermanent(CurrentLocationId(), e.BuildingId)->Upgrades;
        permanent.Set(e.UpgradeId, std::max(e.Level, permanent.GetOr(e.UpgradeId, e.Level)));
    }
    Save();
}

void ProgressWritingService::OnBuildingStateChanged(const EventBuildingStateChanged& e) {
    // The result is not used: the call is made so that an open building has a record even before
    // its first upgrade. Closing removes that record with all it holds, and any other state leaves
    // it alone.
    if (e.State == BuildingState::Open)
        _surfing->GetBuilding(CurrentLocationId(), e.BuildingId, true);
    if (e.State == BuildingState::Closed) CurrentLocation().Buildings.Remove(e.BuildingId);
}

void ProgressWritingService::OnLandmarkTimeSkip(const EventLandmarkTimeSkip& e) {
    const auto landmark = _surfing->GetLandmark(e.LocationId);
    // An end at 15:00 moves to 14:30. The tally below counts minutes, not skips, so two hard skips
    // add 60 under the hard key.
    landmark->EndBuildingTime = landmark->EndBuildingTime.AddMinutes(-LandmarkSkipMinutes);
    const int key = e.IsHard ? LandmarkModel::HardSkipKey : LandmarkModel::FreeSkipKey;
    landmark->SkipsData.GetOrAdd(key) += LandmarkSkipMinutes;
    Save();
}

void ProgressWritingService::OnCurrencyChanged(const EventCurrencyChanged& e) {
    // Hard currency belongs to the player and is saved at high priority. Soft currency belongs to
    // the loaded location, so without one its change is not recorded.
    const bool isHard = e.Type == CurrencyType::Hard;
    if (isHard) {
        Progress().HardCurrency = e.Value;
    } else if (HasCurrentLocation()) {
        CurrentLocation().SoftCurrency = e.Value;
    }
    Save(isHard);
}

void ProgressWritingService::OnTutorialModuleCompleted(const EventTutorialModuleCompleted& e) {
    List<std::string>& completed = Progress().CompletedTutorModules;
    // A module is listed once; a repeated completion returns before the forced save.
    if (completed.Contains(e.CompletedModuleId)) return;
    completed.Add(e.CompletedModuleId);
    _storage->ForceSaveProgress(true, false, "EventTutorialModuleCompleted;");
}

void ProgressWritingService::OnTimeBonusClaimed(const EventTimeBonusClaimed& e) {
    Progress().ActionEventUnixTime.Set(e.SaveTimeKey, e.DailyBonusClaimUnixTime);
    // The claim time is recorded either way. Without IsNeedSave it reaches the disk with a later
    // save.
    if (e.IsNeedSave) _storage->SaveProgress(true, true, "EventTimeBonusClaimed;" + e.Source);
}

// Precondition: the progress is loaded. Of the handlers here, only OnRealTimeSecond checks this.
PlayerProgressData& ProgressWritingService::Progress() const { return *_storage->ProgressData(); }

const std::string& ProgressWritingService::CurrentLocationId() const {
    if (!HasCurrentLocation()) throw StateError("No location is loaded");
    return _locationLoader->CurrentLocationId();
}

// Creates the record if it is missing, and throws without a loaded location, so handlers that can
// run at such a time ask HasCurrentLocation first.
LocationModel& ProgressWritingService::CurrentLocation() const {
    return *_surfing->GetOrCreateLocation(CurrentLocationId());
}

bool ProgressWritingService::HasCurrentLocation() const {
    return !_locationLoader->CurrentLocationId().empty();
}

void ProgressWritingService::Save(bool highPriority) const { _storage->SaveProgress(highPriority); }

} // namespace Source
