// The prices of the building view origins that depend on the player's cards.

#include "cards/card_bonus_service.h"
#include "presentation/model/building_view_origin.h"

namespace Source {

int RoomBuildingViewOrigin::GetBuildingUpgradeCostForLevel(const std::string& id, int level) const {
    // The id must exist, and the level is used directly as an index, so it must be within the
    // list.
    const BuildingUpgradeLevelInfo& info = UpgradeLevels.At(id)[level]->Info;
    // Prices in hard currency get no discount.
    if (info.HardCurrency) return info.PurchasePrice;
    const float discount =
        Get::Service<CardBonusService>()->GetBonusForBonusType(CardBonusType::RoomUpgradesCost);
    // The bonus is a fraction: 200 with a bonus of 0.25 costs 150.
    return ToInt(static_cast<float>(info.PurchasePrice) * (1 - discount));
}

float ServiceBuildingViewOrigin::GetEmployeeHirePrice() const {
    const float discount =
        Get::Service<CardBonusService>()->GetBonusForBonusType(CardBonusType::HireEmployeeCost);
    // Stays a fractional amount, with no conversion to a whole number.
    return EmployeeHirePrice * (1 - discount);
}

} // namespace Source
