/*
 * Runs the timed construction of landmarks. Once progress is loaded, a tick every real second
 * walks the cached locations, ends the steps whose time has passed, refreshes what the views show
 * and sets the badges for landmarks that wait for the player. The saved model holds level and
 * times, while the view origin is built from balance data on first request and kept in the view
 * variables by location id. Upgrade and skip requests act on the building made last by
 * CreateBuilding, so that call has to come before them.
 */
#include "features/landmarks/landmark_service.h"

#include "content/content_manager_service.h"
#include "core/utilities/location_info_util.h"
#include "features/gating/feature_service.h"
#include "features/model/landmark_events.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/shop_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/currency_system.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/landmark_building.h"
#include "world/clock/game_time_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source::Landmarks {

namespace {

// Callers here dereference the result directly, so they rely on a record for every id they pass.
Shared<LandmarkModel> ModelOf(const std::string& locationId) {
    return Get::Service<ProgressSurfingService>()->GetLandmark(locationId);
}

Shared<LandmarkEconomyData> EconomyOf(const LocationInfo& location) {
    const Shared<LocationEconomy> economy = LocationInfoUtil::GetLocationEconomy(location);
    return economy ? economy->GetLandmark() : nullptr;
}

const std::string& CurrentLocation() { return Get::ViewVars().CurrentLocationId; }

void FillOrigin(LandmarkBuildingViewOrigin& origin, const LocationInfo& location,
                const LandmarkEconomyData& economy) {
    const LandmarkUpgradesList& steps = economy.LandmarkUpgrades;
    // The saved level can lie above the number of steps if the balance lists fewer: level 7 with 5
    // steps is shown as 5. The model itself keeps its 7.
    origin.CurrentLevel.SetValue(Clamp(ModelOf(location.Id)->UpgradeLevel, 0, steps.Count()));
    origin.RequiredStars = economy.RequiredStar;
    origin.ID = economy.Name;
    origin.SkipPrice = economy.SkipPrice;
    origin.RewardBonus = economy.RewardBonus;
    origin.IsLocationContainLandmark = true;
    for (int i = 0; i < steps.Count(); ++i) origin.Upgrades.Set(i, steps[i]);
    origin.Sketch = location.GetCustomIcon("LandmarkSketch");
    origin.FinalSprite = location.GetCustomIcon("LandmarkFinal");
    origin.RewardIcon = location.GetCustomIcon("LandmarkReward");
}

} // namespace

void LandmarkService::Init() {
    Subscribe<EventProgressLoaded>(&LandmarkService::OnProgressLoaded);
    Subscribe<EventLocationLoaded>(
        [this](const EventLocationLoaded& e) { TryResumeLandmarkConstruction(e.Id); });
    SubscribeOnView<EventUpgradeLandmark>(&LandmarkService::OnUpgradeRequest);
    SubscribeOnView<EventLandmarkHardCurrencyTimeSkip>(&LandmarkService::OnHardCurrencySkip);
    // An end time of now leaves the step no time to wait for.
    SubscribeOnView<EventLandmarkFullUpgradeDebug>([this] { OnBuildingStart(DateTime::UtcNow()); });
}

Shared<LandmarkBuilding>
LandmarkService::CreateBuilding(const Shared<LandmarkEconomyData>& landmarkBuildingEconomy) {
    // Someone else may still hold the previous building, so its signal is cut off before the new
    // one is connected. Otherwise both could report a start here.
    if (_building) _building->OnBuildStart.RemoveAllOf(this);
    _building = Make<LandmarkBuilding>(landmarkBuildingEconomy,
                                       GetViewOriginForLandmark(CurrentLocation()));
    _building->OnBuildStart.Add(this, &LandmarkService::OnBuildingStart);
    return _building;
}

// Looks in the cache of origins, then among the locations found without a landmark, and only then
// asks for the location and its balance data. The origin stays cached until progress is loaded
// again.
Shared<LandmarkBuildingViewOrigin>
LandmarkService::GetViewOriginForLandmark(const std::string& locationId) {
    auto& origins = Get::ViewVars().AllLandmarksOrigin;
    if (origins.Contains(locationId)) return origins.At(locationId);
    if (IsKnownWithoutLandmark(locationId)) return nullptr;
    const Shared<LocationInfo> location = Get::Service<LocationsCacheSystem>()->GetData(locationId);
    // An unknown location is not remembered as lacking a landmark, so the next call looks it up
    // again.
    if (!location) return nullptr;
    const Shared<LandmarkEconomyData> economy = EconomyOf(*location);
    if (!economy) {
        _foundWithout.Add(locationId);
        return nullptr;
    }

    const auto origin = Make<LandmarkBuildingViewOrigin>();
    origins.Add(locationId, origin);
    FillOrigin(*origin, *location, *economy);
    // The balance data may have been installed only after the progress was loaded.
    UpdateLocationStatus(*location);
    return origin;
}

