/*
 * Turns the bought upgrade levels of the loaded location into a progress share, the share into
 * stars, and the stars into events and view values. `Recalculate` does this after a location loads
 * and after a building is bought or upgraded. It publishes the location's new count first, because
 * `LocationsSystem` answers that event by updating the item that `TotalStars` sums.
 * `_currentLocation` is set on loading, so a location must be loaded before building events
 * arrive.
 */
#include "world/locations/location_stars_system.h"

#include "core/settings/settings_linker.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/model/building_menu_args.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "state/model/balance/global_economy.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr int NewStarWindowPriority = 5;

int MaxLocationStars() { return Get::Settings().Gameplay->MaxLocationStars; }

Handle<BuildingView> BuildingOfShownMenu(const PopupManager& popups) {
    for (const Handle<IPopup>& popup : popups.GetIsBackPopups()) {
        const auto* menu = popup->Args().TryAs<BuildingMenuArgs>();
        if (menu && popup->IsShowed()) return menu->View;
    }
    return nullptr;
}

} // namespace

void LocationStarsSystem::Init() {
    _buildingsSystem = Get::Service<BuildingsSystem>();
    _locationsSystem = Get::Service<LocationsSystem>();
    _locationLoadService = Get::Service<LocationLoadService>();
    Subscribe(&LocationStarsSystem::OnLocationLoaded);
    Subscribe<EventBuildingPurchased>(&LocationStarsSystem::Recalculate);
    Subscribe<EventBuildingUpgraded>(&LocationStarsSystem::OnBuildingUpgraded);
}

void LocationStarsSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    _currentLocation = e.Model;
    // Event locations and unbought ones add nothing: with a limit of 5 and three bought regular
    // locations the maximum is 15. It is worked out on loading, so a later purchase counts from
    // the next load.
    const int ownedInns = _locationsSystem->Locations().CountIf([](const auto& item) {
        return item->IsPurchased.Value() && item->LocationType == LocationType::Regular;
    });
    _globalMaxStarsCount = MaxLocationStars() * ownedInns;
    Guarded([&] { Get::ViewVars().GlobalMaxLocationStars.SetValue(_globalMaxStarsCount); });
    Recalculate();
}

// The saved stars change within `Recalculate`, through the handlers of its event.
void LocationStarsSystem::OnBuildingUpgraded() {
    const int before = _currentLocation->Stars;
    Recalculate();
    // With a limit of 5, going from 4 to 5 announces completion, while going from 3 to 4 or
    // staying at 5 does not.
    if (_currentLocation->Stars == before || _currentLocation->Stars != MaxLocationStars()) return;
    Publish(EventLocationCompleted{.LocationId = _locationLoadService->CurrentLocationId()});
    Log::Info("LOCATION COMPLETED");
}

void LocationStarsSystem::Recalculate() {
    ViewCommonVars& view = Get::ViewVars();
    const Shared<LocationInfo> location = _locationLoadService->CurrentLocationInfo();
    const bool isRegular = location->LocationType == LocationType::Regular;
    // Read before the event below is published, since its handlers change the total.
    const int previousTotal = _locationsSystem->TotalStars();

    const float progress = CalculateProgress();
    Guarded([&] { view.CurrentLocationStarsProgress.SetValue(progress); });
    const int stars = StarsFor(progress);
    if (isRegular && stars != _currentLocation->Stars) {
        Publish(EventLocationStarsChanged{.LocationId = location->Id, .StarsAmount = stars});
    }
    Guarded([&] { view.CurrentLocationStarsAmount.SetValue(stars); });

    const int total = _locationsSystem->TotalStars();
    // Stores the new total and stops if it equals the last one stored.
    if (std::exchange(_globalStarsCount, total) == total) return;
    Guarded([&] { view.GlobalLocationStars.SetValue(total); });
    Publish(EventGlobalStarsChanged{.Stars = total});
    // Compares totals within this call, not with the stored count. If a save with 12 stars has
    // just loaded, the stored count goes from 0 to 12, but both totals here are 12 and no window
    // opens.
    if (isRegular && previousTotal < total) ShowNewStarWindow(total);
    const Handle<AudioHandler> audio = AudioHandler::Instance();
    if (_isSoundAllowed && audio) audio->Play(GlobalStarsChangedSFX);
}

// Not a number, and so worth no star, when no level counts.
float LocationStarsSystem::CalculateProgress() const {
    int bought = 0;
    int total = 0;
    for (const Shared<Building>& building : _buildingsSystem->Buildings()) {
        for (const auto& [upgradeId, level] : building->Upgrades()) {
            if (building->IsHardCurrencyUpgrade(upgradeId)) continue;
            // Levels of a closed building raise the total but not the bought sum. An open building
            // at level 3 of 5 beside a closed one with 5 levels gives 3 / 10 = 0.3.
            total += building->GetUpgradeMaxLevel(upgradeId);
            if (building->IsOpen()) bought += level;
        }
    }
    return static_cast<float>(bought) / static_cast<float>(total);
}

int LocationStarsSystem::StarsFor(float progress) const {
    const List<float> thresholds =
        Get::GlobalEconomy().GetStarsDistribution(_locationLoadService->CurrentLocationId());
    int stars = 0;
    for (int i = 0; i < thresholds.Count(); ++i) {
        // The last threshold reached decides, so the list should ascend. With 0.2, 0.5 and 0.9, a
        // progress of 0.5 gives 2 stars. Not-a-number fails each comparison and gives 0.
        if (progress >= thresholds[i]) stars = i + 1;
    }
    return stars;
}

void LocationStarsSystem::ShowNewStarWindow(int globalStars) {
    const Handle<PopupManager> popups = PopupManager::Instance();
    // Noted before `CloseAllEscapables` below can close the menu. Without a shown menu, a building
    // noted earlier is kept.
    if (const auto building = BuildingOfShownMenu(*popups)) _lastMenuBuilding = building;
    const Handle<IPopup> window = popups->GetPopupByType(PopupType::NewStarWindow);
    if (!window) return;
    // Removing first keeps a single handler when more stars arrive before the window closes.
    window->OnClosePopup.RemoveAllOf(this);
    window->OnClosePopup.Add(this, &LocationStarsSystem::OnNewStarWindowClosed);

    const int prestigeLevel = Get::Service<ProgressStorageService>()->ProgressData()->PrestigeLevel;
    const float rating = Get::GlobalEconomy().GetStarsRating(globalStars, prestigeLevel);
    Get::Service<PopupQueueService>()->RequestPopupShow(PopupType::NewStarWindow, rating, {},
                                                        NewStarWindowPriority);
    popups->CloseAllEscapables();
}

void LocationStarsSystem::OnNewStarWindowClosed() {
    // The exchange clears the note, so a later closing does not select the same building again.
    if (const Handle<BuildingView> building = std::exchange(_lastMenuBuilding, nullptr)) {
        PublishOnView(EventBuildingViewSelection{.View = building});
    }
    const Handle<IPopup> window =
        PopupManager::Instance()->GetPopupByType(PopupType::NewStarWindow);
    window->OnClosePopup.RemoveAllOf(this);
}

} // namespace Source
