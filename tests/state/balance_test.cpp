/*
 * Builds balance records from short JSON texts and compares what their lookups and checks answer
 * with rows picked by hand, so that the order of the rows and of the tables is part of what is
 * tested. The record tests run without a started game and hold their whole input in the text. The
 * loading tests launch the game instead and ask for economy files by name or type, where the
 * outcome depends on when the question is put: before the progress is there, before a download or
 * after it.
 */
#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "engine/data/codec.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "support/engine_test.h"
#include "support/game_test.h"

namespace Testing {
namespace {

using BalanceRecordsTest = EngineTest;
using BalanceLoadingTest = GameTest;

TEST_F(BalanceRecordsTest, SlotsFindTheirRecordsInAFixedOrder) {
    auto economy = FromJsonText<BreweryLocationEventEconomy>(R"({
        "OpenBuildingInfo": [{"Name": "Mill", "EconomyId": "Both", "RoomChestType": 1},
                             {"Name": "Cellar", "EconomyId": "Barrels", "RoomChestType": 2},
                             {"Name": "Ruin", "EconomyId": "Nowhere"}],
        "Energy": [{"Id": "Both", "Upgrades": [{"Id": "Sails"}, {"Id": "Bed"}]}],
        "Rooms": [{"Id": "Both", "Upgrades": [{"Id": "Bed"}]}],
        "Services": [{"Type": 1}, {"Type": 2}, {"Type": 1}],
        "Productions": [{"Type": 1}],
        "Storages": [{"Id": "Barrels", "Upgrades": [{"Id": "Rack"}, {"Id": "Sails"}]}]})");
    // "Both" names a row of Energy and one of Rooms, and the slot takes the Energy row.
    EXPECT_TRUE(economy.GetLocationBuilding("Mill")->Economy == economy.Energy.First());
    EXPECT_EQ(economy.GetLocationBuilding("Mill")->RoomChestType, RoomChestType::Small);
    EXPECT_TRUE(economy.GetLocationBuilding("Cellar")->Economy == economy.Storages.First());
    EXPECT_EQ(economy.GetLocationBuilding("Cellar")->RoomChestType, RoomChestType::None);
    // A slot whose economy id matches no row is still found, with an empty Economy; only an
    // unknown name gives no slot.
    EXPECT_FALSE(economy.GetLocationBuilding("Ruin")->Economy);
    EXPECT_FALSE(economy.GetLocationBuilding("Unknown"));
    // The ids come from Rooms, then Energy, then Storages, each kept at its first appearance: Bed,
    // then Sails (Bed is known), then Rack (Sails is known). The slot lookup above prefers Energy
    // to Rooms, so the two orders differ.
    EXPECT_EQ(Join(economy.BuildingUpgradeIds(), " "), "Bed Sails Rack");
    // Service types keep their repeats, and the row in Productions adds none.
    EXPECT_EQ(ToJsonText(economy.GetServiceBuildingTypes()), "[1,2,1]");
}

TEST_F(BalanceRecordsTest, WalksOverTablesStopAtTheFirstRowThatIsTooHigh) {
    const auto event = FromJsonText<WizardryLocationEventEconomy>(R"({
        "_milestoneRewards": [{"PrestigeLevel": 0}, {"PrestigeLevel": 2}, {"PrestigeLevel": 1}],
        "PiggyBankEventCap": [{"PurchaseCount": 0, "MaxCap": 10}, {"PurchaseCount": 1, "MaxCap": 20}]})");
    // The rows ask for levels 0, 2 and 1. At level 1 the walk ends at the 2, so the last row is
    // not reached although it would fit.
    EXPECT_EQ(event.GetMilestoneRewards(1).Count(), 1);
    EXPECT_EQ(event.GetPiggyBankMaxCap(0), 10);
    // Past the end of the table the last row holds: four purchases get the cap of one.
    EXPECT_EQ(event.GetPiggyBankMaxCap(4), 20);

    const auto bank = FromJsonText<PiggyBankEconomyData>(R"({"PiggyBankProgressionData": [
        {"PurchaseCount": 1, "IapId": "one"}, {"PurchaseCount": 4, "IapId": "four"},
        {"PurchaseCount": 2, "IapId": "two"}]})");
    // The rows are deliberately unsorted (1, 4, 2). No purchases match no row and give the default
    // id; 3 passes the first row and stops at the 4; 9 passes them all and ends on the last row,
    // "two", not on the highest count.
    EXPECT_EQ(bank.GetPiggyBankPurchasesId(0), "piggy_bank");
    EXPECT_EQ(bank.GetPiggyBankPurchasesId(3), "one");
    EXPECT_EQ(bank.GetPiggyBankPurchasesId(9), "two");

    const auto global = FromJsonText<GlobalEconomy>(R"({"StarRelatedData": [{"PrestigeLevel": 0},
        {"PrestigeLevel": 1, "StarRelatedData": [{"StarAmount": 1, "Rating": 2}, {"Rating": 3}]}]})");
    EXPECT_EQ(global.GetStarsRating(1, 2), 2);
    // A level beyond the table still gets a rating: 7 is answered by the last entry, 3, where
    // level 1 with the same two stars gives 2.
    EXPECT_EQ(global.GetStarsRating(7, 2), 3);
}