bool LandmarkService::IsKnownWithoutLandmark(const std::string& locationId) {
    const int installations = Get::Service<CDN::ContentManagerService>()->Installations();
    // Newly installed content may bring the missing balance data, so a changed count voids all
    // earlier misses.
    if (installations != _installationsSeen) {
        _foundWithout.Clear();
        _installationsSeen = installations;
    }
    return _foundWithout.Contains(locationId);
}

// Compares the saved level with the number of steps: of 5 steps, level 4 returns early and level 5
// unlocks the feature. Calling it again for a finished landmark sets the same values, which lets
// loading, origin creation and FinishStep all use it.
void LandmarkService::UpdateLocationStatus(const LocationInfo& location) {
    const Shared<LandmarkModel> model = ModelOf(location.Id);
    if (!model->IsLocationContainLandmark) return;
    const Shared<LandmarkEconomyData> economy = EconomyOf(location);
    if (!economy || model->UpgradeLevel < economy->LandmarkUpgrades.Count()) return;
    Get::Service<FeatureService>()->SetFeatureStatusByProgress(
        economy->RewardBonus, FeatureChecker::FeatureStatusType::Unlocked);
    model->IsCompleted = true;
}

bool LandmarkService::TryPauseLandmarkConstruction(const std::string& locationId) {
    LandmarkModel& model = *ModelOf(locationId);
    // The end time stands still during a pause, so pausing twice would lose time: with 90 seconds
    // left, a second call a minute later would store 30.
    if (!model.IsInProgressBuild || IsLandmarkConstructionPaused(locationId)) return false;
    // Zero or less does not count as paused, so a step that is already over is still finished by
    // the tick.
    model.PauseBuildingSecondsLeft =
        ToInt((model.EndBuildingTime - DateTime::UtcNow()).TotalSeconds());
    return true;
}

bool LandmarkService::TryResumeLandmarkConstruction(const std::string& locationId) {
    LandmarkModel& model = *ModelOf(locationId);
    if (!model.IsInProgressBuild || !IsLandmarkConstructionPaused(locationId)) return false;
    // Taking the stored seconds also resets them to 0, which ends the pause. With 90 left, a step
    // resumed at 12:00:00 ends at 12:01:30.
    model.EndBuildingTime =
        DateTime::UtcNow().AddSeconds(std::exchange(model.PauseBuildingSecondsLeft, 0));
    return true;
}

void LandmarkService::PauseAllLandmarkConstructions() {
    // Covers the locations whose origin has been built, which the tick does for each cached
    // location with a landmark.
    for (const std::string& id : Get::ViewVars().AllLandmarksOrigin.Keys())
        TryPauseLandmarkConstruction(id);
}

bool LandmarkService::IsLandmarkConstructionPaused(const std::string& locationId) const {
    return ModelOf(locationId)->PauseBuildingSecondsLeft > 0;
}

void LandmarkService::OnProgressLoaded() {
    Signal<>& second = Get::Service<GameTimeService>()->OnRealTimeSecond;
    // Progress can be loaded more than once. Removing the handler first keeps it from running
    // twice a second.
    second.Remove(this, &LandmarkService::CheckIsTimePassed);
    second.Add(this, &LandmarkService::CheckIsTimePassed);

    // Origins carry levels from the previous progress, so they are dropped and rebuilt from the
    // new models on demand.
    Get::ViewVars().AllLandmarksOrigin.Clear();
    _foundWithout.Clear();
    for (const Shared<LocationInfo>& location :
         Get::Service<LocationsCacheSystem>()->CachedLocations()) {
        UpdateLocationStatus(*location);
    }
}

void LandmarkService::OnUpgradeRequest() {
    if (!ModelOf(CurrentLocation())->IsInProgressBuild) _building->TryStartBuild();
}

void LandmarkService::OnBuildingStart(DateTime endTime) {
    Publish(EventLandmarkStartBuild{.LocationId = CurrentLocation(), .EndBuildTime = endTime});
    Get::ViewVars().LandmarkBuildingView.Value()->OnConstruct();
}

