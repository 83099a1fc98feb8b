// Triples the last offline payout for gems: the payout is in the wallet already, so the offer adds
// twice it once the price is paid.
#pragma once

#include "core/services/service.h"

namespace Source {

class CurrencySystem;
class OfflineIncomeSystem;
struct EventRequestTripleOfflineIncomeOffer;

namespace Hard {

class HardOfferService_TripleOfflineIncome : public Service {
public:
    void Init() override;

private:
    // Does nothing once the payout was multiplied, or when the player cannot pay.
    void OnRequestOffer(const EventRequestTripleOfflineIncomeOffer& e);

    Handle<OfflineIncomeSystem> _offlineIncomeSystem;
    Handle<CurrencySystem> _currencySystem;
};

} // namespace Hard
} // namespace Source
