// One stat of a building: its value, and perhaps the change that the next purchase brings.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Text;
}

namespace Source {

class BuildingStatWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    virtual BuildingStatWidget& Set(float currentAmount);
    BuildingStatWidget& Set(float currentAmount, float bonusAmount);
    std::string Format(const std::string& value) const;

    Handle<Text> AmountText;
    Color BonusAmountHigherColor{0, 1, 0, 1};
    Color BonusAmountLowerColor{1, 0, 0, 1};
    // For stats of which less is better.
    bool ColorsInverted = false;
    bool IsPercentValue = false;
    std::string FormatString = "{0}";
    // Their texts fill the placeholders after {0}.
    List<std::string> LocalizationKeys;

private:
    std::string FormatAmount(float amount) const;
    void Show(std::string text);

    bool _forceFirstSibiling = false;
    // `FormatString` is the key of the pattern.
    bool _isNeedLocalizeFormat = false;
};

// Resources come in whole units.
class ResourcesConsumptionBuildingStatWidget : public BuildingStatWidget {
public:
    using BuildingStatWidget::Set;
    BuildingStatWidget& Set(float currentAmount) override;
};

} // namespace Source
