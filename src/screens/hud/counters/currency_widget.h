// The counter of coins or gems. It counts up when the amount rises, and jumps when it falls.
#pragma once

#include "screens/hud/counters/count_up.h"
#include "state/model/currency_type.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class ParticleSystem;
class Text;
} // namespace Engine

namespace Source {

struct EventCurrencyChanged;

class CurrencyWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetValue(float value);
    void AnimateValue(float from, float to, float duration);

private:
    void OnEnable() override;
    void OnCurrencyChanged(const EventCurrencyChanged& e);
    void ShowCurrentAmount();
    void Print(int amount);

    CurrencyType _currencyType = CurrencyType::Soft;
    Handle<Text> _amountText;
    Handle<ParticleSystem> _vfx;
    CountUp _countUp;
};

} // namespace Source
