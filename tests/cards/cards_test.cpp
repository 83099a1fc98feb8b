/*
 * Tests the card system through a running game: shards go in through a card, the card service or
 * an order event, and the results are read back as levels, view texts, bonuses and Piastres. The
 * economy's card list is the shared input, and several tests rewrite a card's levels there and
 * then reload progress, so the change has to come before the reload and the reload before the
 * checks. Bonuses are asked of a separate service, which has to agree with the card levels both
 * right after an upgrade and after a reload. Others cover localized descriptions, cards without
 * levels and the conversion of saved visitor skins.
 */
#include "cards/card_bonus_service.h"
#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "shop/model/subscription_view_origin.h"
#include "state/model/balance/global_economy.h"
#include "state/wallet/token_system.h"
#include "support/game_state.h"
#include "ui/localization/localization_utils.h"
#include "world/model/building_types.h"

namespace Testing {
namespace {

class CardsTest : public GameTest {
protected:
    using enum CardType;
    using Steps = List<CardRewardAnimStepData>;

    void SetUp() override { StartGame(); }

    // The service is looked up on every call and not kept in the fixture, because a test may
    // restart the game between two calls.
    static CardService& Cards() { return *Get::Service<CardService>(); }
    static CardBonusService& Bonuses() { return *Get::Service<CardBonusService>(); }
    static int Piastres() {
        return Get::Service<TokenSystem>()->GetTokenAmount(TokenType::Piastres);
    }

    // Publishes the progress-loaded event again without restarting the game, then steps the game
    // before the caller reads any result.
    void ReloadProgress() {
        Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
        Step(2);
    }

