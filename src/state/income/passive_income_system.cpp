/*
 * Keeps the income objects that events announce until a location unloads, then starts again from
 * an empty list. Each EventEcoCalculationTime sums their hourly income, credits the sum as one
 * soft currency change and publishes the amounts by class.
 */
#include "state/income/passive_income_system.h"

#include "state/wallet/currency_system.h"
#include "world/model/building_roles.h"
#include "world/model/events/location_events.h"

namespace Source {

void PassiveIncomeSystem::Init() {
    Subscribe<EventPassiveIncomeObjectAdded>(
        [this](const EventPassiveIncomeObjectAdded& e) { _incomeObjects.Add(e.IncomeObject); });
    Subscribe<EventEcoCalculationTime>(&PassiveIncomeSystem::PayHourlyIncome);
    Subscribe<EventLocationUnloaded>([this] { _incomeObjects.Clear(); });
}

void PassiveIncomeSystem::ForeachPassiveIncomeObject(
    const std::function<void(const Shared<IPassiveIncomeObject>&)>& action) const {
    if (!action) return;
    for (const Shared<IPassiveIncomeObject>& object : _incomeObjects) action(object);
}

void PassiveIncomeSystem::PayHourlyIncome() {
    float sum = 0;
    EventPassiveIncomeProduced produced;
    for (const Shared<IPassiveIncomeObject>& object : _incomeObjects) {
        const IPassiveIncomeObject& earner = *object;
        const float income = earner.GetPassiveIncomePerGameHour(false);
        sum += income;
        // Keyed by the object's runtime class, which typeid finds through the reference: two
        // earners of one class with 10 and 15 share an entry of 25.
        produced.IncomeLookup.GetOrAdd(typeid(earner)) += income;
    }
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Soft, sum, CoinsOperationType::Default, "PassiveIncome");
    Publish(produced);
}

} // namespace Source
