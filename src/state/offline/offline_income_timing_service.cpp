/*
 * Works out for how many real seconds a location keeps earning: the default window, or the
 * manager's hours while that offer is active there, plus the cards' share of it. Once progress has
 * loaded, a check on each real second compares the current location's window, cards aside, with
 * the last one seen. On a difference it publishes the cards' part first and then raises the
 * signal.
 */
#include "state/offline/offline_income_timing_service.h"

#include "cards/card_bonus_service.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/paid_offer_service.h"
#include "state/model/events/progress_events.h"
#include "world/clock/game_time_service.h"

namespace Source {

void OfflineIncomeTimingService::Init() {
    Subscribe<EventProgressLoaded>(&OfflineIncomeTimingService::OnProgressLoaded);
}

int OfflineIncomeTimingService::DefaultOfflineTimeSeconds() const {
    return Get::Settings().Economy->LocationOfflineIncomeRealSeconds;
}

int OfflineIncomeTimingService::OfflineTimeWithManagersInHours() const {
    return Get::Settings().Economy->OfflineIncomeWithManagerHours;
}

float OfflineIncomeTimingService::FullOfflineSeconds(LocationType locationType) const {
    return OfflineSecondsWithoutBonus(locationType) + GetPetBonus(locationType);
}

void OfflineIncomeTimingService::OnProgressLoaded() {
    Signal<>& second = Get::Service<GameTimeService>()->OnRealTimeSecond;
    // Should the event come again, removing first keeps one subscription instead of two.
    second.Remove(this, &OfflineIncomeTimingService::OnRealTimeSecond);
    second.Add(this, &OfflineIncomeTimingService::OnRealTimeSecond);
}

void OfflineIncomeTimingService::OnRealTimeSecond() {
    const LocationType locationType = Get::ViewVars().CurrentLocationType;
    const float window = OfflineSecondsWithoutBonus(locationType);
    // The stored value starts at 0, so the first nonzero window also counts as a change.
    if (std::exchange(_totalTime, window) == window) return;
    GetPetBonus(locationType);
    OnExtraTimeChanged();
}

float OfflineIncomeTimingService::OfflineSecondsWithoutBonus(LocationType locationType) const {
    const bool hasManager = Get::Service<PaidOfferService>()->IsManagerOfferActive(
        ManagerOfferBonusType::ExtendedOfflineIncome, locationType);
    return static_cast<float>(hasManager ? OfflineTimeWithManagersInHours() * 3600
                                         : DefaultOfflineTimeSeconds());
}

float OfflineIncomeTimingService::GetPetBonus(LocationType locationType) const {
    const float share =
        Get::Service<CardBonusService>()->GetBonusForBonusType(CardBonusType::IncreasesOfflineTime);
    // A share of 0.25 on a window of 7200 seconds adds 1800; the published value belongs to
    // whichever location was asked about last.
    return Get::ViewVars().PetOfflineBonusTime = OfflineSecondsWithoutBonus(locationType) * share;
}

} // namespace Source
