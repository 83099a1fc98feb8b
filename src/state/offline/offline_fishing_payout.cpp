// What the fishing location brings in while the player is away: coins, fish landed, rare fish
// caught on the days of the absence, and the bread left in the pantry.
#include "state/income/average_economics_service.h"
#include "state/model/events/resource_events.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_system.h"
#include "state/wallet/resource_system.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

void OfflineIncomeSystem::PayFishing(float time) {
    const Absence absence = BeginPayout(time);
    const int now = DateTimeUtils::GetCurrentTime();
    AverageEconomicsService& economics = *Get::Service<AverageEconomicsService>();
    economics.TryRecalculate();
    const float earned = economics.GetOfflineIncomePerGameHour(absence.GameHours);
    // Read before the estimate of the campaign's hours replaces them.
    const int weight = economics.GetOfflineFishWeight();
    const int breadLeft = economics.GetBreadAfterOfflineIncome();
    economics.CalculateCollection(absence.GameHours, now - static_cast<int>(time));
    const float income = EventIncome(earned, absence.Hours, LocationType::FishingEvent);
    const ResignLookup resignations =
        Get::Service<OfflineEmployeeResignService>()->TryResign(absence.Coins + income);

    PublishOnView(EventResourceIncomeProduced{.ResourceType = ResourceType::Fish,
                                              .ResourceAmount = static_cast<float>(weight),
                                              .IsCapped = false});
    Get::Service<ResourceSystem>()->SetResources(ResourceType::Bread,
                                                 static_cast<float>(breadLeft));

    OpenEventReport(PopupType::FishingOfflineIncomeWindow, weight, income, Settle(absence, income),
                    time, resignations);
}

} // namespace Source
