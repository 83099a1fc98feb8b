/*
 * Turns numbers into the text of one stat and puts it on the label. Both `Set` overloads shape
 * their numbers through `Format` and finish in `Show`, which writes the label and may move the
 * widget to the front of its siblings.
 */
#include "screens/management/building/building_stat_widget.h"

#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/widgets/text.h"
#include "screens/widgets/ui_formatting_util.h"
#include "ui/localization/lang.h"

namespace Source {

void BuildingStatWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("AmountText", AmountText);
    HARTHOLD_FIELDS(fields, BonusAmountHigherColor, BonusAmountLowerColor, ColorsInverted,
                    IsPercentValue, FormatString, LocalizationKeys, _forceFirstSibiling,
                    _isNeedLocalizeFormat);
}

BuildingStatWidget& BuildingStatWidget::Set(float currentAmount) {
    Show(
        Format(Outside<Application>().LocalNumber(ToFixed(static_cast<double>(currentAmount), 2))));
    return *this;
}

BuildingStatWidget& BuildingStatWidget::Set(float currentAmount, float bonusAmount) {
    // A zero value is left out, so a stat gained by a first purchase reads just "+5" instead of
    // "0+5".
    std::string text = currentAmount == 0 ? "" : FormatAmount(currentAmount);
    if (bonusAmount != 0) {
        const bool rises = bonusAmount > 0;
        // With `ColorsInverted` a fall counts as good: a bonus of -2 then takes the higher colour.
        const Color color =
            rises != ColorsInverted ? BonusAmountHigherColor : BonusAmountLowerColor;
        // The sign is written by hand, hence the absolute value.
        text += StringUtils::AddColorTag((rises ? "+" : "-") + FormatAmount(std::abs(bonusAmount)),
                                         color);
    }
    Show(std::move(text));
    return *this;
}

std::string BuildingStatWidget::Format(const std::string& value) const {
    List<std::string> arguments{value};
    for (const std::string& key : LocalizationKeys)
        arguments.Add(Lang::Get(key, ESheet::Interface));
    return FormatTexts(_isNeedLocalizeFormat ? Lang::Get(FormatString, ESheet::Interface)
                                             : FormatString,
                       arguments.Std());
}

std::string BuildingStatWidget::FormatAmount(float amount) const {
    // Percent stats are held as fractions: 0.25 is shown as 25.
    return Format(IsPercentValue ? UIFormattingUtil::FormatStatPercent(amount * 100)
                                 : UIFormattingUtil::FormatStatValue(amount));
}

void BuildingStatWidget::Show(std::string text) {
    AmountText->SetText(std::move(text));
    if (_forceFirstSibiling) GetNode().SetAsFirstSibling();
}

BuildingStatWidget& ResourcesConsumptionBuildingStatWidget::Set(float currentAmount) {
    BuildingStatWidget::Set(currentAmount);
    // Replaces the text that the base call wrote, without `FormatString`; the base call still
    // settles the sibling order.
    AmountText->SetText(ToFixed(static_cast<double>(currentAmount), 0));
    return *this;
}

} // namespace Source
