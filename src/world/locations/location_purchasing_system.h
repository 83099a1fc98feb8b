// Buys locations. They cost nothing: the stars alone decide.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventRequestLocationPurchase;

class LocationPurchasingSystem : public Service {
public:
    void Init() override;

    void ForceUnlockAllLocations();

private:
    void OnPurchaseRequest(const EventRequestLocationPurchase& e);
    void PurchaseStartLocation();
};

} // namespace Source
