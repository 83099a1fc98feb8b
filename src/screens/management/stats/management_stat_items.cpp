/*
 * Writes one building's figures into its line of the accounts. The base Set fills the common
 * labels and stores the daily income, which the list reads afterwards to find its best earner.
 * Overrides call the base first and then add labels or replace the income text, so the stored
 * income stays the building's money income whatever the label says. The marks for profit and loss
 * share one spacer, which ShowMark keeps in step with both.
 */
#include "screens/management/stats/management_stat_items.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/platform/application.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "presentation/signs/icon_service.h"
#include "screens/widgets/ui_formatting_util.h"
#include "state/income/average_economics_service.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

namespace {

// A building without an average counts as earning nothing; 12.5 per hour gives 300 per day.
float PerDay(std::optional<float> perHour) { return perHour.value_or(0) * 24; }

// With the decimal mark of the device's language, as the other stat values.
std::string WithDecimals(float value, int decimals) {
    return Outside<Application>().LocalNumber(ToFixed(static_cast<double>(value), decimals));
}

// These are not meant to earn, so their salaries are no loss.
bool OnlyCosts(const Shared<BuildingViewOrigin>& origin) {
    using enum BuildingServiceType;
    // A building that is no service fails the cast, so a negative income of its own does count as
    // a loss.
    const auto service = origin.As<ServiceBuildingViewOrigin>();
    return service && List{Reception, Cleaning, Production}.Contains(service->ServiceType);
}

} // namespace

void ManagementDefaultStatItem::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _titleText, _consumptionText, _incomeText);
    // Either mark may be absent from a template, which is why ShowMark tests for it.
    HARTHOLD_FIELDS(fields, _incomePositiveColor, _incomeNegativeColor, _mostProfitableState,
                    _space, _lossState);
    HARTHOLD_FIELDS(fields.Required, _buildProgressText, _buildProgressFillImage);
    fields.Handler("OnGoButtonPressed", &ManagementDefaultStatItem::OnGoButtonPressed);
}

// Hides whatever marks the template was saved with, before the first Set.
void ManagementDefaultStatItem::OnInit() {
    SetMostProfitableState(false);
    SetLossState(false);
}

void ManagementDefaultStatItem::PoolReset() {
    UIElement::PoolReset();
    // The loss mark needs no reset here, because Set decides it anew for each building.
    SetMostProfitableState(false);
}

// The origin is kept for the go button, so this must have run before that button is pressed.
void ManagementDefaultStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    _origin = origin;
    const float progress = origin->GetFullUpgradesProgress(false);
    // Text and bar are both derived from the same progress value, so they change together.
    _buildProgressText->SetText(UIFormattingUtil::FormatProgress(progress));
    _buildProgressFillImage->SetFillAmount(UIFormattingUtil::DisplayedProgress(progress));

    _icon->SetSprite(Get::Service<IconService>()->GetBuildingIcon(origin->IconId));
    // Building names are looked up per location: location "a" and building "b" give the key "a.b".
    const std::string name = Get::ViewVars().CurrentLocationId.Value() + "." + origin->BuildingId;
    Get::LocalizationUtils().SetLocalizeText(_titleText, {name, ESheet::Buildings});
    _consumptionText->SetText(
        ToText(origin->PrimaryStats.GetOr(BuildingPrimaryStatType::Consumption)));

    _income =
        PerDay(Get::Service<AverageEconomicsService>()->GetBuildingHourIncome(origin->BuildingId));
    _incomeText->SetText(
        UIFormattingUtil::WithMinusSign(UIFormattingUtil::FormatStatValue(_income)));
    // Zero counts as positive. The colour follows the sign alone, so a reception at -50 has the
    // negative colour but, by the next line, no loss mark.
    _incomeText->SetColor(_income >= 0 ? _incomePositiveColor : _incomeNegativeColor);
    SetLossState(_income < 0 && !OnlyCosts(origin));
}

void ManagementDefaultStatItem::ShowMark(const Handle<Node>& mark, bool isShown) const {
    if (!mark) return;
    mark->SetActive(isShown);
    // Asks for the node's own flag, so the answer does not depend on whether a parent is hidden at
    // the moment.
    const auto isOn = [](const Handle<Node>& node) { return node && node->IsActiveSelf(); };
    // Both marks are checked, whichever has changed: hiding the loss mark must not take away the
    // room of a profit mark that is still shown.
    SetActiveSafe(_space, isOn(_mostProfitableState) || isOn(_lossState));
}

