/*
 * Gives data shaped by older versions to the validation code and checks what it becomes. Some
 * tests launch the game and call the validation service directly on a model parsed from JSON;
 * there Session().LastAppVersion decides which migrations apply, so it is set before the call.
 * Others store files first, then launch and look at the loaded progress. Refunds arrive as events
 * some time after the call, so those tests subscribe beforehand and let the game run until one
 * comes.
 */
#include "cards/card_service.h"
#include "engine/platform/bundle.h"
#include "state/model/balance/location_economy.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/save_file.h"
#include "support/game_state.h"
#include "world/model/events/location_events.h"
#include <filesystem>

namespace Testing {
namespace {

using namespace GameState;

class ProgressMigrationTest : public GameTest {
protected:
    // Each caller launches the game first, because the service is taken from the running game.
    static ProgressValidationService& Validation() {
        return *Get::Service<ProgressValidationService>();
    }

    // T must be the type that the game reads under this name. Waiting for the pending writes puts
    // the file on disk before the next launch looks for it.
    template <class T> void Store(std::string_view name, const std::string& json) {
        SaveFile<T>(name).Save(FromJsonText<Shared<T>>(json));
        Utils::FinishPendingWrites();
    }

    // With its copy, as the version wrote it.
    void StoreSave(const std::string& version, const std::string& members) {
        // The members are pasted in as raw JSON after a comma, so at least one is needed. "1.12.0"
        // with "UnixTime":0 gives {"LastAppVersion":"1.12.0","UnixTime":0}.
        ProgressStorageService::File().Save(FromJsonText<Shared<PlayerProgressData>>(
            Format(R"({{"LastAppVersion":"{0}",{1}}})", version, members)));
        Utils::FinishPendingWrites();
    }

    // Quits before the content is there, with the save written once.
    void CutTheStartShort() {
        Launch();
        // Replaces the stored save in the middle of the start. Were the new version written here
        // before the migrations had run, the next start would skip them.
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
        Step();
        Quit();
    }
};

// Missing and null members are filled in, while values that are already there stay, such as the 5
// of RegistrationDay.
TEST_F(ProgressMigrationTest, CompletionRepairsOlderShapesOnce) {
    Launch();
    auto progress = FromJsonText<PlayerProgressData>(R"({"ABTestGroups":null,"SpinWheelModel":null,
        "ActionEventUnixTime":{"RegistrationDay":5},"Locations":{"A":{"Id":"B","Stars":1},"C":null},
        "SpecialOffers":{"DoubleProfit":true,"AdsOff":true},
        "InventoryItems":[{"RA":{"SIHC":[{"Type":60,"_amount":0}]}}]})");
    Validation().Validate(progress);
    EXPECT_EQ(progress.ActionEventUnixTime.At("RegistrationDay"), 5);
    EXPECT_TRUE(progress.ActionEventUnixTime.Contains("LastLoginDay"));
    // The key in the map wins over the id inside the entry, so "B" becomes "A".
    EXPECT_EQ(progress.Locations.At("A")->Id, "A");
    EXPECT_TRUE(progress.EnablePush);
    // The two old flags become three entries of the list, in this order.
    EXPECT_EQ(ToJsonText(progress.SpecialOffers->Managers), "[1,3,0]");
    // A stored amount of 0 is raised to 1.
    EXPECT_EQ(progress.InventoryItems[0]->FirstReward()->Amount(), 1);

    // Comparing the whole text shows that a second pass changes nothing, not even the order of the
    // list entries.
    const std::string completed = ToJsonText(progress);
    Validation().Validate(progress);
    EXPECT_EQ(ToJsonText(progress), completed);
}

TEST_F(ProgressMigrationTest, EachMigrationRunsOnlyForOlderSaves) {
    // What each version should end up with. The rows go from old to new, and fewer migrations
    // apply with each step, until 1.3.6 keeps everything as stored. An empty version is treated
    // like a new one.
    struct Case {
        std::string Version;
        int PiggyStars, SpecialCards, Minutes;
        std::string Location;
    };
    Launch();
    for (const Case& c : {Case{"1.0", -1, 1, 120, "Location0"},
                          {"1.2.5", 0, 0, 120, "Location0"},
                          {"1.3.5", 0, 0, 2, "Location0"},
                          {"1.3.6", 0, 0, 2, "Location1"},
                          {"", 0, 0, 2, "Location1"}}) {
        SCOPED_TRACE(c.Version);
        // Parsed anew for each row, since validation changes it in place.
        auto progress = FromJsonText<PlayerProgressData>(R"({"ActiveLocation":"Location1",
            "TripleRewardsModels":[{"Id":"A","IsAvailableInCollection":true},{"Id":"B"}],
            "InventoryItems":[{"RA":{"SIHC":[{"Type":2,"_amount":1}]}}]})");
        Session().LastAppVersion = c.Version;
        Validation().ValidateGameStartRoutine(progress);
        EXPECT_EQ(progress.PiggyBankModel->Stars, c.PiggyStars);
        // Of the two models only "A" is available in the collection, so the oldest save gets one
        // card.
        EXPECT_EQ(progress.SpecialCards.Count(), c.SpecialCards);
        // The stored 2 becomes 120 for the two oldest versions and stays 2 for the later ones.
        EXPECT_EQ(progress.InventoryItems[0]->RewardArray->SoftInHCurrency[0]->Type, c.Minutes);
        EXPECT_EQ(progress.ActiveLocation, c.Location);
    }
}

