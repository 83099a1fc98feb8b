/*
 * Keeps the picked amount in an observable variable and steps it while a button is held. The hold
 * handlers only record the step and the held state; Update does the stepping, and the label
 * follows through the listener on the variable.
 */
#include "screens/widgets/select_amount_bar_controller.h"

#include "engine/base/clock.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"

namespace Source {
namespace {

constexpr float HoldDelay = 0.1f;
constexpr float AccelerateAfterSeconds = 1;
constexpr float LinearAcceleration = 2;
constexpr float SquareAcceleration = 5;

} // namespace

void SelectAmountBarController::Describe(Fields& fields) {
    fields.Optional("_amountText", _amountText);
    fields.Handler("OnStartHold", &SelectAmountBarController::OnStartHold);
    fields.Handler("OnEndHold", &SelectAmountBarController::OnEndHold);
    fields.Handler("OnClickLimits", &SelectAmountBarController::OnClickLimits);
}

void SelectAmountBarController::Set(int maxValue, int value, bool isSC, bool showMaxValue) {
    _isSC = isSC;
    _showMaxValue = showMaxValue;
    SetMaxValue(maxValue, value);
}

void SelectAmountBarController::SetMaxValue(int maxValue, int value) {
    _maxValue = maxValue;
    Amount.SetValue(value);
    ClampAmount(0);
}

void SelectAmountBarController::ClampAmount(int value) {
    // Added in 64 bits, since a step on an amount near INT32_MAX would overflow an int. With a
    // maximum of 10, 8 + 5 gives 10 and 3 - 5 gives 1.
    const std::int64_t sum = std::int64_t{Amount.Value()} + value;
    Amount.SetValue(sum <= 0 ? 1 : static_cast<int>(std::min<std::int64_t>(sum, _maxValue)));
    // The label may also show the maximum, which has no listeners of its own. Without the forced
    // event, a new maximum with the same amount would leave the old text.
    Amount.ForceEvent();
}

// OnEndHold leaves no delay to wait out, so the first step of a new hold comes with the next
// Update.
void SelectAmountBarController::OnStartHold(int value) {
    _holdValue = value;
    _isHolding = true;
    _totalElapsed = 0;
}

void SelectAmountBarController::OnEndHold() {
    _isHolding = false;
    _holdValue = 0;
    _timeLeft = 0;
}

void SelectAmountBarController::OnClickLimits(int value) {
    if (value != 0) Amount.SetValue(value < 0 ? 1 : _maxValue);
}

void SelectAmountBarController::OnEnable() {
    Amount.AddListener(this, &SelectAmountBarController::ShowAmount, true);
}

void SelectAmountBarController::OnDisable() {
    Amount.RemoveListener(this, &SelectAmountBarController::ShowAmount);
    // A button that is hidden under the finger never reports its release.
    OnEndHold();
}

void SelectAmountBarController::Update() {
    if (_timeLeft > 0) _timeLeft -= Clock::DeltaTime();
    if (!_isHolding) return;
    _totalElapsed += Clock::DeltaTime();
    if (_timeLeft > 0) return;
    _timeLeft = HoldDelay;
    ClampAmount(HeldStep());
}

// During the first second the step is the plain held value. From then on it is multiplied by 2t +
// 5t²: by 7 at one second, by 24 at two.
int SelectAmountBarController::HeldStep() const {
    const float t = _totalElapsed;
    if (!_isSC || t < AccelerateAfterSeconds) return _holdValue;
    return ToInt(static_cast<float>(_holdValue) *
                 (LinearAcceleration * t + SquareAcceleration * t * t));
}

void SelectAmountBarController::ShowAmount(int amount) {
    if (!_amountText) return;
    _amountText->SetText(_showMaxValue ? Format("{0}/{1}", amount, _maxValue) : ToText(amount));
}

} // namespace Source
