// Carries out the player's request to buy a building.
#pragma once

#include "core/services/service.h"

namespace Source {

class Building;
struct EventRequestPurchaseBuilding;

class BuildingPurchaseService : public Service {
public:
    void Init() override;

private:
    void OnPurchaseRequest(const EventRequestPurchaseBuilding& e);
    void TryPurchase(Building& building);
    void CompletePurchase(Building& building, int price);
};

} // namespace Source