TEST_F(ProgressMigrationTest, AStartThatIsCutShortSkipsNoMigrationAndLosesNoSkin) {
    StoreSave("1.2.5", R"("Locations":{"Location0":{}},"UnlockedVisitorSkins":[501],
        "InventoryItems":[{"RA":{"SIHC":[{"Type":2,"_amount":1}]}}])");
    CutTheStartShort();
    // Counts cards and levels together, so that the skin is found whichever of the two it was
    // turned into.
    const auto cardsHeld = [] {
        return Progress().Pets.Values().Sum(
            [](const auto& card) { return card->PetCards + card->PetLevel; });
    };
    // The first start finishes the migration that was cut short, and the second must not repeat
    // it: multiplying by 60 again would turn 120 into 7200, and the one card must stay one.
    for (int start = 0; start < 2; ++start) {
        Restart();
        EXPECT_EQ(Progress().LastAppVersion, "2.0.0");
        EXPECT_EQ(Progress().InventoryItems[0]->RewardArray->SoftInHCurrency[0]->Type, 120);
        EXPECT_TRUE(Progress().UnlockedVisitorSkins.IsEmpty());
        EXPECT_EQ(cardsHeld(), 1);
    }
}

TEST_F(ProgressMigrationTest, StarsBecomeFinishedQuestBooks) {
    Launch();
    Session().LastAppVersion = "0.69";
    const auto economy =
        FromJsonText<LocationEconomy>(R"({"QuestBooks":[{"QuestBookId":"A","QuestIds":["a"]},
        {"QuestBookId":"B","QuestIds":["b"]},{"QuestBookId":"C","QuestIds":["c"]}]})");
    // Stars, then the last completed book and the quest states, parted by a space. 2 stars
    // complete A and B and open quest "c" at 0; 5 complete C as well and leave "c" at 2. 0 and 3
    // both give an empty book name and no states.
    const Map<int, std::string> cases{
        {0, " {}"}, {2, R"(B {"c":0})"}, {3, " {}"}, {5, R"(C {"c":2})"}};
    for (const auto& [stars, expected] : cases) {
        LocationModel location{.Stars = stars};
        Validation().ValidateLocationModel_070(location, economy);
        const QuestBookProtoMember& books = *location.QuestBookModel;
        EXPECT_EQ(Format("{0} {1}", books.LastCompletedQuestBook, ToJsonText(books.QuestStates)),
                  expected);
    }
}

TEST_F(ProgressMigrationTest, RemovedKitchenTablesAreRefundedOnceTheLocationHasLoaded) {
    Launch();
    List<int> refunds;
    // Subscribed before the migration, so that no refund can be missed.
    ServiceEventBus::Subscribe(Action<EventRefundCurrency>(
        this, [&](const auto& e) { refunds.Add(e.RefundReward->Amount()); }));
    // Prices of 1, 10 and 100 let the digits of a sum show which levels were paid back.
    const auto economy =
        FromJsonText<LocationEconomy>(R"({"Services":[{"Id":"L2_Kitchen","Upgrades":[
        {"Id":"L2_KitTable_7","Levels":[{"PurchasePrice":1},{"PurchasePrice":10},{"PurchasePrice":100}]}]}]})");
    auto location = FromJsonText<LocationModel>(R"({"Id":"Location2","Stars":3,"Buildings":{
        "Service_Kitchen":{"Upgrades":{"L2_KitTable_9":2,"L2_KitTable_12":9,"Stove":1}}}})");
    Session().LastAppVersion = "0.39";
    Validation().ValidateLocationModel_040(location, economy);
    // The old version is needed for the call above alone, so it is put back before the game runs
    // on.
    Session().LastAppVersion = "2.0.0";
    EXPECT_EQ(ToJsonText(location.Buildings.At("Service_Kitchen")->Upgrades), R"({"Stove":1})");
    // The migration takes the tables out at once but does not publish the refund itself; that
    // follows while the game runs.
    EXPECT_TRUE(refunds.IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return !refunds.IsEmpty(); }));
    // Table 9 at level 2 gives 1 + 10 = 11. Table 12 claims level 9, but only three levels have a
    // price, so it gives 111. Both come in one refund of 122.
    EXPECT_EQ(ToJsonText(refunds), "[122]");
}

