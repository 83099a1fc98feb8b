// The managers that the player owns, by purchase or by subscription, and where their bonuses apply.
#pragma once

#include "core/services/service.h"
#include "state/model/manager_offer_type.h"
#include "world/model/location_type.h"

namespace Source {

struct EventPaidOfferPurchased;

class PaidOfferService : public Service {
public:
    void Init() override;

    bool IsManagerBought(ManagerOfferType managerOfferType) const;
    bool IsManagerOfferActive(ManagerOfferBonusType type, LocationType locationType) const;
    // What the double-profit manager adds to the earnings factor here; 0 without one.
    float DoubleProfitBonus(LocationType locationType) const;

private:
    void OnProgressLoaded();
    void OnPurchased(const EventPaidOfferPurchased& e);
    void Give(ManagerOfferType offer);
    void RebuildOwnedList();
};

} // namespace Source
