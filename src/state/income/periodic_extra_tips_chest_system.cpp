/*
 * Runs a timer and a reward flag for each chest, found by location id plus postfix. Location
 * events switch spawning on and off, Update activates a chest that is due, and a collect request
 * from the view closes it, restarts its timer and pays. Init makes the view variables first,
 * because SetRewardActive looks them up by chest id.
 */
#include "state/income/periodic_extra_tips_chest_system.h"

#include "cards/card_bonus_service.h"
#include "core/settings/settings_linker.h"
#include "engine/base/clock.h"
#include "features/extra_coins/additiona_extra_coins_chest_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/tutorial/tutorial_system.h"
#include "services/device/vibration_manager.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/income/average_economics_service.h"
#include "state/model/events/income_events.h"
#include "state/wallet/currency_system.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// A deadline and not a remaining time: at clock 100 with an interval of 300, the chest is due at
// 400.
float NextChestTime() {
    return Clock::Time() +
           static_cast<float>(Get::Settings().Gameplay->PeriodicRewardIntervalSeconds);
}

// The recalculation comes first, so that the average read below can be brought up to date. With an
// average of 1000, a multiplier of 0.5, a card bonus of 0.2, a subscription value of 2 and an
// extra coins factor of 1, the tips are 1000 * 0.5 * 1.2 * 2 = 1200.
float TipsOf(const PeriodicExtraTipsChestData& chest) {
    AverageEconomicsService& economics = *Get::Service<AverageEconomicsService>();
    economics.TryRecalculate();
    const float subscription = chest.IsExtraTips
                                   ? Get::Service<SubscriptionBonusService>()->GetBonusValue(
                                         SubscriptionBonusType::ExtraTipChest)
                                   : 1;
    const float cards = Get::Service<CardBonusService>()->GetBonusForBonusType(
        CardBonusType::RegistrationChestIncome);
    const float tips = economics.CurrentBaseAverageIncomePerGameHour() *
                       Get::Settings().Gameplay->PeriodicRewardMult * (1 + cards);
    return subscription * tips *
           Get::Service<AdditionaExtraCoinsChestService>()->ExtraCoinsChestBonus();
}

} // namespace

void PeriodicExtraTipsChestData::SetRewardActive(bool isActive) {
    RewardActive = isActive;
    Guarded([&] { Get::ViewVars().IsPeriodicExtraTipsChestState.At(Id)->SetValue(isActive); });
}

void PeriodicExtraTipsChestSystem::Init() {
    for (const Shared<LocationInfo>& location :
         Get::Service<LocationsCacheSystem>()->CachedLocations()) {
        // Both variables are made whether or not the player subscribes, since the subscription is
        // only looked at in Update.
        for (const char* postfix : {DefaultPostfix, ExtraPostfix}) {
            Get::ViewVars().IsPeriodicExtraTipsChestState.Set(location->Id + postfix,
                                                              Make<EventVariable<bool>>());
        }
    }
    Subscribe<EventLocationLoaded>(
        [this](const EventLocationLoaded& e) { SetSpawning(e.Id, true); });
    Subscribe<EventLocationUnloaded>(
        [this](const EventLocationUnloaded& e) { SetSpawning(e.Id, false); });
    SubscribeOnView(&PeriodicExtraTipsChestSystem::OnCollect);
}

void PeriodicExtraTipsChestSystem::Update(float, float) {
    const std::string& locationId = Get::ViewVars().CurrentLocationId;
    // The chests' ids are made once for each location the player is in, not in every frame.
    if (!_idsOfLocation || _idsOfLocation->Location != locationId) {
        _idsOfLocation = ChestIds{.Location = locationId,
                                  .Default = locationId + DefaultPostfix,
                                  .Extra = locationId + ExtraPostfix};
    }
    Check(_idsOfLocation->Default);
    // Asked in every frame, so a bonus that starts during play takes effect without reloading the
    // location.
    if (Get::Service<SubscriptionBonusService>()->IsBonusActive(
            SubscriptionBonusType::ExtraTipChest)) {
        Check(_idsOfLocation->Extra);
    }
}

PeriodicExtraTipsChestData& PeriodicExtraTipsChestSystem::ChestOf(const std::string& id) {
    // An existing chest is left as it is, so coming back to a location does not restart its timer.
    // A new one is first due a full interval from now.
    _chests.TryAdd(id, {.Id = id, .NextRewardTime = NextChestTime()});
    return _chests.At(id);
}

void PeriodicExtraTipsChestSystem::SetSpawning(const std::string& locationId, bool isEnabled) {
    ChestOf(locationId + DefaultPostfix).SpawnEnabled = isEnabled;
    PeriodicExtraTipsChestData& extra = ChestOf(locationId + ExtraPostfix);
    // Unloading changes only this flag. The deadline and an active reward remain, and the clock
    // goes on, so a chest may be due as soon as its location is loaded again.
    extra.SpawnEnabled = isEnabled;
    extra.IsExtraTips = true;
}

void PeriodicExtraTipsChestSystem::Check(const std::string& id) {
    PeriodicExtraTipsChestData* chest = _chests.Find(id);
    if (!chest || !chest->SpawnEnabled || chest->RewardActive ||
        Clock::Time() < chest->NextRewardTime)
        return;
    // The deadline is not moved while the tutorial runs; a chest that is already due appears at
    // the first check after it.
    if (Get::Service<TutorialSystem>()->IsStartTutorialPassed()) chest->SetRewardActive(true);
}

void PeriodicExtraTipsChestSystem::OnCollect(
    const EventRequestActivatePeriodicSoftCurrencyReward& e) {
    if (e.TipChestId.empty()) return;
    PeriodicExtraTipsChestData& chest = _chests.At(e.TipChestId);
    // The chest is closed and its timer restarted before the payout, so code that reacts to the
    // payment or to the event finds it already taken.
    chest.SetRewardActive(false);
    chest.NextRewardTime = NextChestTime();

    const float amount = TipsOf(chest);
    Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, amount, "CoinChestTap", {});
    VibrationManager::HapticVibrate();
    Publish(
        EventPeriodicSoftCurrencyRewardTaken{.RewardAmount = amount, .TipChestId = e.TipChestId});
}

} // namespace Source
