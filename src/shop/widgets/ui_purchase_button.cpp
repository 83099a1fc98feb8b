/*
 * Judges a stored price against the balances and energy in the view vars, and shows the result as
 * a text colour, a grey image and a button that takes clicks or not. Setting a price stores it and
 * runs the same refresh that later wallet and currency changes run, so the look follows the
 * balance without another call from the owner. The subscriptions made on waking are undone on
 * destruction. Nothing here takes money: a refused tap can only publish a request for the missing
 * currency.
 */
#include "shop/widgets/ui_purchase_button.h"

#include "core/events/buses.h"
#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/events/currency_events.h"
#include "state/wallet/currency_system.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

// Indices into the inline sprites.
constexpr int CoinSprite = 1;
constexpr int GemSprite = 3;

// Does nothing without a wallet service; the widget then follows only its other subscription.
template <class T> void WatchWallet(T* listener, void (T::*onChange)()) {
    if (const auto wallet = Get::Service<CurrencySystem>())
        wallet->CurrencyValueChanged.Add(listener, onChange);
}

void UnwatchWallet(const Owner& listener) {
    if (const auto wallet = Get::Service<CurrencySystem>())
        wallet->CurrencyValueChanged.RemoveAllOf(listener);
}

} // namespace

// A balance equal to the price is enough: 100 held against 100 is not short, 99 is.
bool WatchedPrice::IsCurrencyShort() const {
    return Get::ViewVars().Currencies.GetOr(Type) < Amount;
}

// With 50 made and 45 consumed, 5 are free: a need of 5 fits and 6 does not. With 40 made the free
// energy is -5, which even a need of 0 exceeds.
bool WatchedPrice::IsAboveFreeEnergy() const {
    const ViewCommonVars& vars = Get::ViewVars();
    return Energy > static_cast<float>(vars.TotalEnergy - vars.TotalConsumption);
}

void UIPurchaseButton::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _button, _image, _priceText);
    HARTHOLD_FIELDS(fields, _useIcon, _useGrayMaterial, DisableButton, RedColor);
}

void UIPurchaseButton::Awake() {
    WatchWallet(this, &UIPurchaseButton::UpdateButton);
    Get::ViewVars().Currencies.Subscribe({this, &UIPurchaseButton::UpdateButton}, false);
}

void UIPurchaseButton::OnDestroy() {
    UnwatchWallet(this);
    Get::ViewVars().Currencies.UnSubscribe({this, &UIPurchaseButton::UpdateButton});
}

void UIPurchaseButton::Set(CurrencyType type, float cost, float energy,
                           const LocalizationPair& localizationPair) {
    Get::LocalizationUtils().SetLocalizeText(_priceText.Text, localizationPair);
    UpdateParams(type, ToInt(cost), ToInt(energy));
}

void UIPurchaseButton::Set(CurrencyType type, float cost, float energy,
                           const std::string& overridePriceText, MidpointRounding rounding) {
    // Changes the wording only: the cost is still stored and judged, unless the owner also sets
    // `IsFree`.
    if (overridePriceText == FreePriceText)
        return Set(type, cost, energy, LocalizationPair("Pet_chest_free", ESheet::Interface));
    // The same label may still be bound to a localized text from the other overload, so that goes
    // before the number is written.
    Get::LocalizationUtils().RemoveLocalizeText(_priceText.Text);
    _priceText.Text->SetText(GetCurrencyText(type, cost, rounding));
    UpdateParams(type, ToInt(cost), ToInt(energy));
}

std::string UIPurchaseButton::GetCurrencyText(CurrencyType type, float cost,
                                              MidpointRounding rounding) const {
    // `std::round` takes halves away from zero, so 2.5 reads 3. This rounding serves the text
    // alone.
    const float whole = rounding == MidpointRounding::ToEven ? Round(cost) : std::round(cost);
    const std::string number = StringUtils::GetNumberWithCommas(ToInt(whole));
    if (!_useIcon) return number;
    return Format("<sprite={0}> {1}", type == CurrencyType::Soft ? CoinSprite : GemSprite, number);
}

void UIPurchaseButton::UpdateParams(CurrencyType type, int cost, int energy) {
    _price = {type, static_cast<float>(cost), static_cast<float>(energy)};
    UpdateButton();
}

void UIPurchaseButton::UpdateButton() {
    const bool lacksCurrency = !IsFree && _price.IsCurrencyShort();
    // The test for a need comes first, because negative free energy would otherwise block a price
    // that needs none.
    const bool lacksEnergy = !IsFree && _price.Energy > 0 && _price.IsAboveFreeEnergy();
    const bool canPay = !lacksCurrency && !lacksEnergy;

    // Red stands for missing currency alone; missing energy shows only in the grey and the refused
    // clicks.
    _priceText.Text->SetColor(lacksCurrency ? RedColor : _priceText.DefaultColor);
    // A locked price refuses taps whatever the balance, so it stays grey too: a boost bought today
    // must not turn buyable-looking again when the gems change.
    if (_useGrayMaterial) _image->SetGrey(!canPay || IsLocked);
    if (DisableButton) _button->SetInteractable(canPay && !IsLocked);
}

bool UIPurchaseButton::AskForShortfall(const std::string& openFrom,
                                       const std::string& source) const {
    // Also false when only energy is missing, so the caller has to answer that case itself.
    if (IsFree || !_price.IsCurrencyShort()) return false;
    // With a price of 120 and 45.6 held, the fraction is dropped and 75 are asked for.
    const int held = ToInt(Get::ViewVars().Currencies.GetOr(_price.Type));
    ViewEventBus::Publish(
        EventRequestNotEnoughCurrency{.CurrencyType = _price.Type,
                                      .CurrencyLacking = ToInt(_price.Amount) - held,
                                      .OpenFrom = openFrom,
                                      .Source = source});
    return true;
}

void UIResourcesText::Describe(Fields& fields) {
    fields.Required("_priceText", _priceText);
    fields("RedColor", RedColor);
}

// Taken before a refresh can paint the label red, since `UpdateText` returns to this colour once
// the price is payable.
void UIResourcesText::OnLoaded() { _priceText.DefaultColor = _priceText.Text->GetColor(); }

void UIResourcesText::Awake() {
    WatchWallet(this, &UIResourcesText::UpdateText);
    Get::ViewVars().TotalEnergy.AddListener(this, &UIResourcesText::UpdateText, true);
}

void UIResourcesText::OnDestroy() {
    UnwatchWallet(this);
    Get::ViewVars().TotalEnergy.RemoveListenersOf(this);
}

// Keeps fractions, unlike the button: a cost of 2.5 is short at a balance of 2 here, while the
// button judges it as 2.
void UIResourcesText::Set(CurrencyType type, float cost, float energy) {
    _price = {type, cost, energy};
    UpdateText();
}

void UIResourcesText::UpdateText() {
    const bool isShort = _price.IsCurrencyShort() || _price.IsAboveFreeEnergy();
    _priceText.Text->SetColor(isShort ? RedColor : _priceText.DefaultColor);
}

} // namespace Source