void LandmarkService::OnHardCurrencySkip() {
    const LandmarkBuildingViewOrigin& origin = *_building->GetViewOrigin();
    const auto price = static_cast<float>(origin.SkipPrice);
    if (Get::ViewVars().Currencies.At(CurrencyType::Hard) < price)
        return PublishOnView(EventOpenShop{.OpensFrom = "Landmark"});

    const bool isBought =
        Get::Service<CurrencySystem>()->TryBuyWithGems(price, origin.ID + "Skip", {}, [] {
            Publish(EventLandmarkTimeSkip{.IsHard = true, .LocationId = CurrentLocation()});
        });
    // Checks at once, so that the player need not wait for the next tick to see the result.
    if (isBought) CheckIsTimePassed();
}

void LandmarkService::CheckIsTimePassed() {
    Map<std::string, bool>& waitingElsewhere =
        Get::Service<UINotificationService>()->LandmarkLocationNotification;
    // Rebuilt on each pass, so a location that no longer waits drops out.
    waitingElsewhere.Clear();
    for (const Shared<LocationInfo>& location :
         Get::Service<LocationsCacheSystem>()->CachedLocations()) {
        const std::string& id = location->Id;
        const Shared<LandmarkBuildingViewOrigin> origin = GetViewOriginForLandmark(id);
        // Check calls GetOrCreateLocation, so locations absent from the progress are left out
        // before it.
        if (!origin || !Get::Service<ProgressSurfingService>()->Progress()->Locations.Contains(id))
            continue;
        // A paused step keeps its old end time, which may have passed meanwhile. Check would take
        // it for finished.
        if (IsLandmarkConstructionPaused(id)) continue;

        const Shared<LandmarkModel> model = ModelOf(id);
        const bool isWaiting =
            model->IsLocationContainLandmark && Check(*location, *origin, *model);
        // The current location has a badge of its own, and all the others share one.
        if (id == CurrentLocation())
            UINotificationService::SetNotificationStatus(UINotificationType::LandmarkUnlocked,
                                                         isWaiting);
        else if (isWaiting)
            waitingElsewhere.Set(id, true);
    }
    UINotificationService::SetNotificationStatus(UINotificationType::LandmarkAnotherLocation,
                                                 !waitingElsewhere.IsEmpty());
}

bool LandmarkService::Check(const LocationInfo& location, LandmarkBuildingViewOrigin& origin,
                            LandmarkModel& model) {
    // The end moment itself still counts as running: a step ending at 12:00:00 is finished by the
    // first check after that.
    const bool isRunning = model.IsInProgressBuild && model.EndBuildingTime >= DateTime::UtcNow();
    // Comes before the waiting test, because it raises the level that the test reads.
    if (model.IsInProgressBuild && !isRunning) FinishStep(location, origin, model);

    // After the last step the level equals the number of steps, so a completed landmark no longer
    // waits, however many stars there are.
    const bool isWaiting =
        !isRunning && Get::ViewVars().GlobalLocationStars >= origin.RequiredStars &&
        Get::Service<ProgressSurfingService>()->GetOrCreateLocation(location.Id)->IsPurchased &&
        model.UpgradeLevel < origin.Upgrades.Count();
    Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AvailableData.Set(origin.ID,
                                                                                         isWaiting);
    origin.EndUpgradeTime = model.EndBuildingTime;
    origin.IsBildInProgress.SetValue(isRunning);
    return isWaiting;
}

void LandmarkService::FinishStep(const LocationInfo& location, LandmarkBuildingViewOrigin& origin,
                                 LandmarkModel& model) {
    // Cleared first, so the next tick does not finish the same step again.
    model.IsInProgressBuild = false;
    // The level must rise before UpdateLocationStatus compares it: going from 4 to 5 of 5 steps
    // unlocks the feature in this same call.
    origin.CurrentLevel.SetValue(++model.UpgradeLevel);
    UpdateLocationStatus(location);

    const bool isLastStep = origin.Upgrades.Count() == origin.CurrentLevel;
    Publish(EventLandmarkBuildEnded{.LocationId = location.Id,
                                    .IsLasTierComplete = isLastStep,
                                    .LandmarkBonusType = origin.RewardBonus});
    if (isLastStep) Get::Service<AnalyticsService>()->Events->LandmarkFinalUpgrade(origin.ID);
    // The completion badge is set only for the landmark where the player is, and not while the
    // management window is open.
    if (location.Id == CurrentLocation() &&
        !PopupManager::Instance()->IsPopupShowed(PopupType::ManagementWindow)) {
        UINotificationService::SetNotificationStatus(UINotificationType::LandmarkComplete, true);
    }
    // Skips are counted per step, so the next one begins with none.
    model.SkipsData.Clear();
}

} // namespace Source::Landmarks