    // Gives a card three levels above the first, reached with 2, 3 and 5 shards.
    Card& Define(CardType type, CardEconomyData everyLevel, float bonusPerLevel = 0.1f) {
        // The ladder is written to the economy list first, and the card is looked up only after
        // the reload, so the returned card reflects the new levels. A type that is not in the list
        // would leave the economy unchanged.
        for (const auto& card : Get::GlobalEconomy().CardsEconomyList) {
            if (card->CardType == type)
                card->Levels = CardLadder{everyLevel, bonusPerLevel, {2, 3, 5}}.LevelsOf(type);
        }
        ReloadProgress();
        return *Cards().FindCard(type);
    }
};

} // namespace

TEST_F(CardsTest, TheStarterBalanceHasEveryCardWithItsTextsAndIcon) {
    Get::GlobalEconomy().SanityCheck();
    // One value of the enum has no card, hence the count less one.
    ASSERT_EQ(Cards().Cards.Count(), ValuesOf<CardType>().Count() - 1);
    for (const Shared<Card>& card : Cards().Cards) {
        const CardViewOrigin& origin = *card->GetPetViewOrigin();
        // The three texts are joined so that one search covers them, and the joined text also
        // tells which card failed.
        const std::string texts =
            origin.CardName.Localized() + origin.CardTitle.Localized() + origin.BonusDescription();
        EXPECT_FALSE(Contains(texts, "#!#")) << texts;
        EXPECT_TRUE(origin.IconSprite) << texts;
    }
}

// A card that raises some upgrades' income is named after them, so that the player finds what it
// raises in the building's menu: "Stable income" once raised the parking bays and the fuel pump.
// A plural upgrade name counts in the singular too ("Kegs", "Keg income").
TEST_F(CardsTest, ACardOnUpgradesIsNamedAfterOneOfThem) {
    // English is forced because the match below relies on English words and on a plural formed
    // with "s".
    Lang::SwitchLanguage(LanguageCode::EN, true);
    int checked = 0;
    for (const auto& card : Get::GlobalEconomy().CardsEconomyList) {
        if (card->Levels.IsEmpty()) continue;
        const CardEconomyData& level = *card->Levels.First();
        if (level.AffectedUpgradeIds.IsEmpty() || level.CardTypeGroup == CardTypeGroup::Supervisor)
            continue;
        // The text is looked up by the bonus type's number, as in "Card_Bonus_3" for a type of
        // value 3.
        const std::string bonus = ToLower(
            Lang::Get(Format("Card_Bonus_{0}", static_cast<int>(level.BonusType)), ESheet::Cards));
        List<std::string> names;
        bool named = false;
        for (const std::string& id : level.AffectedUpgradeIds) {
            std::string name = ToLower(Lang::Get(id, ESheet::BuildingUpgrades));
            names.Add(name);
            // The full name is already in the list for the failure message, so only the searched
            // word loses its "s". "kegs" becomes "keg", which is found in "keg income". One
            // matching upgrade is enough for the card.
            if (name.ends_with('s')) name.pop_back();
            named = named || Contains(bonus, name);
        }
        ++checked;
        EXPECT_TRUE(named) << NameOf(card->CardType) << ": \"" << bonus << "\" raises "
                           << Join(names, ", ");
    }
    // Without this floor the test would pass even if the filters above skipped every card.
    EXPECT_GT(checked, 20);
}

TEST_F(CardsTest, ShardsRaiseLevelsAndTurnIntoTokensAtTheTop) {
    Card& card = Define(Pet_Hen, {.RarityType = RarityType::Legendary});
    const CardViewOrigin& origin = *card.GetPetViewOrigin();

    // The first step needs 2 shards, so one shard raises nothing and leaves 1/2. The whole ladder
    // takes 2 + 3 + 5 = 10, which leaves 9 to the top.
    EXPECT_FALSE(card.TryUpgrade(1));
    EXPECT_TRUE(card.IsNewPet);
    EXPECT_EQ(origin.LevelProgressText.Value(), "1/2");
    EXPECT_EQ(origin.LevelProgress.Value(), 0.5f);
    EXPECT_EQ(origin.CardsToMax, 9);

    EXPECT_TRUE(card.TryUpgrade(1));
    EXPECT_EQ(origin.LevelProgressText.Value(), "0/3");
    EXPECT_FALSE(GameState::Statistic().AvailableData.GetOr(CardService::OrderingKey));

    // Steps of the earlier upgrades are dropped, so that the comparison sees only those of the
    // next call.
    card.StepsData.Clear();
    // From level 1, 3 shards reach level 2 and 5 more reach level 3. The 4 left over of the 12
    // become 100 Piastres, 25 apiece for this Legendary card.
    EXPECT_TRUE(card.TryUpgrade(12));
    EXPECT_EQ(card.StepsData, (Steps{{1, 3, 0, 3, 0}, {2, 5, 0, 5, 0}, {3, 0, 0, 0, 100}}));
    EXPECT_EQ(origin.Level.Value(), 3);
    EXPECT_EQ(origin.LevelProgressText.Value(), "MAX");
    EXPECT_EQ(Piastres(), 100);
    // The ordering flag was still unset at level 1 and is set once a card has reached its top.
    EXPECT_TRUE(GameState::Statistic().AvailableData.GetOr(CardService::OrderingKey));

    // With an active subscription a surplus shard pays double: 4 shards add 200, which takes the
    // balance from 100 to 300. The call returns false this time, since no level is gained.
    ServiceEventBus::Publish(Shop::View::EventSubscriptionStatusUpdate{
        .SubscriptionIapData = {"guild_membership", DateTime::UtcNow().AddDays(1), true}});
    EXPECT_FALSE(card.TryUpgrade(4));
    EXPECT_EQ(Piastres(), 300);
}

// The bonus's percentage is written as the device's culture writes one: the French set a no-break
// space before the sign, where "+9%" broke their typography on every card.
TEST_F(CardsTest, ABonusIsAPercentageOfTheDevicesCulture) {
    const CardViewOrigin& origin =
        *Define(Pet_Hen, {.BonusType = CardBonusType::TotalIncome}, 0.05f).GetPetViewOrigin();
    // The same view origin is asked again after each change of locale, so the description has to
    // follow the locale at the time of the call.
    Outside<Application>().Locale = "en-US";
    const std::string english = origin.BonusDescription();
    ASSERT_THAT(english, testing::MatchesRegex(".* \\+[0-9]+%"));
    // Cuts off the one-byte percent sign. The language stays the same, so the rest of the text
    // must match in every locale and only the sign's spacing may differ.
    const std::string number = english.substr(0, english.size() - 1);
    for (const auto& [locale, sign] :
         {std::pair{"fr-FR", "\u00A0%"}, {"de-DE", "\u00A0%"}, {"pt-BR", "%"}}) {
        Outside<Application>().Locale = locale;
        EXPECT_EQ(origin.BonusDescription(), number + sign) << locale;
    }
}

TEST_F(CardsTest, TotalsFollowTheLevelsAndSurviveARebuild) {
    Define(Pet_Hen, {.BonusType = CardBonusType::TotalIncome}, 0.05f);
    Define(Pet_Duck,
           {.BonusType = CardBonusType::TotalIncome, .AffectedUpgradeIds = {"Perch", "Pond"}});
    // Two shards bring the hen to level 1, worth 0.05. Five bring the duck through 2 + 3 to level
    // 2, worth 2 × 0.1 = 0.2. Together they give 0.25.
    Cards().AddCardShards(Pet_Hen, 2);
    Cards().AddCardShards(Pet_Duck, 5);

    // The first pass checks the totals as the upgrades left them, the second checks them after a
    // reload. A reload that added to the old totals would show up here as a doubled bonus.
    for (int load = 0; load < 2; ++load) {
        EXPECT_FLOAT_EQ(Bonuses().GetBonusForBonusType(CardBonusType::TotalIncome), 0.25f);
        EXPECT_FLOAT_EQ(Bonuses().GetBonusForCardType(Pet_Duck), 0.2f);
        EXPECT_FLOAT_EQ(
            Bonuses().GetBuildingUpgradeStatBonus("Pond", BuildingPrimaryStatType::Income), 0.2f);
        // The bonus type decides which stat is raised, so an upgrade the card affects still gets
        // nothing for capacity.
        EXPECT_EQ(Bonuses().GetBuildingUpgradeStatBonus("Pond", BuildingPrimaryStatType::Capacity),
                  0);
        ReloadProgress();
    }
    EXPECT_EQ(GameState::Session().NewPets.Count(), 2);
}

TEST_F(CardsTest, ASupervisorCountsOnlyWhereItServes) {
    constexpr auto profit = CardBonusType::SupervisorServiceProfit;
    Card& card = Define(Supervisor_Ned,
                        {.BonusType = profit,
                         .BuildingType = BuildingType::Drinks,
                         .CardTypeGroup = CardTypeGroup::Supervisor},
                        0.25f);
    EXPECT_EQ(card.GetPetViewOrigin()->BonusDescription(), "Bar. Profit +25%")
        << "unowned, it tells of level 1";
    // Each language joins the building to the bonus in its own way.
    for (const auto& [language, description] : {std::pair{LanguageCode::JA, "バー：利益 +25%"},
                                                std::pair{LanguageCode::KO, "바 이익 +25%"},
                                                std::pair{LanguageCode::EN, "Bar. Profit +25%"}}) {
        Get::LocalizationUtils().SetLanguage(language);
        EXPECT_EQ(card.GetPetViewOrigin()->BonusDescription(), description) << NameOf(language);
    }
    Cards().AddCardShards(Supervisor_Ned, 2);
    // The supervisor is now at level 1, yet its bonus stays out of the general total until it is
    // set for a location and building.
    EXPECT_EQ(Bonuses().GetBonusForBonusType(profit), 0);

    Bonuses().SetSupervisorBonus(*card.CardBonus.Value(), "Location0", "Bar");
    EXPECT_EQ(Bonuses().GetSupervisorBonus(profit, "Location0", "Bar"), 0.25f);
    EXPECT_EQ(Bonuses().GetSupervisorBonus(profit, "Location1", "Bar"), 0);
    Bonuses().RemoveSupervisorBonus(profit, "Location0", "Bar");
    EXPECT_EQ(Bonuses().GetSupervisorBonus(profit, "Location0", "Bar"), 0);

    Cards().AddCardShards(Item_Ledger, 1);
    const Shared<Card> ledger = Cards().FindCard(Item_Ledger);
    EXPECT_EQ(ledger->GetPetViewOrigin()->BonusDescription(), "Salaries -2%");
    // Ned and the ledger have received shards and sort ahead of Agnes, who has been given none in
    // this test.
    EXPECT_LT(card.GetSortingOrder(), ledger->GetSortingOrder());
    EXPECT_LT(ledger->GetSortingOrder(), Cards().FindCard(Supervisor_Agnes)->GetSortingOrder());
}

TEST_F(CardsTest, ACardWithoutLevelsIsBuiltWithoutARecord) {
    for (const auto& card : Get::GlobalEconomy().CardsEconomyList) {
        if (card->CardType == Pet_Hen) card->Levels.Clear();
    }
    ReloadProgress();
    const Shared<Card> card = Cards().FindCard(Pet_Hen);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->IsInChest());
    // With no level to read from, the card answers with fallback values.
    EXPECT_EQ(card->MoveSpeed(), 5);
    EXPECT_EQ(card->BuildingType(), BuildingType{});

