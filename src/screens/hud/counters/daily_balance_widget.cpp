#include "screens/hud/counters/daily_balance_widget.h"

#include "core/text/string_utils.h"
#include "core/utilities/misc_extensions.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void DailyBalanceWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_coinsText", _coinsText);
    fields("_positiveColor", _positiveColor);
    fields("_negativeColor", _negativeColor);
}

void DailyBalanceWidget::OnEnable() {
    Get::ViewVars().AverageEconomics.AddListener(this, &DailyBalanceWidget::OnAverageEconomics,
                                                 true);
}

void DailyBalanceWidget::OnDisable() {
    UIElement::OnDisable();
    Get::ViewVars().AverageEconomics.RemoveListenersOf(this);
}

void DailyBalanceWidget::OnAverageEconomics(const Shared<ViewAverageEconomics>& averageEconomics) {
    if (!averageEconomics) return;
    const float balance = averageEconomics->DailyBalance;
    Get::LocalizationUtils().SetLocalizeText(
        _coinsText, {"Hud.DailyBalance", ESheet::Interface,
                     Signed(StringUtils::GetNumberWithCommas(ToInt(balance)), balance >= 0)});
}

std::string DailyBalanceWidget::Signed(const std::string& amount, bool isGain) const {
    return Colored(isGain ? "+" + amount : amount, isGain);
}

std::string DailyBalanceWidget::Colored(const std::string& text, bool isGain) const {
    const Color color = isGain ? _positiveColor : _negativeColor;
    return MiscExtensions::SetColorTag(text, "#" + color.ToHexRgb());
}

void DailyBalanceWidget_Event::Describe(Fields& fields) {
    DailyBalanceWidget::Describe(fields);
    fields.Required("_resourcesText", _resourcesText);
    fields("_resourceType", _resourceType);
}

void DailyBalanceWidget_Event::OnEnable() {
    DailyBalanceWidget::OnEnable();
    Get::ViewVars().AverageResourceEconomics.AddListener(
        this, &DailyBalanceWidget_Event::OnResourceEconomics, true);
}

void DailyBalanceWidget_Event::OnDisable() {
    DailyBalanceWidget::OnDisable();
    Get::ViewVars().AverageResourceEconomics.RemoveListenersOf(this);
}

void DailyBalanceWidget_Event::OnAverageEconomics(
    const Shared<ViewAverageEconomics>& averageEconomics) {
    if (averageEconomics) SetBalanceFor(_coinsText, ToInt(averageEconomics->DailyBalance));
}

void DailyBalanceWidget_Event::OnResourceEconomics(const Map<ResourceType, float>& perDay) {
    if (const float* amount = perDay.Find(_resourceType))
        SetBalanceFor(_resourcesText, ToInt(*amount));
}

// The colour goes around the whole "{0} a day", so it is the pattern of the text, which is looked
// up again when the player switches the language. The sign goes with the number: a language that
// writes the day first would otherwise read as "+1 day 3,791".
void DailyBalanceWidget_Event::SetBalanceFor(const Handle<Text>& text, int value) const {
    const bool isGain = value >= 0;
    const std::string amount = StringUtils::GetNumberWithCommas(value);
    Get::LocalizationUtils().SetLocalizeText(
        text, LocalizationPair("Timer.PerDay", ESheet::Interface, isGain ? "+" + amount : amount)
                  .WithPattern(Colored("{0}", isGain)));
}

} // namespace Source
