/*
 * Multiplies the hourly averages of AverageEconomicsService by 24 and writes them into the shared
 * view variables. The start of a recalculation makes the figures object if there is none, the
 * income and spending handlers fill it, and the end works out the balance and the resources and
 * then raises the events. The two handlers drop changes that come before the object exists. The
 * end handler uses it without a check, so a start has to come first.
 */
#include "presentation/status/average_economics_view_service.h"

#include "presentation/model/view_average_economics.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/average_economics_service.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/buildings/utility_buildings.h"

namespace Source {

namespace {

constexpr float HoursPerDay = 24;

const Shared<ViewAverageEconomics>& DailyFigures() {
    return Get::ViewVars().AverageEconomics.Value();
}

} // namespace

void AverageEconomicsViewService::Init() {
    _economics = Get::Service<AverageEconomicsService>();
    _economics->OnRecalculateStart.Add(this, &AverageEconomicsViewService::OnRecalculateStart);
    _economics->OnRecalculateEnd.Add(this, &AverageEconomicsViewService::OnRecalculateEnd);
    _economics->IncomeObjectDictionary.AddListener(
        this, &AverageEconomicsViewService::OnIncomeChanged, true);
    _economics->SpendingObjectDictionary.AddListener(
        this, &AverageEconomicsViewService::OnSpendingChanged, true);
}

void AverageEconomicsViewService::OnRecalculateStart() {
    // An object that is already there is kept, so later recalculations change it in place.
    if (!DailyFigures())
        Guarded([] { Get::ViewVars().AverageEconomics.SetValue(Make<ViewAverageEconomics>()); });
}

void AverageEconomicsViewService::OnIncomeChanged() {
    if (!DailyFigures()) return;
    ViewAverageEconomics& figures = *DailyFigures();
    // The loop below adds to these sums, so they start from zero each time; otherwise every change
    // would pile on top of the last.
    figures.RoomsIncomePerDay = figures.ServicesIncomePerDay = figures.ParkingIncomePerDay = 0;
    figures.SeparateServicesIncomePerDay.Clear();
    for (const auto& [building, hourly] : _economics->IncomeObjectDictionary.Value()) {
        if (!building || !building->IsOpen()) continue;
        // A service that earns 10 an hour gives 240 here, which goes both into the services' total
        // and into the sum for its type.
        const float daily = hourly * HoursPerDay;
        if (building.As<RoomBuilding>()) figures.RoomsIncomePerDay += daily;
        if (building.As<ParkingBuilding>()) figures.ParkingIncomePerDay = daily;
        if (const Shared<ServiceBuilding> service = building.As<ServiceBuilding>()) {
            figures.ServicesIncomePerDay += daily;
            figures.SeparateServicesIncomePerDay.GetOrAdd(service->ServiceType()) += daily;
        }
    }
}

void AverageEconomicsViewService::OnSpendingChanged() {
    if (!DailyFigures()) return;
    DailyFigures()->SalarySpendingPerDay =
        _economics->SpendingObjectDictionary.Value().Entries().Sum([](const auto& entry) {
            // Entries whose key is not a service building count as 0.
            return entry.Key.template As<ServiceBuilding>() ? entry.Value * HoursPerDay : 0;
        });
}

void AverageEconomicsViewService::OnRecalculateEnd() {
    ViewCommonVars& vars = Get::ViewVars();
    DailyFigures()->DailyBalance = (_economics->CurrentAverageIncomePerGameHour() -
                                    _economics->CurrentAverageSpendingPerGameHour()) *
                                   HoursPerDay;
    vars.AverageResourceEconomics.Edit() = _economics->CurrentAverageResourcesPerGameHour();
    // The line above has just overwritten the values with hourly ones, so the factor is applied
    // once per recalculation and does not build up.
    for (auto& entry : vars.AverageResourceEconomics.Edit()) entry.Value *= HoursPerDay;
    Guarded([&] {
        // The figures were changed through the pointer and not through SetValue, so the event is
        // raised by hand, after all of them are written.
        vars.AverageEconomics.ForceEvent();
        vars.AverageResourceEconomics.ForceEvent();
    });
}

} // namespace Source
