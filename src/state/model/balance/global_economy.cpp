/*
 * Serves the game-wide tables by key and checks the card tables for mistakes in authoring. The
 * lookups differ in how they treat a missing key: the result may be null, an empty list, the last
 * row or a value from the settings. The card check walks every card and its levels, and it only
 * logs, so loading goes on with the data as it is.
 */
#include "state/model/balance/global_economy.h"

#include "core/services/get.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"

namespace Source {

void GlobalEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    HARTHOLD_FIELDS(fields, GameConstants, CardChests, CardsEconomyList, PinataData, StampCardData,
                    TransportItems, ExtraCoinsData, EpicServiceData, EpicSpenderData, EggData,
                    DailyIncomeBoostDataList, DailyResourceBoostDataList, LocationStarsDistribution,
                    StarRelatedData, LocationInvitations, AdsConsecutiveBonuses,
                    ManagerLocationsMapping, TripleRewardsCardEconomies, Collectibles,
                    CollectibleChallenges, EventSupervisorData);
}

namespace {

// Level 0, which carries no bonus, counts as one of them, so the highest regular level is 10.
constexpr int RegularCardLevelCount = 11;

// The bound is a few of the smallest steps a float can take, so even a bonus of 0.001 counts as
// set.
bool IsAboutZero(float value) {
    return std::abs(value) < 8 * std::numeric_limits<float>::denorm_min();
}

// A level's number must equal its index, and the bonus must be zero at level 0 and nowhere else.
// Later levels are also compared with the one before, which is why index 0 returns early.
void CheckCardLevel(const CardGlobalEconomyData& card, int index) {
    const CardEconomyData& level = *card.Levels[index];
    if (level.Level != index) Log::Error(Format("Check levels order for {0}", card.CardType));
    if (IsAboutZero(level.BonusValue) != (index == 0)) {
        Log::Error(Format("Check bonus value for {0} in level {1}", card.CardType, index));
    }
    if (index == 0) return;

    const CardEconomyData& previous = *card.Levels[index - 1];
    // Equal bonuses are reported too: 0, 0.1, 0.1 logs levels 2 and 1. The negated form also
    // catches a NaN, for which a plain "less or equal" would be false.
    if (!(level.BonusValue > previous.BonusValue)) {
        Log::Error(Format("Check bonus value for {0} in level {1} and {2}", card.CardType, index,
                          index - 1));
    }
    if (level.BonusType != previous.BonusType) {
        Log::Error(Format("Check bonus type for {0} in level {1} and {2}", card.CardType, index,
                          index - 1));
    }
}

} // namespace

std::optional<std::string> GlobalEconomy::GetGameConstantValue(std::string_view key) const {
    return FindConstant(GameConstants, key);
}

List<CardType> GlobalEconomy::GetCardTypes() const {
    return WithoutRepeats(CardsEconomyList.Select([](const auto& card) { return card->CardType; }));
}

List<Shared<CardEconomyData>> GlobalEconomy::GetCardUpgrades(CardType type) const {
    const auto card =
        CardsEconomyList.FirstOrDefault([&](const auto& row) { return row->CardType == type; });
    return card ? card->Levels : List<Shared<CardEconomyData>>();
}

// The stars are sought only among the rows of the prestige level that was picked first.
float GlobalEconomy::GetStarsRating(int stars, int prestigeLevel) const {
    const auto& rank = FirstOrLast(
        StarRelatedData, [&](const auto& row) { return row.PrestigeLevel == prestigeLevel; });
    const auto hasStars = [&](const auto& row) { return row.StarAmount == stars; };
    return FirstOrLast(rank.StarRelatedData, hasStars).Rating;
}

// Null for a location without an invitation.
Shared<LocationInvitationData>
GlobalEconomy::GetInvitationToLocation(const std::string& locationId) const {
    return LocationInvitations.FirstOrDefault(
        [&](const auto& row) { return row->LocationId == locationId; });
}

void GlobalEconomy::CheckCards() const {
    for (const auto& card : CardsEconomyList) {
        const auto& levels = card->Levels;
        // The first level's group stands for the whole card. The check for an empty list must
        // precede First(); a card without levels is therefore no supervisor, and its count is
        // reported unless it is the prestige card.
        const bool isSupervisor =
            !levels.IsEmpty() && levels.First()->CardTypeGroup == CardTypeGroup::Supervisor;
        const bool mayHaveAnyCount = isSupervisor || card->CardType == CardType::PrestigeCard;
        if (levels.Count() != RegularCardLevelCount && !mayHaveAnyCount) {
            Log::Error(Format("Check levels count for {0}", card->CardType));
        }
        // Cards that are free in their number of levels still have the levels themselves checked.
        for (int index = 0; index < levels.Count(); ++index) CheckCardLevel(*card, index);
    }
}

List<float> GlobalEconomy::GetStarsDistribution(const std::string& locationId) const {
    const StarEconomyData* own = LocationStarsDistribution.Find(
        [&](const auto& row) { return row.LocationId == locationId; });
    // Only the presence of a row counts, so a location's own list is used even if it is empty.
    return own ? own->LocationStarsDistribution
               : Get::Settings().Economy->LocationStarsDistribution;
}

} // namespace Source
