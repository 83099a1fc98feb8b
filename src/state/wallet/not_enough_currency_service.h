// Turns a lack of coins into an offer to buy them with gems, and a lack of gems into a visit to the
// shop.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventLocationLoaded;
struct EventRequestNotEnoughCurrency;

class NotEnoughCurrencyService : public Service {
public:
    // The most gems that the offer lets the player choose.
    static constexpr int MaxHCAmount = 15000;

    void Init() override;

    // The gems that buy so many coins, and the coins that so many gems buy.
    float GetHCPrice(int scAmount) const;
    int GetSCAmount(int hcPrice) const;

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnNotEnoughCurrency(const EventRequestNotEnoughCurrency& e);
    void OnOfferConfirmed(const EventRequestNotEnoughCurrency& request, int gems, int coins);
    void OnGemsPaid(const EventRequestNotEnoughCurrency& request, int gems, int coins);

    // Gems = coins ^ A * B.
    double _paramA = 0;
    double _paramB = 0;
};

} // namespace Source
