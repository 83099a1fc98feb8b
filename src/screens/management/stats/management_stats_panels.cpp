/*
 * Shows the daily totals of a location and rewrites them whenever the averaged economics change.
 * The summary base subscribes on opening and fills the parking, salary and balance labels, leaving
 * the income labels to SetIncome, which each kind of panel defines for itself. Event panels also
 * follow the averaged resources, and panels with rooms add the occupancy. Overrides of VOpen call
 * their base first, so every level adds its own listeners to the same set.
 */
#include "screens/management/stats/management_stats_panels.h"

#include "core/text/string_utils.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "screens/widgets/ui_formatting_util.h"

namespace Source {

namespace {

// The amount is made whole before it is grouped, and the sign is styled last, on the finished
// text.
void ShowWhole(const Handle<Text>& label, float amount) {
    label->SetText(
        UIFormattingUtil::WithMinusSign(StringUtils::GetNumberWithCommas(ToInt(amount))));
}

float IncomeOf(const ViewAverageEconomics& avgEco, const List<BuildingServiceType>& services) {
    // A service without an entry adds nothing: 100 from one type, 50 from another and a missing
    // third make 150.
    return services.Sum([&](auto type) { return avgEco.SeparateServicesIncomePerDay.GetOr(type); });
}

} // namespace

void ManagementSummaryPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _parkingIncomeText, _salaryCostsText, _dailyBalanceText,
                    _balancePanelBack);
    HARTHOLD_FIELDS(fields, _balancePanelColorPositive, _balancePanelColorNegative);
}

void ManagementSummaryPanel::VOpen(bool) {
    Get::ViewVars().AverageEconomics.AddListener(
        _subs, {this, &ManagementSummaryPanel::OnEconomicsChanged}, true);
}

void ManagementSummaryPanel::FollowOccupancy(const Handle<Text>& label) {
    // The number passed in is ignored and both values are read afresh, so one action serves both
    // listeners. Seven of twelve places give "7/12". The label is captured by value, because the
    // action outlives this call.
    const Action<int> show(this, [label] {
        label->SetText(Format("{0}/{1}", Get::ViewVars().RoomsTotalOccupancy.Value(),
                              Get::ViewVars().RoomsTotalCapacity.Value()));
    });
    Get::ViewVars().RoomsTotalCapacity.AddListener(_subs, show, true);
    Get::ViewVars().RoomsTotalOccupancy.AddListener(_subs, show, false);
}

void ManagementSummaryPanel::OnEconomicsChanged(const Shared<ViewAverageEconomics>& avgEco) {
    // Until averages exist there is nothing to show, and the labels keep their text.
    if (!avgEco) return;
    // Runs the subclass's version, so the income labels are written from the same averages as the
    // totals below.
    SetIncome(*avgEco);
    ShowWhole(_parkingIncomeText, avgEco->ParkingIncomePerDay);
    // Salaries are paid out, so they carry the sign that a losing balance does.
    ShowWhole(_salaryCostsText, -avgEco->SalarySpendingPerDay);
    ShowWhole(_dailyBalanceText, avgEco->DailyBalance);
    // A balance of exactly zero takes the positive colour.
    _balancePanelBack->SetColor(avgEco->DailyBalance >= 0 ? _balancePanelColorPositive
                                                          : _balancePanelColorNegative);
}

void ManagementStatsPanel::Describe(Fields& fields) {
    ManagementSummaryPanel::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _roomsIncomeText, _serviceIncomeText, _roomsOccupancyText);
}

// The occupancy has its own listeners, so it changes without waiting for new averages.
void ManagementStatsPanel::VOpen(bool instantly) {
    ManagementSummaryPanel::VOpen(instantly);
    FollowOccupancy(_roomsOccupancyText);
}

void ManagementStatsPanel::SetIncome(const ViewAverageEconomics& avgEco) {
    ShowWhole(_roomsIncomeText, avgEco.RoomsIncomePerDay);
    ShowWhole(_serviceIncomeText, avgEco.ServicesIncomePerDay);
}

