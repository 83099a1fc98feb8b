/*
 * Keeps sums of bonus fractions that are changed by difference rather than counted anew.
 * SetNewBonus finds the amount to take out in the card's own CardBonus variable, so it has to run
 * once for each change of that variable. Supervisors' bonuses are stored apart, by place and kind,
 * and are replaced instead of summed.
 */
#include "cards/card_bonus_service.h"

#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "core/utilities/enum_utils.h"
#include "world/model/building_types.h"

namespace Source {
namespace {

float PreviousBonusOf(CardType type) {
    const Shared<Card> card = Get::Service<CardService>()->FindCard(type);
    const Shared<CardBonus> previous = card ? card->CardBonus.PreviousValue() : nullptr;
    return previous ? previous->BonusValue() : 0;
}

} // namespace

float CardBonusService::GetSupervisorBonus(CardBonusType type, const std::string& locationId,
                                           const std::string& buildingId) const {
    return _bySupervisor.GetOr({locationId, buildingId, type});
}

float CardBonusService::GetBuildingUpgradeStatBonus(const std::string& upgradeId,
                                                    BuildingPrimaryStatType statType) const {
    return statType == BuildingPrimaryStatType::Income ? _byUpgrade.GetOr(upgradeId) : 0;
}

float CardBonusService::GetVisitorCumulativeOfflineBonus() const {
    // Regular skins add 0 but still count in the divisor: with 20 skins, two of them rare at 0.5
    // each, the result is 1 / 20 = 0.05. Random is removed first, so it does not count.
    List<GuestCharacterSkinType> skins = ValuesOf<GuestCharacterSkinType>();
    skins.Remove(GuestCharacterSkinType::Random);
    const float sum = skins.Sum([this](GuestCharacterSkinType skin) {
        return EnumUtils::IsRegularSkin(skin)
                   ? 0
                   : GetBonusForCardType(EnumUtils::GetCardTypeFromSkinType(skin));
    });
    return sum / static_cast<float>(skins.Count());
}

void CardBonusService::SetNewBonus(const CardBonus& bonus) {
    const float previous = PreviousBonusOf(bonus.CardType());
    // A total of 0.4 with a previous 0.1 and a new 0.15 becomes 0.45. The old value leaves the
    // totals that the new bonus names, so a card's levels must share their bonus type and upgrade
    // ids.
    const auto swapIn = [&](float& total) { total = total - previous + bonus.BonusValue(); };
    swapIn(_byKind.GetOrAdd(bonus.BonusType()));
    swapIn(_byCard.GetOrAdd(bonus.CardType()));
    for (const std::string& upgradeId : bonus.AffectedUpgradeIds())
        swapIn(_byUpgrade.GetOrAdd(upgradeId));
    Publish(EventPetBonusUpdated{});
}

void CardBonusService::SetSupervisorBonus(const CardBonus& bonus, const std::string& locationId,
                                          const std::string& buildingId) {
    _bySupervisor.Set({locationId, buildingId, bonus.BonusType()}, bonus.BonusValue());
    Publish(EventPetBonusUpdated{});
}

void CardBonusService::RemoveSupervisorBonus(CardBonusType bonusType, const std::string& locationId,
                                             const std::string& buildingId) {
    _bySupervisor.Remove({locationId, buildingId, bonusType});
    Publish(EventPetBonusUpdated{});
}

void CardBonusService::AddIncomeBonusForBuildingUpgrade(const std::string& upgradeId,
                                                        float bonusValue) {
    // Adds up with each call and publishes no event, unlike the setters above.
    _byUpgrade.GetOrAdd(upgradeId) += bonusValue;
}

void CardBonusService::ResetAllBonuses() {
    _byKind.Clear();
    _byCard.Clear();
    _byUpgrade.Clear();
    _bySupervisor.Clear();
}

} // namespace Source
