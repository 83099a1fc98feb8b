/*
 * Estimates hourly income from the balance tables of the current location. The constructor fixes
 * the economy, the list of services and the cleaning percentage; Terms then reads incomes and the
 * services' own staffing afresh on each call. Staffing is rounded to quarters so that it can match
 * a table row exactly, and a missing row is replaced by the table's largest coefficient.
 */
#include "state/income/regular_income_estimate.h"

#include "state/income/passive_income_system.h"
#include "state/model/balance/location_economy.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

// What stands in for a missing row. An empty table scales nothing.
template <class Row> float LargestCoefficient(const List<Row>& table) {
    return table.IsEmpty() ? 1 : std::ranges::max(table.Std(), {}, &Row::FinalCoef).FinalCoef;
}

} // namespace

RegularIncomeEstimate::RegularIncomeEstimate()
    : _economy(Get::Service<LocationLoadService>()->CurrentLocationEconomy()) {
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        if (const Shared<ServiceBuilding> service = building.As<ServiceBuilding>())
            _services.Add(service);
    }
    const Shared<ServiceBuilding> cleaning =
        _services.FirstOrDefault([](const Shared<ServiceBuilding>& service) {
            return service->ServiceType() == BuildingServiceType::Cleaning;
        });
    if (cleaning) _cleaners = StaffingOf(*cleaning);
}

List<RegularIncomeEstimate::Term> RegularIncomeEstimate::Terms(bool ignoreBonuses) const {
    List<Term> terms;
    // One coefficient serves all the passive earners, so it is looked up once and a missing row is
    // logged once per call.
    const float visitorCoefficient = GetVisitorCoefficient();
    Get::Service<PassiveIncomeSystem>()->ForeachPassiveIncomeObject(
        [&](const Shared<IPassiveIncomeObject>& object) {
            // The earner is null for an income object that is not a Building.
            terms.Add({object.As<Building>(),
                       object->GetPassiveIncomePerGameHour(ignoreBonuses) * visitorCoefficient,
                       false});
        });
    for (const Shared<ServiceBuilding>& service : _services) {
        // With an active income of 240, a window of 12 hours and a coefficient of 0.5, the term is
        // 240 / 24 * 12 * 0.5 = 60.
        const float income = service->GetActiveIncome(ignoreBonuses) / 24 *
                             WorkingHoursOf(service->BuildingEconomy().WorkingHours) *
                             GetServiceOfflineCoefficient(StaffingOf(*service));
        terms.Add({service, income, true});
    }
    return terms;
}

int RegularIncomeEstimate::GetPercentForK(float value) {
    constexpr double leastCountedPart = 0.13;
    int percent = 0;
    // Takes off a quarter at a time. For 2 of 3 employees the values 0.67, 0.42 and 0.17 all
    // count, which gives 75; for 1 of 3, 0.33 counts and 0.08 does not, which gives 25. Zero gives
    // 0, and a value above 1 can pass 100.
    for (; value > 0; value -= 0.25f) {
        if (static_cast<double>(value) > leastCountedPart) percent += 25;
    }
    return percent;
}

float RegularIncomeEstimate::WorkingHoursOf(const GameDayTimeInterval& window) {
    // A window from 22 to 6 gives -16 and so 8 hours. A difference of 0 stays 0 and does not
    // become a full day.
    const float hours = window.HoursInterval();
    return hours < 0 ? hours + 24 : hours;
}

int RegularIncomeEstimate::StaffingOf(const ServiceBuilding& building) {
    // Avoids dividing by zero. A cleaning building without posts therefore counts as 0%, unlike a
    // location that has no cleaning building.
    if (building.MaxEmployeeCount() == 0) return 0;
    return GetPercentForK(static_cast<float>(building.CurrentTargetEmployeeCount()) /
                          static_cast<float>(building.MaxEmployeeCount()));
}

float RegularIncomeEstimate::GetVisitorCoefficient() const {
    const PassiveCoefData* row = _economy->PassiveCoefData.Find([&](const PassiveCoefData& other) {
        return other.Cleaners == _cleaners && other.MarketingType == 0;
    });
    if (row) return row->FinalCoef;
    Log::Info(Format("No passive coefficient for {0}% cleaners", _cleaners));
    return LargestCoefficient(_economy->PassiveCoefData);
}

float RegularIncomeEstimate::GetServiceOfflineCoefficient(int employees) const {
    const ActiveCoefData* row = _economy->ActiveCoefData.Find([&](const ActiveCoefData& other) {
        return other.Cleaners == _cleaners && other.MarketingType == 0 &&
               other.Employees == employees;
    });
    if (row) return row->FinalCoef;
    Log::Error(
        Format("No active coefficient for {0}% cleaners and {1}% employees", _cleaners, employees));
    return LargestCoefficient(_economy->ActiveCoefData);
}

} // namespace Source
