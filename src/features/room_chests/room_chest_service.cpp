/*
 * Keeps a timed chest offer for each room bought in the current location. Each offer is an origin,
 * which holds the time left and is shared with the view and the window, and a pooled view at the
 * room's sign, both keyed by building id. Purchase seconds are saved in the location model;
 * loading a location rebuilds the offers from them, ticks count them down, and unloading drops
 * them. A chest leaves when its time ends or when it is paid for.
 */
#include "features/room_chests/room_chest_service.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/ui_shop_link_util.h"
#include "features/inventory/inventory_service.h"
#include "features/model/feature_events.h"
#include "features/model/room_chest_view_origin.h"
#include "features/room_chests/room_chest_view.h"
#include "features/room_chests/room_chest_window.h"
#include "presentation/buildings/building_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

std::int64_t UnixNow() { return DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()); }

void Save() { Get::Service<ProgressStorageService>()->SaveProgress(false, false, ""); }

} // namespace

void RoomChestService::Init() {
    Subscribe<EventLocationLoaded>(&RoomChestService::OnLocationLoaded);
    Subscribe<EventProgressLoaded>(&RoomChestService::OnProgressLoaded);
    Subscribe<EventLocationUnloaded>(&RoomChestService::OnLocationUnloaded);
    Subscribe<EventBuildingPurchased>(&RoomChestService::OnBuildingPurchased);
    Subscribe<EventRoomChestClicked>(&RoomChestService::OnRoomChestClicked);
}

void RoomChestService::OnProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<RoomChestEconomyData>();
    Signal<TimeSpan, float>& tick = Get::Service<GameTimeService>()->OnGameTimeTick;
    // Progress can load more than once in a session, as after a prestige rank-up. Without removing
    // the old listener each tick would be subtracted twice.
    tick.RemoveAllOf(this);
    tick.Add(this, &RoomChestService::OnGameTimeTick);
}

// Gives null until both economies are known. A building that is not listed keeps the size None,
// which the purchase handler checks for as well.
Shared<RoomChestEconomy> RoomChestService::ChestOf(const std::string& buildingId) const {
    if (!_economy || !_locationEconomy) return nullptr;
    RoomChestType size = RoomChestType::None;
    for (const auto& entry : _locationEconomy->OpenBuildingInfo) {
        if (entry.Name != buildingId) continue;
        size = entry.RoomChestType;
        break;
    }
    return _economy->GetRoomChest(size, Get::ViewVars().CurrentLocationType.Value());
}

void RoomChestService::OnLocationLoaded(const EventLocationLoaded& e) {
    ClearAll();
    _locationEconomy = e.Economy;
    _locationModel = e.Model;
    _locationView = e.View;
    if (!_locationModel) return;
    const std::int64_t now = UnixNow();
    for (const auto& [buildingId, boughtAt] : _locationModel->RoomChestsUnixTime) {
        const Shared<RoomChestEconomy> chest = ChestOf(buildingId);
        if (!chest) continue;
        // A chest bought at second 1000 with a timer of 3600 has 1800 seconds left at 2800; from
        // second 4600 on nothing is left and it is not created.
        const std::int64_t secondsLeft = boughtAt + chest->Timer - now;
        if (secondsLeft > 0) CreateRoomChest(buildingId, static_cast<float>(secondsLeft), chest);
    }
}

// Creates nothing, without any report, if the location view, the building, its chest sign or the
// prefab is missing. All of this is checked before the maps are touched, so no origin stays behind
// without a view.
void RoomChestService::CreateRoomChest(const std::string& buildingId, float secondsLeft,
                                       const Shared<RoomChestEconomy>& chest) {
    if (!_locationView) return;
    Handle<BuildingView> building;
    for (const Handle<BuildingView>& view : _locationView->BuildingViews) {
        if (view && view->GetNode().Name() == buildingId) building = view;
    }
    if (!building) return;
    const Handle<Node>* sign = building->SignPositions.Find(BuildingSignType::RoomChest);
    if (!sign || !*sign) return;
    const Handle<Node>& prefab = Get::Settings().Prefabs->Gameplay.RoomChestView;
    if (!prefab) return;

    const auto origin = Make<RoomChestViewOrigin>();
    origin->BuildingId = buildingId;
    origin->TimeLeft.SetValue(secondsLeft);
    origin->ChestEconomy = chest;
    _origins.Set(buildingId, origin);
    const Handle<RoomChestView> view =
        ObjectPoolExtensions::SpawnFrom<RoomChestView>(prefab, (*sign)->Position());
    view->Bind(origin);
    _views.Set(buildingId, view);
}

