/*
 * Decides whether the current location's pinata can be hit and pays coins for each accepted hit.
 * The answer lives in the view variable IsPinataAvailable, which is worked out again on a location
 * load, a feature change and each game hour. Hit counts and the last hit's time are read from the
 * saved progress; a hit is announced through events instead of being counted here.
 */
#include "features/pinata/pinata_service.h"

#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "features/gating/feature_service.h"
#include "features/model/feature_events.h"
#include "features/pinata/pinata_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "screens/model/screen_events.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source::Pinata {

namespace {

// The coins fly from a little above the pinata.
constexpr float IncomeRise = 4;

PlayerProgressData& Progress() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

bool IsRegularLocation() { return Get::ViewVars().CurrentLocationType == LocationType::Regular; }

} // namespace

void PinataService::Init() {
    Get::Service<FeatureService>()->SubscribeOnFeature(FeatureType::Pinata,
                                                       {this, [this] { UpdateStatus(); }});
    Subscribe(&PinataService::OnLocationLoaded);
    SubscribeOnView<EventPinataClick>(&PinataService::OnPinataClick);
}

void PinataService::OnLocationLoaded(const EventLocationLoaded& e) {
    // The list holds one reward per daily hit. It is empty before the first load, so no hit count
    // is below its size and the pinata stays unavailable.
    _pinataData = Get::GlobalEconomy().PinataData;
    _locationView = e.View;
    // Locations load many times in a run; the flag keeps the hourly listener from being added
    // again with each one.
    if (!_listensToClock) {
        Get::Service<GameTimeService>()->OnGameTimeHour.Add(this, &PinataService::OnGameTimeHour);
        _listensToClock = true;
    }
    // The order matters after a day change: this check may clear the counts after it has set the
    // availability, and the check inside UpdateStatus then shows the pinata as ready without
    // waiting for the next hour.
    OnGameTimeHour();
    UpdateStatus();
}

void PinataService::UpdateStatus() {
    // A feature change can arrive before any location has loaded, when there is no view yet.
    if (_locationView && IsRegularLocation())
        _locationView->SetPinataFeatureAvailable(IsFeatureEnabled());
    CheckAvailability();
}

void PinataService::OnGameTimeHour() {
    if (IsFeatureEnabled()) CheckAvailability();
}

void PinataService::CheckAvailability() {
    auto& isAvailable = Get::ViewVars().IsPinataAvailable;
    if (!IsFeatureEnabled() || !IsRegularLocation()) {
        isAvailable.SetValue(false);
        return;
    }
    isAvailable.SetValue(HitsToday() < _pinataData.Count());

    // The reset shows at the next check, as the availability above was taken before it.
    PlayerProgressData& progress = Progress();
    const std::int64_t lastHit = progress.ActionEventUnixTime.GetOr(PinataFreeCoins);
    if (lastHit == 0) return;
    // The limit is the UTC midnight after the last hit, not 24 hours: a hit at 23:50 is cleared by
    // a check at 00:01.
    const DateTime nextDay = DateTimeUtils::UnixTimeToDateTime(lastHit).Date().AddDays(1);
    if (DateTime::UtcNow() <= nextDay) return;
    // One time is shared by all locations, so all counts are cleared together.
    for (auto& [locationId, hits] : progress.PinataData) hits = 0;
}

void PinataService::OnPinataClick() {
    auto& isAvailable = Get::ViewVars().IsPinataAvailable;
    if (!isAvailable.Value()) return;
    // The count before this hit is also its index in the reward list, so the day's second hit
    // reads entry 1.
    const int hit = HitsToday();
    if (hit >= _pinataData.Count()) return;

    // Rewards are in days of income: an entry of 0.5 at 100 coins per game hour pays 0.5 * 100 *
    // 24 = 1200.
    const float amount =
        _pinataData[hit] *
        Get::Service<AverageEconomicsService>()->CurrentBaseAverageIncomePerGameHour() * 24;
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(CurrencyType::Soft, amount,
                                                            CoinsOperationType::Default, "");
    // Counts this hit without reading the progress again: with three entries, the third hit has
    // index 2, and 3 < 3 closes the pinata.
    isAvailable.SetValue(hit + 1 < _pinataData.Count());

    // The coins are already paid, so a missing view costs only the animation and the effect.
    if (const Handle<PinataView>& view = Get::ViewVars().PinataView) {
        const Vec3 position = view->GetNode().Position();
        PublishOnView(EventRequestIncomeWorldAnimation{
            .Position = position + Vec3::Up() * IncomeRise, .Amount = amount, .Duration = 1});
        if (const Handle<SimpleVFX> effect = Get::Settings().Prefabs->Visual.FX_CharacterIncome)
            ObjectPoolExtensions::Spawn(effect, position);
    }
    Publish(EventPinataHitApply{});
    // Uses the key that CheckAvailability reads the last hit's time from.
    Publish(EventTimeBonusClaimed{.DailyBonusClaimUnixTime =
                                      DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()),
                                  .SaveTimeKey = PinataFreeCoins,
                                  .Source = "PinataService",
                                  .IsNeedSave = false});
}

bool PinataService::IsFeatureEnabled() const {
    return Get::Service<FeatureService>()->IsFeatureEnable(FeatureType::Pinata);
}

int PinataService::HitsToday() const {
    return Progress().PinataData.GetOr(Get::ViewVars().CurrentLocationId.Value());
}

} // namespace Source::Pinata
