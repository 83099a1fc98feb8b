// Hands over what validating the save found the player to be owed, at the next quiet game minute
// and with a window that says why.
#pragma once

#include "core/services/service.h"
#include "state/model/events/progress_events.h"

namespace Source {

class RefundCurrencySystem : public Service {
public:
    void Init() override;

private:
    void TryShowRefund();

    std::optional<EventRefundCurrency> _pending;
};

} // namespace Source
