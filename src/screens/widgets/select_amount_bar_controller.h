// A picker of an amount between 1 and a maximum, stepped while a button is held.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/scene/component.h"

namespace Engine {
class Text;
}

namespace Source {

class SelectAmountBarController : public Component {
public:
    void Describe(Fields& fields) override;

    // With `isSC`, the step grows the longer a button is held.
    void Set(int maxValue, int value, bool isSC, bool showMaxValue);
    void SetMaxValue(int maxValue, int value);
    // Adds `value`. The listeners are told even when nothing changed.
    void ClampAmount(int value);

    void OnStartHold(int value);
    void OnEndHold();
    // Negative for the minimum, positive for the maximum.
    void OnClickLimits(int value);

    EventVariable<int> Amount;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int HeldStep() const;
    void ShowAmount(int amount);

    Handle<Text> _amountText;
    int _maxValue = INT32_MAX;
    bool _isSC = true;
    bool _showMaxValue = false;
    bool _isHolding = false;
    int _holdValue = 0;
    float _totalElapsed = 0;
    float _timeLeft = 0;
};

} // namespace Source