TEST_F(BalanceRecordsTest, ConditionKeysAreSpeltWithACyrillicLetter) {
    // The first key is spelt in Latin letters alone and holds two entries, the second has the
    // Cyrillic letter and holds one. A count of one below shows which of them is read, so retyping
    // these keys in Latin would break the test.
    const auto item = FromJsonText<IapEconomyData>(R"({"OpenConditions": [{}, {}],
        "OpenСonditions": [{"OpenСonditionType": 4, "СonditionParam": "1"}],
        "CloseСonditions": [{"CloseСonditionType": 1}]})");
    ASSERT_EQ(item.OpenConditions.Count(), 1);
    EXPECT_EQ(item.OpenConditions[0].OpenConditionType, OpenConditionType::Payer);
    EXPECT_EQ(item.OpenConditions[0].ConditionParam, "1");
    EXPECT_EQ(item.CloseConditions[0].CloseConditionType, CloseConditionType::Time);
}

TEST_F(BalanceRecordsTest, PeriodsBeginAtMidnightAlsoBeforeTheGlobalStart) {
    // With weeks counted from January 4, the 17th is 13 days on and falls in the week of the 11th,
    // while the 18th opens a new one. January 1 is three days before the start and must round down
    // to December 28; rounding towards zero would give January 4.
    const Map<DateTime, DateTime> cases{{DateTime(2021, 1, 17, 15), DateTime(2021, 1, 11)},
                                        {DateTime(2021, 1, 18), DateTime(2021, 1, 18)},
                                        {DateTime(2021, 1, 1), DateTime(2020, 12, 28)}};
    for (const auto& [now, start] : cases) {
        EXPECT_EQ(TimeLimitedEventExtensions::GetPeriodStartTime(DateTime(2021, 1, 4), now, 7),
                  (start - DateTime::UnixEpoch()).TotalSeconds());
    }
}

// Each fault is planted once: "gone" has no quest, "rich" pays 51 gems and sits in two books,
// "lost" pays nothing and sits in none, and book A has no ending action. The card has too few
// levels, skips from 0 to 2 and lowers its bonus from 0.2 to 0.1. A check that reported a fault
// twice would fail here as well.
TEST_F(BalanceRecordsTest, TheAuthorsChecksNameEachFault) {
    FromJsonText<LocationEconomy>(R"({
        "Quests": [{"QuestID": "rich", "RewardArray": {"HC": {"_amount": 51}}}, {"QuestID": "lost"}],
        "QuestBooks": [{"QuestBookId": "A", "QuestIds": ["rich", "gone"], "Actions": [{"Condition": 0}]},
                       {"QuestBookId": "B", "QuestIds": ["rich"], "Actions": [{"Condition": 2}]}]})")
        .EconomySanityCheck();
    FromJsonText<GlobalEconomy>(R"({"CardsEconomyList": [{"CardType": 3, "Levels": [
        {"Level": 0, "BonusValue": 0.2}, {"Level": 2, "BonusValue": 0.1}]}]})")
        .SanityCheck();
    for (const char* fault :
         {"quest gone from quest book A", "book A doesn't have 'End'", "The same quest rich",
          "It's 51 gems", "quest lost in any quest book", "lost. It's 0 ",
          "levels count for Pet_Hen", "levels order", "in level 1 and 0", "in level 0"}) {
        EXPECT_EQ(Logged.TakeErrors(fault), 1) << fault;
    }
}

TEST_F(BalanceLoadingTest, EveryGameWideAssetLoadsOnceTheProgressIsPublished) {
    Launch();
    // Asked between the launch and the restart, while the progress is not there yet: the getter
    // throws rather than load an economy too early.
    EXPECT_THAT([] { Get::GlobalEconomy(); },
                testing::ThrowsMessage<Error>(
                    "Try to load economy before progress is inited. CDN requirement"));
    Restart();
    for (const char* name :
         {"GlobalEconomy", "ShopEconomy", "WeeklyOffersEconomy", "SubscriptionsEconomy",
          "SpinWheelEconomy", "PiggyBankEconomyData", "RoomChestEconomyData", "InterstitialEconomy",
          "TimeLimitedEventsSchedule"}) {
        const EconomyFile& asset = *EconomyUtils::GetEconomyFile(name);
        // typeid looks at the object behind the reference, so this ties the name of each asset to
        // the name of the C++ type it is loaded as. Renaming one without the other fails here.
        EXPECT_EQ(TypeName(typeid(asset)), name);
    }
    // Addresses are compared: both ways must lead to one shared object, not to two equal copies.
    EXPECT_EQ(EconomyUtils::GetEconomy<GlobalEconomy>().Get(), &Get::GlobalEconomy());
    // A file asked for as another type gives an empty result, not a wrong cast.
    EXPECT_FALSE(EconomyUtils::GetEconomy<ShopEconomy>("GlobalEconomy"));
}

TEST_F(BalanceLoadingTest, AFailedLoadIsRemembered) {
    StartGame();
    const std::string name = "Location1";
    // This lookup comes before the download on purpose: its failure is what is remembered.
    EXPECT_FALSE(EconomyUtils::GetEconomyFile(name));
    Await(Get::Service<CDN::LoadingContentService>()->UpdateContent({name}));
    EXPECT_TRUE(Get::Service<CDN::ContentManagerService>()->GetEconomy<LocationEconomy>(name));
    // The content manager has the economy by now, yet this lookup still answers from the earlier
    // failure. Code that needs a location's economy through here must download it before first
    // asking.
    EXPECT_FALSE(EconomyUtils::GetEconomyFile(name));
}

} // namespace
} // namespace Testing
