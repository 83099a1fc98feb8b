/*
 * Spawns chests on the hourly signal of the game clock, restores the saved ones when a location
 * loads, and pays for each one claimed. Two records run side by side: `_chests` maps point indices
 * to views in the scene, while the location's progress data holds the count, the day's tally and
 * the next spawn time. Loading sets the view and id before `Setup`, which needs both. Unloading
 * empties the map but leaves the saved count, so the chests come back later, possibly at other
 * points.
 */
#include "features/extra_coins/extra_coins_service.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "engine/base/random.h"
#include "features/extra_coins/extra_coins_chest_view.h"
#include "features/extra_coins/extra_coins_container.h"
#include "features/gating/feature_service.h"
#include "features/model/feature_events.h"
#include "features/model/feature_save_records.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr auto RewardSource = "ExtraCoins";

Shared<PlayerProgressData> Progress() {
    return Get::Service<ProgressStorageService>()->ProgressData();
}

} // namespace

void ExtraCoinsService::Init() {
    Subscribe(&ExtraCoinsService::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&ExtraCoinsService::OnLocationUnloaded);
    SubscribeOnView(&ExtraCoinsService::OnClaimed);
    Get::Service<FeatureService>()->SubscribeOnFeature(FeatureType::ExtraCoins,
                                                       {this, [this] { Setup(); }});
}

void ExtraCoinsService::OnLocationLoaded(const EventLocationLoaded& e) {
    _data = Get::GlobalEconomy().ExtraCoinsData;
    _locationView = e.View;
    _locationId = e.Id;
    Setup();
    // Guards against a second load without an unload in between, which would otherwise add another
    // listener and run `UpdateTime` twice per signal.
    if (!_listensToClock) {
        Get::Service<GameTimeService>()->OnGameTimeHour.Add(this,
                                                            [this](TimeSpan) { UpdateTime(); });
        _listensToClock = true;
    }
}

void ExtraCoinsService::OnLocationUnloaded() {
    // Without a view `IsFeatureOn` is false, so a feature notice between locations spawns nothing.
    _locationView = nullptr;
    _locationId.clear();
    for (const auto& [index, chest] : _chests) {
        if (chest) ObjectPoolExtensions::Release(chest);
    }
    _chests.Clear();
    if (_listensToClock) {
        Get::Service<GameTimeService>()->OnGameTimeHour.RemoveAllOf(this);
        _listensToClock = false;
    }
}

bool ExtraCoinsService::IsFeatureOn() const {
    return Progress() && _locationView &&
           Get::ViewVars().CurrentLocationType == LocationType::Regular &&
           Get::Service<FeatureService>()->IsFeatureEnable(FeatureType::ExtraCoins);
}

void ExtraCoinsService::Setup() {
    if (!IsFeatureOn()) return;
    const Shared<ExtraCoinsLocationData> data = Progress()->ExtraCoins.GetOr(_locationId);
    // No record means nothing to restore. `UpdateTime` creates the record, not this method.
    if (!data) return;
    // Chests already in the scene are part of the count; a feature notice may come twice.
    for (int i = _chests.Count(); i < data->Count; ++i) {
        if (!SpawnAtFreePoint()) break;
    }
}

ExtraCoinsLocationData& ExtraCoinsService::GetOrCreateData() {
    auto& all = Progress()->ExtraCoins;
    Shared<ExtraCoinsLocationData> data = all.GetOr(_locationId);
    if (!data) {
        data = Make<ExtraCoinsLocationData>();
        // Starting at the present moment makes the first chest due in the same `UpdateTime` call
        // that creates the record.
        data->NextSpawnTime = data->ActiveDateTime = DateTime::UtcNow();
        all.Set(_locationId, data);
    }
    return *data;
}

void ExtraCoinsService::UpdateTime() {
    if (!IsFeatureOn()) return;
    ExtraCoinsLocationData& data = GetOrCreateData();
    const DateTime now = DateTime::UtcNow();
    // The tally restarts when the UTC date moves forward. A clock set back to an earlier day does
    // not reset it.
    if (now.Date() > data.ActiveDateTime.Date()) {
        data.ActiveDateTime = now;
        data.SpawnCountPerDay = 0;
    }
    // A rate of nothing would never catch up.
    const double rate = std::max(1.0, static_cast<double>(_data.SpawnRate));
    // With a rate of 3600, a spawn due at 9:00 and the time now 11:30, the loop tries at 9:00,
    // 10:00 and 11:00 and leaves 12:00 as the next time. If the 10:00 chest reaches the maximum,
    // the next time becomes 12:30 and the loop ends, so no backlog builds up while the location is
    // full.
    while (data.NextSpawnTime <= now) {
        // The spawn comes last in the condition because it has an effect: it must run only once
        // both limits allow it. When it fails, the time still moves on, so the loop cannot hang.
        if (data.Count < _data.MaximumAppearances && data.SpawnCountPerDay < _data.MaxPerDay &&
            SpawnAtFreePoint()) {
            ++data.Count;
            ++data.SpawnCountPerDay;
        }
        if (data.Count < _data.MaximumAppearances)
            data.NextSpawnTime = data.NextSpawnTime.AddSeconds(rate);
        else
            data.NextSpawnTime = now.AddSeconds(rate);
    }
}

bool ExtraCoinsService::SpawnAtFreePoint() {
    const Handle<ExtraCoinsContainer>& container = _locationView->ExtraCoinsContainer;
    if (!container) return false;
    List<int> free;
    for (int i = 0; i < container->PointData.Count(); ++i) {
        if (!_chests.Contains(i)) free.Add(i);
    }
    if (free.IsEmpty()) return false;
    SpawnAt(free[Random::Range(0, free.Count())]);
    return true;
}

void ExtraCoinsService::SpawnAt(int index) {
    Log::Info(StringUtils::AddColorTag(Format("Spawn extra coin in index {0}", index),
                                       Color{1, 0.8f, 0.2f}));
    const ExtraCoinsPointData& point = _locationView->ExtraCoinsContainer->PointData[index];
    const auto& prefabs = Get::Settings().Prefabs->Gameplay;
    const Handle<Node>& original =
        point.IsExterior ? prefabs.ExtraCoinsChestView : prefabs.ExtraCoinsChestViewInterior;
    const Handle<ExtraCoinsChestView> chest =
        ObjectPoolExtensions::SpawnFrom<ExtraCoinsChestView>(original, point.Position);
    chest->SpawnPointIndex = index;
    _chests.Set(index, chest);
}

void ExtraCoinsService::OnClaimed(const EventExtraCoinsClaimed& e) {
    // A claim whose chest is no longer in the map pays nothing and leaves the count alone.
    if (!_chests.Remove(e.SpawnPositionIndex)) return;
    if (const Shared<ExtraCoinsLocationData> data = Progress()->ExtraCoins.GetOr(_locationId))
        data->Count = std::max(0, data->Count - 1);
    // The hourly average times 24 is a day's income, and `Profit` is the share of it: 100 an hour
    // at 0.5 pays 1200.
    const float amount =
        Get::Service<AverageEconomicsService>()->CurrentAverageIncomePerGameHour() * _data.Profit *
        24;
    // The cast below would cut such an amount to 0. The chest is used up all the same.
    if (amount < 1) return;
    Get::Service<RewardArrayApplierService>()->ApplyReward(
        Make<SoftCurrencyRewardEntity>(static_cast<int>(amount)), RewardSource);
}

} // namespace Source
