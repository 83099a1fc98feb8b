/*
 * Keeps the saved spin state in step with what the player does. A chosen reward goes through
 * UpdateModel, which starts the free cooldown or takes a spin from the video pool, and records the
 * win. A completed video sets the extra spin flag and saves. Both then publish
 * EventSpinStorageUpdated, so listeners read the model after it has changed. The pool refills
 * without a timer: its count is worked out from the stored refill time whenever
 * CalculateSpinBalance is called.
 */
#include "features/spin_wheel/spin_wheel_progress_service.h"

#include "features/model/feature_save_records.h"
#include "features/spin_wheel/spin_wheel_window.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/windows/popup_manager.h"

#include <cmath>

namespace Source::SpinWheel {

void SpinWheelProgressService::Init() {
    _storage = Get::Service<ProgressStorageService>();
    SubscribeOnView(&SpinWheelProgressService::OnSpinRewardSelected);
    Subscribe<EventRewardedVideoCompleted>(&SpinWheelProgressService::OnRewardedVideoCompleted);
    Subscribe<EventProgressLoaded>(&SpinWheelProgressService::OnProgressLoaded);
}

SpinWheelModel& SpinWheelProgressService::Model() const {
    return *_storage->ProgressData()->SpinWheelModel;
}

bool SpinWheelProgressService::IsFreeSpinAvailable() const {
    // Strictly before now: at the exact moment of NextFreeSpinTime the spin is not free yet.
    return Model().NextFreeSpinTime < DateTime::UtcNow();
}

bool SpinWheelProgressService::HasExtraSpin() const { return Model().HasExtraSpin; }

DateTime SpinWheelProgressService::NextFreeSpinTime() const { return Model().NextFreeSpinTime; }

List<int> SpinWheelProgressService::ForbiddenIndexes() const {
    List<int> forbidden;
    if (!_economy) return forbidden;
    const DateTime now = DateTime::UtcNow();
    const auto isRecent = [&](const SpinData& spin) {
        return spin.SpinTimestamp.AddMinutes(_economy->RewardTimeoutMinutes) >= now;
    };
    // Wins are counted first and judged in a second pass, since a slot's total is known only at
    // the end. With MaxRewardWinCount 2 and recent wins on slots 3, 5 and 3, the counts are 2 and
    // 1, and only slot 3 is returned, once.
    Map<int, int> wins;
    for (const SpinData& spin : Model().Spins) {
        if (isRecent(spin)) wins.Set(spin.RewardIndex, wins.GetOr(spin.RewardIndex) + 1);
    }
    for (const SpinData& spin : Model().Spins) {
        if (isRecent(spin) && wins.GetOr(spin.RewardIndex) >= _economy->MaxRewardWinCount &&
            !forbidden.Contains(spin.RewardIndex))
            forbidden.Add(spin.RewardIndex);
    }
    return forbidden;
}

void SpinWheelProgressService::CalculateSpinBalance(DateTime timestamp) {
    const auto [spins, next] = GetCurrentAdsSpinsBalance(timestamp);
    Model().AdsSpinLeft = spins;
    Model().NextAdsSpinTime = next;
}

std::pair<int, DateTime> SpinWheelProgressService::GetCurrentAdsSpinsBalance(DateTime now) const {
    const SpinWheelModel& model = Model();
    const int maxSpins = _economy ? _economy->MaxSpinCount : 0;
    const int timeout = _economy ? _economy->SpinTimeoutMinutes : 0;
    const DateTime full = now.AddMinutes(timeout);
    // A refill time that was never set, or a pool already full, gives a full pool with the next
    // refill one whole timeout from now.
    if (model.NextAdsSpinTime == DateTime::MinValue() || model.AdsSpinLeft >= maxSpins)
        return {maxSpins, full};
    if (model.NextAdsSpinTime > now) return {model.AdsSpinLeft, model.NextAdsSpinTime};
    // Balance data without a refill time refills at once, rather than dividing by zero.
    if (timeout <= 0) return {maxSpins, full};

    const auto elapsed = static_cast<float>((now - model.NextAdsSpinTime).TotalMinutes());
    // The one added is the spin due at NextAdsSpinTime itself; the division counts the timeouts
    // passed since. With a maximum of 5, 2 left, a 60 minute timeout, and a refill due at 10:00,
    // 11:30 gives floor(1.5) + 1 = 2 regained: 4 spins, the next at 12:00. Three or more regained
    // would fill the pool.
    const int regained = static_cast<int>(std::floor(elapsed / static_cast<float>(timeout))) + 1;
    if (regained < maxSpins - model.AdsSpinLeft)
        return {model.AdsSpinLeft + regained,
                model.NextAdsSpinTime.AddMinutes(static_cast<double>(regained) * timeout)};
    return {maxSpins, full};
}

void SpinWheelProgressService::UpdateModel(const SpinData& spin) {
    SpinWheelModel& model = Model();
    if (spin.SpinType == Data::SpinType::Free) {
        model.NextFreeSpinTime =
            spin.SpinTimestamp.AddMinutes(_economy ? _economy->FreeSpinTimeoutMinutes : 0);
    } else {
        // The pool is settled before the spin is taken. From a full pool of 5 this sets the next
        // refill one timeout after the spin, and then 4 remain; taking the spin first would leave
        // an old refill time in force.
        CalculateSpinBalance(spin.SpinTimestamp);
        model.HasExtraSpin = false;
        model.AdsSpinLeft -= 1;
    }
    const DateTime now = DateTime::UtcNow();
    const int window = _economy ? _economy->RewardTimeoutMinutes : 0;
    // Drops just the spins that ForbiddenIndexes no longer counts, as its test is the opposite of
    // this one. The new spin is added afterwards, so it is always the last in the list, which
    // NextSpinName relies on.
    model.Spins.RemoveAll(
        [&](const SpinData& old) { return old.SpinTimestamp.AddMinutes(window) < now; });
    model.Spins.Add(spin);
}

std::string SpinWheelProgressService::NextSpinName() const {
    const SpinWheelModel& model = Model();
    // Each free spin moves the next one on.
    if (IsFreeSpinAvailable()) return Format("free/{0}", model.NextFreeSpinTime.Ticks());
    // A spin bought with a video follows the last one recorded, on this day. The pool's own times
    // move on by themselves while it is full.
    const std::int64_t last = model.Spins.IsEmpty() ? 0 : model.Spins.Last().SpinTimestamp.Ticks();
    return Format("video/{0}/{1}/{2}", DateTime::UtcNow().Date().Ticks(), last,
                  model.Spins.Count());
}

void SpinWheelProgressService::OnProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<SpinWheelEconomy>();
    CalculateSpinBalance(DateTime::UtcNow());
}

void SpinWheelProgressService::OnSpinRewardSelected(const EventSpinRewardSelected& e) {
    UpdateModel({.SpinTimestamp = DateTime::UtcNow(),
                 .SpinType = e.SpinType,
                 .RewardIndex = e.RewardIndex});
    // Asked after UpdateModel, so a free spin just used has already moved its cooldown. The
    // window's next spin type follows from the same answer.
    const bool isFree = IsFreeSpinAvailable();
    UINotificationService::SetNotificationStatus(UINotificationType::FreeSpinAvailable, isFree);
    const auto window =
        PopupManager::Instance()->GetPopupByType<View::SpinWheelWindow>(PopupType::SpinWheelWindow);
    if (window) window->WheelArgs().SpinType = isFree ? Data::SpinType::Free : Data::SpinType::Ads;
    Publish(EventSpinStorageUpdated{});
}

void SpinWheelProgressService::OnRewardedVideoCompleted() {
    // A flag and not a count: a second video before the spin is used adds nothing.
    Model().HasExtraSpin = true;
    // The video is paid for: the spin it bought outlasts a restart.
    _storage->SaveProgress();
    Publish(EventSpinStorageUpdated{});
}

} // namespace Source::SpinWheel
