// What the location gains or loses in an average game day.
#pragma once

#include "presentation/model/view_average_economics.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Text;
}

namespace Source {

class DailyBalanceWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Leaves the text as it is when there is no record.
    virtual void OnAverageEconomics(const Shared<ViewAverageEconomics>& averageEconomics);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Coloured, and with a plus sign before a gain.
    std::string Signed(const std::string& amount, bool isGain) const;
    std::string Colored(const std::string& text, bool isGain) const;

    Handle<Text> _coinsText;

private:
    Color _positiveColor = Color::White();
    Color _negativeColor{1, 0, 0, 1};
};

// Adds the day's amount of an event location's resource.
class DailyBalanceWidget_Event : public DailyBalanceWidget {
public:
    void Describe(Fields& fields) override;

    void OnAverageEconomics(const Shared<ViewAverageEconomics>& averageEconomics) override;
    void SetBalanceFor(const Handle<Text>& text, int value) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnResourceEconomics(const Map<ResourceType, float>& perDay);

    Handle<Text> _resourcesText;
    ResourceType _resourceType{};
};

} // namespace Source
