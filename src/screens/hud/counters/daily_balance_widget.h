// What the location gains or loses in an average game day.
#pragma once

#include "presentation/model/view_average_economics.h"
#include "ui/elements/ui_element.h"
#include "ui/model/localization_pair.h"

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
    // Writes again what the amounts need in the language switched to.
    virtual void OnLanguageSwitched();
    std::string Colored(const std::string& text, bool isGain) const;
    // Binds `text` to what `pairFor` makes of the amount, with a plus sign before a gain: the
    // amount in full where the label draws it at `_smallestSize` or larger, and where it would
    // shrink below, shortened as large amounts are elsewhere ("+1.23456M").
    void SetAmount(const Handle<Text>& text, int value, bool isGain,
                   const std::function<LocalizationPair(const std::string&)>& pairFor) const;

    Handle<Text> _coinsText;

private:
    Color _positiveColor = Color::White();
    Color _negativeColor{1, 0, 0, 1};
    // The least size that the amounts are drawn at where shortening them can keep it.
    float _smallestSize = 0;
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
    void OnLanguageSwitched() override;
    void OnResourceEconomics(const Map<ResourceType, float>& perDay);

    Handle<Text> _resourcesText;
    ResourceType _resourceType{};
};

} // namespace Source