void ManagementEventStatsPanel::Describe(Fields& fields) {
    ManagementSummaryPanel::Describe(fields);
    fields.Required("_resourceProductionText", _resourceProductionText);
    // Optional, as the wizardry panel does not write it. A panel that uses SetIncome of this class
    // needs the label, which is written there without a test.
    fields("_barIncomeText", _barIncomeText);
}

void ManagementEventStatsPanel::VOpen(bool instantly) {
    ManagementSummaryPanel::VOpen(instantly);
    // Resources arrive separately from the money averages, so either group of labels can change
    // without the other.
    Get::ViewVars().AverageResourceEconomics.AddListener(
        _subs, {this, &ManagementEventStatsPanel::OnResourcesChanged}, true);
}

void ManagementEventStatsPanel::SetIncome(const ViewAverageEconomics& avgEco) {
    ShowWhole(_barIncomeText, IncomeOf(avgEco, {BuildingServiceType::Bar}));
}

void ManagementEventStatsPanel::OnResourcesChanged(const Map<ResourceType, float>& perDay) const {
    // The map holds all resources; ShownResource picks the one this panel displays, and a resource
    // without an entry shows as 0.
    ShowWhole(_resourceProductionText, perDay.GetOr(ShownResource()));
}

void ManagementBreweryEventStatsPanel::Describe(Fields& fields) {
    ManagementEventStatsPanel::Describe(fields);
    fields("_resourceType", _resourceType);
    fields.Required("_exportIncomeText", _exportIncomeText);
}

void ManagementBreweryEventStatsPanel::SetIncome(const ViewAverageEconomics& avgEco) {
    // Keeps the bar income of the base; the export income is added to it as a label of its own.
    ManagementEventStatsPanel::SetIncome(avgEco);
    ShowWhole(_exportIncomeText, IncomeOf(avgEco, {BuildingServiceType::Export}));
}

void ManagementFishingEventStatsPanel::Describe(Fields& fields) {
    ManagementEventStatsPanel::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _restaurantIncomeText, _fishingIncomeText);
}

void ManagementFishingEventStatsPanel::SetIncome(const ViewAverageEconomics& avgEco) {
    using enum BuildingServiceType;
    ManagementEventStatsPanel::SetIncome(avgEco);
    ShowWhole(_restaurantIncomeText, IncomeOf(avgEco, {Restaraunt}));
    // Three service types are shown as one sum: 100, 40 and 60 appear as 200.
    ShowWhole(_fishingIncomeText, IncomeOf(avgEco, {Fishing, FishingDiving, FishingBig}));
}

void ManagementWizardryEventStatsPanel::Describe(Fields& fields) {
    ManagementEventStatsPanel::Describe(fields);
    fields("_resourceType", _resourceType);
    HARTHOLD_FIELDS(fields.Required, _restaurantIncomeText, _educationPointsDailyIncomeText,
                    _roomsIncomeText, _roomsOccupancyText);
}

// The one event panel here that shows rooms, so it follows the occupancy on top of the money and
// the resources.
void ManagementWizardryEventStatsPanel::VOpen(bool instantly) {
    ManagementEventStatsPanel::VOpen(instantly);
    FollowOccupancy(_roomsOccupancyText);
}

// Does not call the base, whose only work is the bar label. Anything added to the base version
// would therefore have to be repeated here.
void ManagementWizardryEventStatsPanel::SetIncome(const ViewAverageEconomics& avgEco) {
    using enum BuildingServiceType;
    ShowWhole(_restaurantIncomeText, IncomeOf(avgEco, {Restaraunt}));
    // The points are read from the same per-service daily figures as the money, summed over the
    // three classrooms: 40, 25 and a missing one give 65.
    ShowWhole(_educationPointsDailyIncomeText,
              IncomeOf(avgEco, {ClassroomSpells, ClassroomBeastCare, ClassroomAlchemy}));
    ShowWhole(_roomsIncomeText, avgEco.RoomsIncomePerDay);
}

} // namespace Source
