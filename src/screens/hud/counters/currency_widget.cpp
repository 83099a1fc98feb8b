/*
 * Shows the amount of one currency, read from the wallet on enabling and after each change of that
 * currency. A rise runs through CountUp, which calls Print for each new number. A fall or a
 * refresh goes through SetValue, which writes at once.
 */
#include "screens/hud/counters/currency_widget.h"

#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/text.h"
#include "state/wallet/currency_system.h"
#include "world/model/events/location_events.h"

namespace Source {

void CurrencyWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields("_currencyType", _currencyType);
    fields.Required("_amountText", _amountText);
    fields.Optional("_vfx", _vfx);
}

void CurrencyWidget::OnEnable() {
    ShowCurrentAmount();
    Subscribe(&CurrencyWidget::OnCurrencyChanged, true);
    // Each location has coins of its own.
    if (_currencyType == CurrencyType::Soft)
        Subscribe<EventLocationLoaded>(&CurrencyWidget::ShowCurrentAmount, true);
}

// What the wallet shows may lack gems held back for a purchase, which the change's values hold.
void CurrencyWidget::OnCurrencyChanged(const EventCurrencyChanged& e) {
    if (e.Type != _currencyType) return;
    const float shown = Get::Service<CurrencySystem>()->GetCurrency(_currencyType);
    // The run ends on the wallet's amount and starts lower by the change: with 80 shown and a
    // delta of 10, it counts from 70 to 80.
    if (e.Value > e.PreviousValue)
        AnimateValue(shown - e.Delta(), shown, CountUp::UsualDuration);
    else
        SetValue(shown);
}

void CurrencyWidget::ShowCurrentAmount() {
    SetValue(Get::Service<CurrencySystem>()->GetCurrency(_currencyType));
}

void CurrencyWidget::SetValue(float value) {
    // Ending the run first keeps its later steps from writing over this value.
    _countUp.Finish();
    Print(ToInt(value));
}

void CurrencyWidget::AnimateValue(float from, float to, float duration) {
    if (_vfx) _vfx->Play();
    _countUp.Start(from, to, duration, {this, &CurrencyWidget::Print});
}

void CurrencyWidget::Print(int amount) {
    _amountText->SetText(StringUtils::GetNumberWithCommas(amount));
}

} // namespace Source