    Cards().AddCardShards(Pet_Hen, 3);
    // Shards for such a card are refused with a single logged error, and neither its level nor its
    // steps change.
    EXPECT_EQ(Logged.TakeErrors("has no level 0"), 1);
    EXPECT_EQ(card->Level(), 0);
    EXPECT_TRUE(card->StepsData.IsEmpty());
}

TEST_F(CardsTest, AnOrderIsPaidInPiastres) {
    Card& card = Define(Pet_Hen, {.OrderPrice = 20});
    Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Piastres, 100, false);
    // An order of 3 costs 60, so the first leaves 40 of the 100. The second cannot be paid in full
    // and is refused whole, although 40 would cover two shards. Hence 10 - 3 = 7 shards to the top
    // and one tracked order.
    for (int order = 0; order < 2; ++order)
        ViewEventBus::Publish(
            EventOrderCard{.CardViewOrigin = card.GetPetViewOrigin(), .Amount = 3});

    EXPECT_EQ(Piastres(), 40);
    EXPECT_EQ(card.GetPetViewOrigin()->CardsToMax, 7);
    EXPECT_EQ(GameState::Kit().CallsOf("TrackEvent").CountIf([](const KitCall& call) {
        return call.Arguments[0] == KitValue("CardOrdering");
    }),
              1);
}

