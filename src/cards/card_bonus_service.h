// The running totals of the cards' bonuses, so that a formula asks one number for each kind. A
// supervisor counts only in the building it serves. Whatever was never stored reads as 0.
#pragma once

#include "cards/model/card_type.h"
#include "cards/model/supervisor_bonus_key.h"
#include "core/services/service.h"

namespace Source {

class CardBonus;
enum class BuildingPrimaryStatType : int;

class CardBonusService : public Service {
public:
    float GetBonusForBonusType(CardBonusType type) const { return _byKind.GetOr(type); }
    float GetBonusForCardType(CardType type) const { return _byCard.GetOr(type); }
    float GetSupervisorBonus(CardBonusType type, const std::string& locationId,
                             const std::string& buildingId) const;
    float GetBuildingUpgradeStatBonus(const std::string& upgradeId,
                                      BuildingPrimaryStatType statType) const;
    // The rare visitors' bonuses, averaged over all guest skins.
    float GetVisitorCumulativeOfflineBonus() const;

    // Swaps the card's previous value for this one in every total.
    void SetNewBonus(const CardBonus& bonus);
    void SetSupervisorBonus(const CardBonus& bonus, const std::string& locationId,
                            const std::string& buildingId);
    void RemoveSupervisorBonus(CardBonusType bonusType, const std::string& locationId,
                               const std::string& buildingId);
    void AddIncomeBonusForBuildingUpgrade(const std::string& upgradeId, float bonusValue);
    void ResetAllBonuses();

private:
    Map<CardBonusType, float> _byKind;
    Map<CardType, float> _byCard;
    Map<std::string, float> _byUpgrade;
    Map<SupervisorBonusKey, float> _bySupervisor;
};

} // namespace Source
