/*
 * Replaces the current location with another: the old one is unloaded, the new one's settings,
 * prefab and balance data are looked up, and only then is the view created and the saved model
 * brought up to date. The loaded event then goes out as a coroutine, and its completion callback
 * marks the location as loaded and hides the loading screen. Unloading runs the other way, with
 * its event first, while the view and id still exist.
 */
#include "world/locations/location_load_service.h"

#include "content/content_manager_service.h"
#include "core/utilities/location_info_util.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "state/progress/progress_validation_service.h"
#include "world/buildings/buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

void ShowCurrentLocation(const std::string& id, LocationType type) {
    Guarded([&] {
        Get::ViewVars().CurrentLocationId.SetValue(id);
        Get::ViewVars().CurrentLocationType.SetValue(type);
    });
}

} // namespace

bool LocationLoadService::LoadLocation(std::string id, Action<> hideLoading,
                                       Shared<LocationModel> model) {
    // Has to come first, since unloading needs the old id and view, which are overwritten below.
    // The old location is therefore gone even if the new one is then refused.
    UnloadLocation();
    const Shared<LocationInfo> info = Get::Service<LocationsCacheSystem>()->GetData(id);
    if (!info) {
        Log::Error("No location info about such id (" + id + "). Location load denied.");
        return false;
    }
    _currentLocationId = id;
    const Handle<LocationView> prefab =
        Get::Service<CDN::ContentManagerService>()->LoadLocation(id);
    if (!prefab) {
        Log::Error(Format("Location view prefab {0} not found. Location id: {0}.", id));
        return false;
    }

    const Shared<LocationEconomy> economy = LocationInfoUtil::GetLocationEconomy(*info);
    if (!economy) {
        Log::Error(Format("Location economy {0} not found. Location id: {0}.", id));
        return false;
    }

    // From here on the load no longer returns false; the lookups that can refuse it are done.
    ShowCurrentLocation(id, info->LocationType);
    _currentLocationInfo = info;
    _currentEconomy = economy;
    _serviceTypes = _currentEconomy->GetServiceBuildingTypes();
    _currentLocationView = Instantiate(prefab, Vec3{}, Quat{});

    // A model handed in by the caller takes precedence over the one in the player's progress.
    if (!model) model = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(id);
    UpdateSavedModel(model);
    // Read before the event goes out and passed on by value, so a listener that changes
    // `LastUnixTime` cannot alter the answer for `FinishLoading`.
    const bool isFirstVisit = model->LastUnixTime == 0;
    if (isFirstVisit) PrepareFirstVisit(*model);

    PublishCoroutine(EventLocationLoaded{.Id = id,
                                         .Economy = _currentEconomy,
                                         .View = _currentLocationView,
                                         .Model = model,
                                         .Info = info},
                     {this, [=, this] { FinishLoading(isFirstVisit, hideLoading); }});
    return true;
}

// Needs the current balance data and settings to be set already. It runs before the loaded event,
// so listeners receive a model that has been through all three steps.
void LocationLoadService::UpdateSavedModel(const Shared<LocationModel>& model) const {
    const auto validation = Get::Service<ProgressValidationService>();
    validation->ValidateLocationModel_040(*model, *_currentEconomy);
    validation->ValidateLocationModel_060(*model, *_currentLocationInfo);
    validation->ValidateLocationModel_070(*model, *_currentEconomy);
}

void LocationLoadService::PrepareFirstVisit(LocationModel& model) const {
    Get::Service<AnalyticsService>()->Events->LocationOpen();
    const auto constant = _currentEconomy->GetLocationConstantValue("SoftCurrencyStartValue");
    const int startMoney = ParseInt(constant.value_or("")).value_or(0);
    // Raises the money but never lowers it: with a start value of 500, a model holding 0 gets 500
    // and one holding 800 keeps 800. A missing or unreadable constant counts as 0.
    model.SoftCurrency = std::max(model.SoftCurrency, static_cast<float>(startMoney));
}

// A failing listener must not leave the player behind the loading screen.
void LocationLoadService::FinishLoading(bool isFirstVisit, const Action<>& hideLoading) {
    _isLocationLoaded = true;
    if (isFirstVisit) {
        const GameDayTime startTime = _currentLocationInfo->LocationStartTime;
        Guarded([&] { Get::Service<GameTimeService>()->SetTime(startTime); });
    }
    // The type was already set when the load began; its event is raised again now that the
    // location stands.
    Guarded([] { Get::ViewVars().CurrentLocationType.ForceEvent(); });
    hideLoading();
}

void LocationLoadService::UnloadLocation() {
    // Without a view there is nothing to take down, so a first load or a repeated unload passes
    // through with no event or analytics.
    if (!_currentLocationView || _currentLocationId.empty()) return;
    Get::Service<AnalyticsService>()->Events->LocationClose();
    Publish(EventLocationUnloaded{.Id = _currentLocationId});
    // The field is emptied before the node is destroyed, so code that runs during the destruction
    // does not find the old view there. The content is released only afterwards, and the id is
    // kept until then because the release needs it.
    std::exchange(_currentLocationView, nullptr)->GetNode().Destroy();
    Get::Service<CDN::ContentManagerService>()->UnLoadLocation(_currentLocationId);
    _currentLocationId.clear();
    _isLocationLoaded = false;
    ShowCurrentLocation("", LocationType::Regular);
}

// Compares numbers only, not which buildings they are. The id is checked too, because the balance
// data outlives an unload.
bool LocationLoadService::IsLocationBuilt() const {
    return !_currentLocationId.empty() && _currentEconomy &&
           Get::Service<BuildingsSystem>()->GetBuildingsCount() ==
               _currentEconomy->OpenBuildingInfo.Count();
}

} // namespace Source