TEST_F(CardsTest, TheSkinsOfAnOlderSaveBecomeVisitorCardsOnce) {
    const auto knight = static_cast<GuestCharacterSkinType>(501);
    const auto withoutCard = static_cast<GuestCharacterSkinType>(505);
    EXPECT_EQ(Bonuses().GetVisitorCumulativeOfflineBonus(), 0);
    GameState::Progress().UnlockedVisitorSkins = {knight, withoutCard};
    // The old skin list has to be saved before the restart, since the conversion works on the
    // progress loaded from the save.
    Get::Service<ProgressStorageService>()->SaveProgress(true);
    Restart();
    EXPECT_TRUE(GameState::Progress().UnlockedVisitorSkins.IsEmpty());
    // The list is already empty, so this further load must neither convert the knight again nor
    // add shards to his card.
    ReloadProgress();

    // The unlocked skins now come from the cards, so the skin that has no card is dropped.
    EXPECT_EQ(Cards().GetUnlockedVisitorSkins(), List{knight});
    EXPECT_EQ(GameState::Progress().Pets.At(RareVisitor_M_Knight)->PetCards, 0);
    EXPECT_FLOAT_EQ(Bonuses().GetVisitorCumulativeOfflineBonus(),
                    Bonuses().GetBonusForCardType(RareVisitor_M_Knight) / 57);
}

} // namespace Testing
