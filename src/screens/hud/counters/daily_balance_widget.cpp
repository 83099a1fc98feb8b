#include "screens/hud/counters/daily_balance_widget.h"

#include "core/text/big_numbers_utils.h"
#include "core/text/string_utils.h"
#include "core/utilities/misc_extensions.h"
#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void DailyBalanceWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_coinsText", _coinsText);
    HARTHOLD_FIELDS(fields, _positiveColor, _negativeColor, _smallestSize);
}

void DailyBalanceWidget::OnEnable() {
    Get::ViewVars().AverageEconomics.AddListener(this, &DailyBalanceWidget::OnAverageEconomics,
                                                 true);
    Lang::OnSuccessSwitch().Add(this, [this] { OnLanguageSwitched(); });
}

void DailyBalanceWidget::OnDisable() {
    UIElement::OnDisable();
    Get::ViewVars().AverageEconomics.RemoveListenersOf(this);
    Lang::OnSuccessSwitch().RemoveAllOf(this);
}

void DailyBalanceWidget::OnLanguageSwitched() {
    OnAverageEconomics(Get::ViewVars().AverageEconomics.Value());
}

// A balance between -1 and 0 is written as 0 in the colour of a loss.
void DailyBalanceWidget::OnAverageEconomics(const Shared<ViewAverageEconomics>& averageEconomics) {
    if (!averageEconomics) return;
    const bool isGain = averageEconomics->DailyBalance >= 0;
    SetAmount(
        _coinsText, ToInt(averageEconomics->DailyBalance), isGain, [&](const std::string& amount) {
            return LocalizationPair("Hud.DailyBalance", ESheet::Interface, Colored(amount, isGain));
        });
}

namespace {

// Shorter amounts are written in full: shortening shortens from five characters on.
constexpr int ShortenedFrom = 10000;
constexpr float SizeTolerance = 0.01f;

float DrawnSize(Text& text) {
    text.GetRect().RebuildLayout();
    float drawn = std::numeric_limits<float>::max();
    for (const PlacedCharacter& placed : text.Block().Characters)
        drawn = std::min(drawn, placed.Size);
    return drawn;
}

} // namespace

// The shortened amount keeps as many of the leading digits as the label holds at the smallest size,
// the others cut to zeros: 1,234,567 reads "1.23456M" where that fits and "1.23M" where only three
// digits do. Where no amount reaches that size, the shortest is drawn, as large as it goes.
void DailyBalanceWidget::SetAmount(
    const Handle<Text>& text, int value, bool isGain,
    const std::function<LocalizationPair(const std::string&)>& pairFor) const {
    const std::string sign = isGain ? "+" : "";
    const auto readable = [&](const std::string& amount) {
        Get::LocalizationUtils().SetLocalizeText(text, pairFor(sign + amount));
        return DrawnSize(*text) + SizeTolerance >= _smallestSize;
    };
    const std::int64_t magnitude = std::abs(std::int64_t{value});
    if (readable(StringUtils::GetNumberWithCommas(value)) || magnitude < ShortenedFrom) return;
    std::int64_t unit = 1;
    for (std::int64_t rest = magnitude; rest >= 10; rest /= 10) unit *= 10;
    for (std::int64_t cut = 1; cut <= unit; cut *= 10) {
        if (readable(BigNumbersUtils::GetNumberWithLiteralAppendix(value / cut * cut))) return;
    }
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

void DailyBalanceWidget_Event::OnLanguageSwitched() {
    DailyBalanceWidget::OnLanguageSwitched();
    OnResourceEconomics(Get::ViewVars().AverageResourceEconomics.Value());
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
    SetAmount(text, value, isGain, [&](const std::string& amount) {
        return LocalizationPair("Timer.PerDay", ESheet::Interface, amount)
            .WithPattern(Colored("{0}", isGain));
    });
}

} // namespace Source