// The purchase second is saved even if no view could be placed, so the offer can still appear when
// the location loads again.
void RoomChestService::OnBuildingPurchased(const EventBuildingPurchased& e) {
    const Shared<RoomChestEconomy> chest = ChestOf(e.BuildingId);
    if (!chest || chest->RoomChestType == RoomChestType::None || !_locationModel) return;
    CreateRoomChest(e.BuildingId, static_cast<float>(chest->Timer), chest);
    _locationModel->RoomChestsUnixTime.Set(e.BuildingId, UnixNow());
    Save();
}

void RoomChestService::OnGameTimeTick(TimeSpan, float deltaTime) {
    if (_origins.IsEmpty()) return;
    for (const auto& [buildingId, origin] : _origins) {
        const float left = origin->TimeLeft.Value() - deltaTime;
        if (left > 0) {
            origin->TimeLeft.SetValue(left);
            continue;
        }
        // With 0.3 seconds left and a tick of 0.5 the result is below zero, so the time is set to
        // 0 and never shows as negative.
        origin->TimeLeft.SetValue(0);
        // The chest in the open window waits until the window closes.
        if (origin == _selected && IsWindowShowing()) continue;
        // Only collected here, because RemoveRoomChest erases from the map this loop walks.
        _expired.Add(buildingId);
    }
    for (const std::string& buildingId : _expired) RemoveRoomChest(buildingId);
    _expired.Clear();
}

void RoomChestService::OnRoomChestClicked(const EventRoomChestClicked& e) {
    const Shared<RoomChestViewOrigin> origin = _origins.GetOr(e.RoomChestId);
    if (!origin) return;
    if (!_window) {
        _window =
            PopupManager::Instance()->GetPopupByType<RoomChestWindow>(PopupType::RoomChestWindow);
        if (!_window) return;
        // Reached only when the window is first found, so repeated clicks on chests do not add a
        // second listener.
        _window->PurchaseClicked.Add(this, &RoomChestService::OnPurchaseClicked);
    }
    // Set before the window shows, so that a tick while it is open knows which chest to spare.
    _selected = origin;
    PopupManager::Instance()->ShowPopup(PopupType::RoomChestWindow, origin);
}

void RoomChestService::OnPurchaseClicked(const std::string& buildingId) {
    const Shared<RoomChestViewOrigin> origin = _origins.GetOr(buildingId);
    if (!origin) return;
    const Shared<RoomChestEconomy> chest = origin->ChestEconomy;
    const std::string key = "RoomChest_" + std::string(NameOf(chest->RoomChestType));
    CurrencySystem& wallet = *Get::Service<CurrencySystem>();
    // Short of gems, the player is sent to the shop and the chest stays, its time still running.
    if (!wallet.IsEnoughCurrency(CurrencyType::Hard, static_cast<float>(chest->Price))) {
        UIShopLinkUtil::OpenShopGems(key);
        return;
    }
    // The answer to the spending request may come later, when the chest has expired or the
    // location has changed. So the id, the chest and the model are held by the action itself, and
    // the saved entry is removed from the model the chest belonged to.
    const Shared<LocationModel> model = _locationModel;
    wallet.AskToSpendHardCurrency(
        static_cast<float>(chest->Price), key,
        {this,
         [this, buildingId, chest, model] {
             PopupManager::Instance()->HidePopupByType(PopupType::RoomChestWindow);
             for (const Shared<RewardDataEntity>& reward : chest->AdditionalReward->GetArray())
                 Get::Service<InventoryService>()->AddItem(*reward, "RoomChest", true);
             // The card chest service opens the chest that this announces.
             Publish(EventRoomChestPurchased{.ChestData = chest});
             RemoveRoomChest(buildingId);
             // Without this the next load of the location would offer the paid chest again while
             // its time lasts.
             if (model) model->RoomChestsUnixTime.Remove(buildingId);
             Save();
         }},
        {});
}

// The view goes back to the pool before its handle is dropped, as the map holds the service's only
// handle to it.
void RoomChestService::RemoveRoomChest(const std::string& buildingId) {
    if (const Handle<RoomChestView> view = _views.GetOr(buildingId))
        ObjectPoolExtensions::Release(view);
    _views.Remove(buildingId);
    _origins.Remove(buildingId);
}

void RoomChestService::ClearAll() {
    for (const std::string& buildingId : _origins.Keys()) RemoveRoomChest(buildingId);
    _origins.Clear();
    _views.Clear();
}

// With the economy and the model dropped, a purchase event that arrives between locations finds no
// chest and saves nothing.
void RoomChestService::OnLocationUnloaded() {
    ClearAll();
    _locationEconomy = nullptr;
    _locationModel = nullptr;
    _locationView = nullptr;
}

bool RoomChestService::IsWindowShowing() const {
    return PopupManager::Instance()->IsPopupShowed(PopupType::RoomChestWindow);
}

} // namespace Source
