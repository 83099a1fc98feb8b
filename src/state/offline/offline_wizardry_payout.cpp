// What the school of magic brings in while the player is away: coins, and the points of its
// lessons, shared among the teams by the pupils each team's dormitories hold.
#include "cards/card_bonus_service.h"
#include "core/settings/settings_linker.h"
#include "events/locations/wizardry_location_special_logic.h"
#include "screens/windows/offline_income_window.h"
#include "state/income/average_economics_service.h"
#include "state/income/paid_offer_service.h"
#include "state/model/events/income_events.h"
#include "state/model/events/resource_events.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_system.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/wallet/currency_system.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"

namespace Source {

namespace {

void PublishPoints(ResourceType type, int points) {
    ViewEventBus::Publish(EventResourceIncomeProduced{
        .ResourceType = type, .ResourceAmount = static_cast<float>(points), .IsCapped = false});
}

// Each dormitory's team gets its share of the points by its pupils; what the rounding leaves
// goes to the team of one dormitory drawn at random.
void ShareAmongTeams(int points) {
    const auto rooms = Get::Service<BuildingsSystem>()->GetBuildingsOfType<DormitoryRoomBuilding>();
    if (rooms.IsEmpty()) return;
    int pupils = 0;
    for (const auto& room : rooms) pupils += room->GuestsCount();
    int shared = 0;
    for (const auto& room : rooms) {
        const int share =
            pupils > 0 ? std::max(0, static_cast<int>(static_cast<float>(room->GuestsCount()) /
                                                      static_cast<float>(pupils) * points))
                       : 0;
        shared += share;
        PublishPoints(WizardryLocationSpecialLogic::GetResourcesTypeByTeam(room->GetTeamType()),
                      share);
    }
    if (shared == points) return;
    const auto& drawn = rooms[Random::Range(0, rooms.Count())];
    PublishPoints(WizardryLocationSpecialLogic::GetResourcesTypeByTeam(drawn->GetTeamType()),
                  points - shared);
}

} // namespace

void OfflineIncomeSystem::PayWizardry(float time) {
    const float coins = Get::Service<CurrencySystem>()->GetCurrency(CurrencyType::Soft);
    _isBonusMultiplierAvailable = true;
    constexpr float secondsPerHour = 3600;
    const float window =
        Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(LocationType::WizardryEvent);
    const float hours = std::min(time / secondsPerHour, window / secondsPerHour);
    const float timeFactor = Get::Settings().Gameplay->GameTimeFactor;
    const float gameHours = hours * timeFactor;

    AverageEconomicsService& economics = *Get::Service<AverageEconomicsService>();
    economics.TryRecalculate();
    const float earned = economics.GetOfflineIncomePerGameHour(gameHours);
    // Read before the estimate of the campaign's hours replaces it.
    const int points = economics.GetOfflinePoints();
    const float vipHours = std::min(_vipCampaignTimeToConsume / secondsPerHour, hours);
    const float vipIncome = economics.GetOfflineIncomePerGameHour(vipHours * timeFactor);
    const float manager =
        Get::Service<PaidOfferService>()->DoubleProfitBonus(LocationType::WizardryEvent);
    const CardBonusService& cards = *Get::Service<CardBonusService>();
    const float income =
        (earned + vipIncome * Get::Settings().Economy->VipCampaignEarningsBonusMult +
         earned * manager) *
        (1 + cards.GetBonusForBonusType(CardBonusType::OfflineIncome)) *
        (1 + cards.GetVisitorCumulativeOfflineBonus());
    const ResignLookup resignations =
        Get::Service<OfflineEmployeeResignService>()->TryResign(coins + income);

    PublishPoints(ResourceType::WizardryPoints, points);
    ShareAmongTeams(points);

    const float spending =
        Clamp(gameHours * economics.CurrentAverageSpendingPerGameHour(), 0.0f, coins + income);
    const float result = income - spending;
    Get::Service<CurrencySystem>()->ModifyCurrency(
        CurrencyType::Soft, result, ResourceMechanicsNaming::Type_Income, {"OfflineIncome"});
    StampPayout();
    _currentReceivedIncome = income;
    Publish(EventOfflineIncome{
        .IncomeAmount = income, .SpendingAmount = spending, .ResultAmount = result});

    OpenReport(PopupType::WizardryOfflineIncomeWindow, [=](OfflineIncomeWindow& window) {
        static_cast<BaseEventOfflineIncomeWindow&>(window).Set(points, income, spending, result,
                                                               time, resignations);
    });
}

} // namespace Source
