// What the fishing location brings in while the player is away: coins, fish landed, rare fish
// caught on the days of the absence, and the bread left in the pantry.
#include "cards/card_bonus_service.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "screens/windows/offline_income_window.h"
#include "state/income/average_economics_service.h"
#include "state/income/paid_offer_service.h"
#include "state/model/events/income_events.h"
#include "state/model/events/resource_events.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_system.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/resource_system.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

void OfflineIncomeSystem::PayFishing(float time) {
    const float coins = Get::Service<CurrencySystem>()->GetCurrency(CurrencyType::Soft);
    _isBonusMultiplierAvailable = true;
    constexpr float secondsPerHour = 3600;
    const float window =
        Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(LocationType::FishingEvent);
    const float hours = std::min(time / secondsPerHour, window / secondsPerHour);
    const float timeFactor = Get::Settings().Gameplay->GameTimeFactor;
    const float gameHours = hours * timeFactor;
    const int now = DateTimeUtils::GetCurrentTime();

    AverageEconomicsService& economics = *Get::Service<AverageEconomicsService>();
    economics.TryRecalculate();
    const float earned = economics.GetOfflineIncomePerGameHour(gameHours);
    // Read before the estimate of the campaign's hours replaces them.
    const int weight = economics.GetOfflineFishWeight();
    const int breadLeft = economics.GetBreadAfterOfflineIncome();
    economics.CalculateCollection(gameHours, now - static_cast<int>(time));
    const float vipHours = std::min(_vipCampaignTimeToConsume / secondsPerHour, hours);
    const float vipIncome = economics.GetOfflineIncomePerGameHour(vipHours * timeFactor);
    const float manager =
        Get::Service<PaidOfferService>()->DoubleProfitBonus(LocationType::FishingEvent);
    const CardBonusService& cards = *Get::Service<CardBonusService>();
    const float income =
        (earned + vipIncome * Get::Settings().Economy->VipCampaignEarningsBonusMult +
         earned * manager) *
        (1 + cards.GetBonusForBonusType(CardBonusType::OfflineIncome)) *
        (1 + cards.GetVisitorCumulativeOfflineBonus());
    const ResignLookup resignations =
        Get::Service<OfflineEmployeeResignService>()->TryResign(coins + income);

    PublishOnView(EventResourceIncomeProduced{.ResourceType = ResourceType::Fish,
                                              .ResourceAmount = static_cast<float>(weight),
                                              .IsCapped = false});
    Get::Service<ResourceSystem>()->SetResources(ResourceType::Bread,
                                                 static_cast<float>(breadLeft));

    const float spending =
        Clamp(gameHours * economics.CurrentAverageSpendingPerGameHour(), 0.0f, coins + income);
    const float result = income - spending;
    Get::Service<CurrencySystem>()->ModifyCurrency(
        CurrencyType::Soft, result, ResourceMechanicsNaming::Type_Income, {"OfflineIncome"});
    StampPayout();
    _currentReceivedIncome = income;
    Publish(EventOfflineIncome{
        .IncomeAmount = income, .SpendingAmount = spending, .ResultAmount = result});

    OpenReport(PopupType::FishingOfflineIncomeWindow, [=](OfflineIncomeWindow& window) {
        static_cast<BaseEventOfflineIncomeWindow&>(window).Set(weight, income, spending, result,
                                                               time, resignations);
    });
}

} // namespace Source