void ManagementDefaultStatItem::OnGoButtonPressed() {
    // The window is closed before the selection is announced.
    GetNode().GetComponentAbove<AbstractPopupBase>()->HandleCloseButton();
    ViewEventBus::Publish(
        EventBuildingViewSelection{.View = Get::ViewVars().BuildingViews.At(_origin->BuildingId)});
}

void ManagementRoomBuildingStatItem::Describe(Fields& fields) {
    ManagementDefaultStatItem::Describe(fields);
    fields.Required("_descriptionText", _descriptionText);
}

void ManagementRoomBuildingStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    ManagementDefaultStatItem::Set(origin);
    const auto room = origin.As<RoomBuildingViewOrigin>();
    // A line can be reused for another building, so the description is emptied instead of keeping
    // that of an earlier room.
    if (!room) return _descriptionText->SetText("");
    // Only a capacity of exactly 1 gives the single-room text; every other value gives the
    // double-room one.
    const char* const key = room->RoomCapacity == 1 ? "ManagementWindow.Stats.SingleRoom"
                                                    : "ManagementWindow.Stats.DoubleRoom";
    Get::LocalizationUtils().SetLocalizeText(_descriptionText, {key, ESheet::Interface});
}

// The base has already written the income, so its text is replaced afterwards. The colour and the
// loss mark still follow the income.
void ManagementProductionServiceBuildingStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    ManagementDefaultStatItem::Set(origin);
    if (const auto production = origin.As<ProductionBuildingViewOrigin>())
        _incomeText->SetText(WithDecimals(production->ProductionAmount, 2));
}

void ManagementStorageBuildingStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    ManagementDefaultStatItem::Set(origin);
    const float capacity = origin->PrimaryStats.GetOr(BuildingPrimaryStatType::Capacity);
    // A capacity of 200 gives "x/200".
    _incomeText->SetText("x/" + WithDecimals(capacity, 0));
}

void ManagementBreweryServiceBuildingStatItem::Describe(Fields& fields) {
    ManagementDefaultStatItem::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _beerAmountText, _beerCostText);
}

void ManagementBreweryServiceBuildingStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    ManagementDefaultStatItem::Set(origin);
    const auto service = origin.As<ServiceBuildingViewOrigin>();
    // For a building that is no service, the common labels are filled and the two beer labels stay
    // untouched.
    if (!service) return;
    _beerAmountText->SetText(ToText(ToInt(service->ResourceConsumption.Value())));
    // The cost comes from the building's own income stat, not from the averaged income in the
    // common label.
    _beerCostText->SetText(
        WithDecimals(origin->PrimaryStats.GetOr(BuildingPrimaryStatType::Income), 2));
}

void ManagementFishingServiceBuildingStatItem::Describe(Fields& fields) {
    ManagementDefaultStatItem::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _breadAmountText, _fishGeneratedText);
}

void ManagementFishingServiceBuildingStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    ManagementDefaultStatItem::Set(origin);
    const auto service = origin.As<ServiceBuildingViewOrigin>();
    if (!service) return;
    // Consumption is shown as a whole number, while the fish generated keep two decimals.
    _breadAmountText->SetText(ToText(ToInt(service->ResourceConsumption.Value())));
    _fishGeneratedText->SetText(WithDecimals(service->ResourceGeneration, 2));
}

void ManagementWizardryServiceBuildingStatItem::Describe(Fields& fields) {
    ManagementDefaultStatItem::Describe(fields);
    fields.Required("_wizardryPointsAmountText", _wizardryPointsAmountText);
}

void ManagementWizardryServiceBuildingStatItem::Set(const Shared<BuildingViewOrigin>& origin) {
    ManagementDefaultStatItem::Set(origin);
    // Converted from hours like the money income: 5 points per hour are shown as 120, and a
    // building without an average as 0.
    const float points =
        PerDay(Get::Service<AverageEconomicsService>()->GetBuildingResIncome(origin->BuildingId));
    _wizardryPointsAmountText->SetText(UIFormattingUtil::FormatStatValue(points));
}

} // namespace Source