// The third inn's kitchen keeps the ids of the kitchen that the refund names: a save from before
// the tables were taken out is paid back at the real prices, and a save of this version keeps its
// tables.
TEST_F(ProgressMigrationTest, TheThirdInnsKitchenPaysOldSavesBackAndLeavesNewOnesAlone) {
    Launch();
    List<int> refunds;
    ServiceEventBus::Subscribe(Action<EventRefundCurrency>(
        this, [&](const auto& e) { refunds.Add(e.RefundReward->Amount()); }));
    Shared<LocationEconomy> economy;
    // The real prices are read from the packaged content, wherever below the folder the bundle
    // lies.
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(Outside<Application>().PackagedFolder)) {
        if (file.path().filename() == "Location2.asset.stowpak")
            economy = Bundle::Open(file.path())->Load<LocationEconomy>("Location2");
    }
    ASSERT_TRUE(economy);
    // Both ids must exist in the packaged economy, since the results are dereferenced unchecked.
    const auto tables =
        economy->Services.FirstOrDefault([](const auto& s) { return s->Id == "L2_Kitchen"; })
            ->Upgrades.FirstOrDefault([](const auto& u) { return u->Id == "L2_KitTable_7"; });
    // Makes a new model for each call, because validation removes tables from the one it is given.
    const auto model = [] {
        return FromJsonText<LocationModel>(R"({"Id":"Location2","Stars":3,"Buildings":{
            "Service_Kitchen":{"Upgrades":{"L2_KitTable_7":3,"L2_KitTable_9":2}}}})");
    };

    // The session still has the current version from the launch, so both tables stay.
    auto fresh = model();
    Validation().ValidateLocationModel_040(fresh, *economy);
    EXPECT_EQ(ToJsonText(fresh.Buildings.At("Service_Kitchen")->Upgrades),
              R"({"L2_KitTable_7":3,"L2_KitTable_9":2})");

    auto old = model();
    Session().LastAppVersion = "0.39";
    Validation().ValidateLocationModel_040(old, *economy);
    Session().LastAppVersion = "2.0.0";
    EXPECT_EQ(ToJsonText(old.Buildings.At("Service_Kitchen")->Upgrades), R"({"L2_KitTable_7":3})");
    ASSERT_TRUE(RunUntil([&] { return !refunds.IsEmpty(); }));
    // Table 9 was at level 2, so the first two levels are paid back, at the prices listed for
    // table 7, which itself stays.
    EXPECT_EQ(refunds.Last(), tables->Levels[0].PurchasePrice + tables->Levels[1].PurchasePrice);
}

TEST_F(ProgressMigrationTest, PurchasesFromBeforeTheInstallationDataAreTakenOver) {
    StoreSave("1.11.5", R"("SpecialOffers":{"Managers":[0,2]})");
    Launch();
    // Added to the installation data alone, after 0 and 2 were taken over from the save. The
    // progress must list it too.
    Installation().Managers.Add(ManagerOfferType::AdsOff);
    Get::Service<Data::InstallationDataStorageService>()->Save();
    EXPECT_EQ(ToJsonText(Installation().Managers), "[0,2,1]");
    EXPECT_EQ(ToJsonText(Progress().SpecialOffers->Managers), "[0,2,1]");
}

TEST_F(ProgressMigrationTest, OnlyOneVersionMergesItsOlderPurchases) {
    // For 1.12.0 the older record adds the missing "B", but the 3 already held for "A" is kept
    // over the older 5. For 1.12.1 nothing is merged.
    const Map<std::string, std::string> cases{{"1.12.0", R"({"A":3,"B":1})"},
                                              {"1.12.1", R"({"A":3})"}};
    for (const auto& [version, purchases] : cases) {
        StoreSave(version, R"("UnixTime":0)");
        Store<GeneralStatistic>("generalStatistic", R"({"IapPurchaseData":{"A":5,"B":1}})");
        // With its copy: the one the case before left would be read over the file alone.
        Data::InstallationDataStorageService::File().Save(
            FromJsonText<Shared<InstallationDataModel>>(R"({"IapPurchaseData":{"A":3}})"));
        // The save just above does not go through Store, so its write has to be waited for here.
        Utils::FinishPendingWrites();
        Launch();
        EXPECT_EQ(ToJsonText(Installation().IapPurchaseData), purchases);
        // The next case stores its files with no game running that could write over them.
        Quit();
    }
}

} // namespace
} // namespace Testing
