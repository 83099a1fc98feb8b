/*
 * Adds resources to the stock in two ways: each EventEcoCalculationTime totals the registered
 * producers by resource type, and EventResourceIncomeProduced adds its amount directly. The
 * producers are dropped when a location unloads.
 */
#include "state/income/resource_income_system.h"

#include "state/model/events/income_events.h"
#include "state/wallet/resource_system.h"
#include "world/model/events/location_events.h"

namespace Source {

void ResourceIncomeSystem::Init() {
    Subscribe<EventResourceIncomeObjectAdded>(
        [this](const EventResourceIncomeObjectAdded& e) { _producers.Add(e.IncomeObject); });
    Subscribe<EventLocationUnloaded>([this] { _producers.Clear(); });
    Subscribe<EventEcoCalculationTime>(&ResourceIncomeSystem::ProduceHour);
    SubscribeOnView<EventResourceIncomeProduced>([](const EventResourceIncomeProduced& e) {
        // The event decides for itself whether the cap applies, while the hourly production is
        // always capped.
        Get::Service<ResourceSystem>()->ModifyResource(e.ResourceType, e.ResourceAmount, e.IsCapped,
                                                       false);
    });
}

void ResourceIncomeSystem::ProduceHour() {
    Map<ResourceType, float> produced;
    for (const Shared<IResourceIncomeObject>& producer : _producers) {
        // Checked only at the tick: a producer idle at that moment yields nothing for the hour.
        if (!producer->IsWorking()) continue;
        produced.GetOrAdd(producer->ResourceIncomeType()) +=
            producer->GetResourceIncomePerGameHour(false);
    }
    // Two producers of one type with 3 and 5 make a single change of 8.
    for (const auto& [type, amount] : produced) {
        Get::Service<ResourceSystem>()->ModifyResource(type, amount, /*isCapped=*/true,
                                                       /*isInfoEventNeeded=*/true);
    }
}

} // namespace Source
