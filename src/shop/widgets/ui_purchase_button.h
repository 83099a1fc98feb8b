// Prices that watch the wallet and the free energy, on a button or as a bare text. They only show
// whether the player can pay: taking the money is up to their owner.
#pragma once

#include "engine/scene/component.h"
#include "state/model/currency_type.h"
#include "ui/model/localization_pair.h"
#include "ui/widgets/ui_text_color.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Source {

ENGINE_ENUM(MidpointRounding, ToEven, AwayFromZero);

// A price, measured against what the player has at this moment.
struct WatchedPrice {
    bool IsCurrencyShort() const;
    // Also true without a need for energy, while more is consumed than made.
    bool IsAboveFreeEnergy() const;

    CurrencyType Type = CurrencyType::Soft;
    float Amount = 0;
    float Energy = 0;
};

class UIPurchaseButton : public Component {
public:
    // As `overridePriceText`, shows the word for "free" in place of the price.
    static constexpr auto FreePriceText = "FREE";

    void Describe(Fields& fields) override;

    // Both drop the fractions of the cost and the energy when they judge the price.
    void Set(CurrencyType type, float cost, float energy, const LocalizationPair& localizationPair);
    void Set(CurrencyType type, float cost, float energy = 0,
             const std::string& overridePriceText = "",
             MidpointRounding rounding = MidpointRounding::AwayFromZero);
    void UpdateParams(CurrencyType type, int cost, int energy);
    // Call it after changing `IsFree` or `IsLocked`.
    void UpdateButton();
    // A tap that the player cannot pay for still answers: when the currency is short, this asks
    // for it as every refused purchase does (coins: the exchange; gems: the shop's gems) and
    // answers true.
    bool AskForShortfall(const std::string& openFrom, const std::string& source) const;

    const Handle<Engine::Button>& Button() const { return _button; }
    const Handle<Engine::Image>& Image() const { return _image; }

    // Counts as payable, whatever the player has.
    bool IsFree = false;
    // Refuses clicks even when payable.
    bool IsLocked = false;
    // When false, the button always takes clicks.
    bool DisableButton = true;
    Color RedColor{1, 0, 0, 1};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string GetCurrencyText(CurrencyType type, float cost, MidpointRounding rounding) const;

    Handle<Engine::Button> _button;
    Handle<Engine::Image> _image;
    UITextColor _priceText;
    bool _useIcon = true;
    bool _useGrayMaterial = true;
    WatchedPrice _price;
};

class UIResourcesText : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(CurrencyType type, float cost, float energy);
    void UpdateText();

    Color RedColor{1, 0, 0, 1};

protected:
    void OnLoaded() override;
    void Awake() override;
    void OnDestroy() override;

private:
    UITextColor _priceText;
    WatchedPrice _price;
};

} // namespace Source
