// Ends the real game with SIGKILL while it buys, with the gems kept by the backend stand-in: for
// gems a card chest, a daily boost, the weekly pack, a gem upgrade or a room chest; for money, in
// the store's test mode, the season pass, the managers, the guild membership and the piggy bank,
// whose sale is kept by the store until the game has granted it. Each run buys one of them, killed
// at a moment drawn from the kill's number around the player's "yes". The next start, once the
// ledger has settled with the backend, must find the purchase whole, its gems taken there and its
// goods given once, or not at all; a sale is granted under its one transaction, and confirmed.
//
//     HARTHOLD_KILLS=20 scripts/test --gtest_filter='ShopKillTest.*'    # kills of each kind
//     HARTHOLD_KILLS=200 HARTHOLD_KILL_RUNS=669,808 ...                     # two of those again
#include "cards/chests/card_chest_service.h"
#include "core/storage/utils.h"
#include "engine/data/json.h"
#include "engine/platform/kits/stand_ins.h"
#include "features/model/piggy_bank_view_origin.h"
#include "features/piggy_bank/piggy_bank_service.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/data_folder.h"
#include "online/coins/api_coins_transactions_service.h"
#include "shop/daily/daily_boost_services.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "support/backend_game_test.h"
#include "support/drive_process.h"
#include "support/file_damage.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "world/buildings/building.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

namespace Testing {
namespace {

namespace fs = std::filesystem;

int KillsOfEachKind() {
    const char* count = std::getenv("HARTHOLD_KILLS");
    return count ? std::max(1, std::atoi(count)) : 2;
}

// Whether the run of that number is played: all of them, or those that HARTHOLD_KILL_RUNS names
// (as "669,808"), to play a failing kill again.
bool IsPlayed(int run) {
    const char* runs = std::getenv("HARTHOLD_KILL_RUNS");
    return !runs || Split(runs, ',').Contains(ToText(run));
}

// The longest wait after the "yes" before the kill: past the purchase's writes.
constexpr int LatestKillMilliseconds = 700;
constexpr int EarlyKillMilliseconds = 30;

struct Kind {
    std::string Name;
    // The taps from the open shop to the question.
    std::string Taps;
    // The keys of the save that hold what the purchase gives, as the save names them.
    List<std::string> Goods;
    // In gems; none for a sale in the store.
    int Price = 0;
    // The window that asks, and the tap that says yes; a sale with no question of the game's own
    // is made by the tap.
    std::string Question = "ConfirmWindow";
    std::string Yes = "ConfirmWindow/Yes";
    // The keys of the installation's data that hold what the purchase gives.
    List<std::string> InstallationGoods = {};
    // The store's product of a sale that is bought once and kept: whether the player owns it
    // there says whether it was bought.
    std::string KeptProduct = {};
};

// What a save printed by the script holds, with the installation's data: the gems, the goods of
// one kind of purchase, and the store's transactions granted.
struct Holdings {
    double Gems = 0;
    std::string Goods;
    int Granted = 0;
};

// A key may name a member of a member: "Outer/Inner".
std::string ReadKeys(const Json& saved, const List<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        const Json* value = &saved;
        for (const std::string& part : Split(key, '/')) value = value ? value->Find(part) : nullptr;
        text += key + "=" + (value ? value->ToString() : "") + "\n";
    }
    return text;
}

Holdings Read(const Json& progress, const Json& installation, const Kind& kind) {
    const Json* granted = progress.Find("StorePurchasesGranted");
    return {.Gems = progress.At("HardCurrency").AsNumber(),
            .Goods =
                ReadKeys(progress, kind.Goods) + ReadKeys(installation, kind.InstallationGoods),
            .Granted = granted ? static_cast<int>(granted->Items().Count()) : 0};
}

class ShopKillTest : public BackendGameTest {
protected:
    // The game starts on a Monday at noon, while the weekly pack of the early week is on sale.
    // The second room and the first suite are bought, so that a room chest stands and the suite's
    // plant, sold for gems, can be bought.
    // Two books of quests are done, so that the shop offers the season pass. The piggy bank is
    // full.
    void Prepare() {
        Settings.StoreTestMode = true;
        StartGame();
        WaitForLogin();
        Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = 10000; });
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        ASSERT_TRUE(Settled());
        GameState::Hold(CurrencyType::Soft, 1e6f);
        const auto& statistics = Get::Service<Data::GameStatisticService>();
        statistics->GetGeneralStatistic()->QuestBookCountPassed = 2;
        // The piggy bank's button shows from the next start on.
        statistics->GetGeneralStatistic()->AvailableData.Set(
            std::string(PiggyBankService::PiggyBankLockedKey), true);
        statistics->SaveProgress();
        for (const char* building : {"Room", "Suite"})
            ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = building});
        RunFor(2);
        const auto& chests = GameState::Progress().Locations.At("Location0")->RoomChestsUnixTime;
        ASSERT_TRUE(chests.Contains("Room2"));
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        // The shop shows the chests by price, the cheapest first.
        int cheapest = INT32_MAX;
        for (const auto& chest : Get::Service<CardChestService>()->LoadedChests())
            if (chest->Price > 0) cheapest = std::min(cheapest, chest->Price);
        const auto weekly =
            EconomyUtils::GetEconomy<WeeklyOffersEconomy>()->WeeklyOfferData.FirstOrDefault(
                [](const auto& o) { return o->Id == "weekly_early_week"; });
        ASSERT_TRUE(weekly);
        // The page scrolls by one drag to the chests, by two to the boosts, by three to the
        // weekly pack.
        Kinds = {
            {"card chest",
             "drag 540 1500 540 300\nwait 1\ntap ChestsSection/Chests/CardChestWidget/Price\n"
             "until-window CardChestWindow\ntap CardChestWindow/Panel/Content/Buy\n",
             {"Pets"},
             cheapest},
            {"boost",
             "drag 540 1500 540 300\nwait 1\ndrag 540 1500 540 300\nwait 1\n"
             "tap IncomeBoosts/Boosts/Short/Buy\n",
             {"ActionEventUnixTime/DailyIncomeGroupId", "InventoryItems"},
             static_cast<int>(Get::GlobalEconomy().DailyIncomeBoostDataList.First()->Price)},
            {"weekly pack",
             "drag 540 1500 540 300\nwait 1\ndrag 540 1500 540 300\nwait 1\n"
             "drag 540 1500 540 300\nwait 1\ntap WeeklyOffers/FullOffers/WeeklyOffer_Default/"
             "Offer/Deal/Buy\n",
             {"WeeklyOfferModel"},
             static_cast<int>(Round(weekly->Price))},
            {"gem upgrade",
             "back\nwait 1\ntap Suite1\nuntil-window RoomBuildingMenu\ntap Upgrades/Plant\n"
             "tap RoomBuildingMenu/Purchase\n",
             {"Locations/Location0/Buildings/Suite1"},
             GemUpgradePrice()},
            {"room chest",
             // The whole inn in sight.
             "back\nwait 1\nzoom -3\nwait 1\ntap RoomChest\nuntil-window RoomChestWindow\n"
             "tap RoomChestWindow/Buy\n",
             {"Locations/Location0/RoomChests", "Pets", "InventoryItems"},
             RoomChestPrice()},
            {"season pass",
             "tap ShopWindow/SeasonPass/Open\nuntil-window AllHartholdPassWindow\n"
             "tap AllHartholdPassWindow/Buy\n",
             {"GPD"},
             0,
             "AllHartholdPassBuyWindow",
             "AllHartholdPassBuyWindow/Buy",
             {},
             "all_harthold_pass"},
        };
        // The managers and the membership are kept by the installation; the shop's menu scrolls
        // to the managers, and a drag further to the membership.
        const std::tuple<const char*, const char*, const char*> managers[] = {
            {"no more videos", "AdsOff", "manager_ads_off"},
            {"head clerk", "DoubleProfit", "manager_double_profit"},
            {"night manager", "OfflineIncome", "manager_offline_income"}};
        for (const auto& [name, offer, product] : managers)
            Kinds.Add({.Name = Format("manager: {0}", name),
                       .Taps = "tap ShopWindow/Menu/MenuManagers\nwait 1\n",
                       .Price = 0,
                       .Question = "",
                       .Yes = Format("Managers/{0}/Offer/Buy", offer),
                       .InstallationGoods = {"Managers"},
                       .KeptProduct = product});
        Kinds.Add({.Name = "guild membership",
                   .Taps = "tap ShopWindow/Menu/MenuBundles\nwait 1\ndrag 540 1500 540 900\n"
                           "wait 1\n",
                   .Price = 0,
                   .Question = "",
                   .Yes = "SubscriptionBundles/Subscription/Offer/Price/Buy",
                   .InstallationGoods = {"SubscriptionModel"},
                   .KeptProduct = "guild_membership"});
        Kinds.Add({.Name = "piggy bank",
                   .Taps = "back\nwait 1\ntap PiggyBankButton\nuntil-window PiggyBankWindow\n",
                   // Not its mark of a purchase begun, which a kill before the store's sale
                   // leaves, and the next purchase sets again.
                   .Goods = {"PiggyBankModel/BankValue", "PiggyBankModel/PurchasesCount"},
                   .Price = 0,
                   .Question = "",
                   .Yes = "PiggyBankWindow/Buy"});
        // The piggy bank is full, as the next start counts its room with the inn's new stars; it
        // was shown to the player today, so that no start opens it over the shop.
        Quit();
        StartGame();
        WaitForLogin();
        GameState::Progress().PiggyBankModel->BankValue =
            Get::Service<PiggyBankService>()->Origin()->MaxAmount;
        GameState::Progress().ActionEventUnixTime.Set(
            std::string(PiggyBankService::PiggyBankShowUser), DateTimeUtils::GetCurrentUnixTime());
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        Backend->Change([&](StandIn::Store& store) { Account = *store.FindUser(1); });
        PreparedInstallation = ToJsonText(GameState::Installation());
        Quit();
        Prepared = fs::path(_scratch.Path()) / "prepared";
        fs::copy(DataPath(""), Prepared, fs::copy_options::recursive);
        PreparedStore = fs::path(_scratch.Path()) / "prepared-store";
        fs::copy(StorePath(""), PreparedStore, fs::copy_options::recursive);
        Now = DeviceClock()->UtcNow();
    }

    // The plant's next level, as the suite's menu offers it.
    static int GemUpgradePrice() {
        const auto suite = Get::Service<BuildingsSystem>()->GetBuildingById("Suite1");
        const int level = suite->GetUpgradeLevel("Plant");
        const auto& next = suite->GetUpgradeEconomy("Plant")->Levels[level];
        EXPECT_TRUE(next.HardCurrency);
        return static_cast<int>(next.PurchasePrice);
    }
    // The chest of the second room, a small one.
    static int RoomChestPrice() {
        return EconomyUtils::GetEconomy<RoomChestEconomyData>()
            ->GetRoomChest(RoomChestType::Small, LocationType::Regular)
            ->Price;
    }

    // One run of the real game on a copy of the prepared folder, against the stand-in and with the
    // store as the prepared game left them (the store this folder shares with its copy), killed
    // `milliseconds` after the player said yes; then the next start in this process, until the
    // ledger has settled, on the folder as the kill left it and `damage` then made it. The save
    // that the run printed before the yes, and the progress and the installation's data of the
    // start, and whether the player owns the kind's kept product at the store after it.
    struct Saves {
        std::string Before, After, AfterInstallation;
        bool IsOwnedAtTheStore = false;
    };
    Saves BuyAndKill(const Kind& kind, int run, int milliseconds,
                     const std::function<void(const fs::path& data)>& damage = {}) {
        const fs::path scratch = fs::path(_scratch.Path()) / Format("run-{0}", run);
        const fs::path data = scratch / "data";
        fs::create_directories(scratch / "bought");
        fs::copy(Prepared, data, fs::copy_options::recursive);
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = Account; });
        const fs::path storeFolder = StorePath("");
        const std::string settings =
            Format(R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1},
                        "StoreTestMode": true}})",
                   Json(StandInBackend::ApiMap(Backend->Url())).ToString(),
                   Json(Settings.BackendTokenScope).ToString());
        std::string script =
            std::string("wait 2\nif-window OfflineIncomeWindow back\ntap ShopButton\n"
                        "until-window ShopWindow\nwait 1\n") +
            kind.Taps + (kind.Question.empty() ? "" : "until-window " + kind.Question + "\n") +
            "save\ntap " + kind.Yes + "\n";
        // The game's clock runs ahead of the kill's: the script plays on well past it.
        for (int i = 0; i < 20000; ++i) script += "wait 0.2\n";
        std::string before;
        const fs::path own = DataPath("");
        // The run plays while no game of this process holds the store that the two share, as
        // one device plays one game at a time; the next start here then finds what it left.
        Quit([&] {
            for (const auto& entry : fs::directory_iterator(storeFolder))
                fs::remove_all(entry.path());
            fs::copy(PreparedStore, storeFolder, fs::copy_options::recursive);
            {
                DriveProcess game((scratch / "bought").string(), data.string(), settings, script,
                                  Now + TimeSpan::FromSeconds(30), {}, 1, storeFolder.string());
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                while (before.empty() && !game.HasEnded() &&
                       std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    before = DriveProcess::LastSave(game.Output());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                const bool wasRunning = !game.HasEnded();
                game.Kill();
                const std::string log = ReadLog(scratch / "bought");
                EXPECT_TRUE(wasRunning && !before.empty()) << "the game ended by itself\n" << log;
                EXPECT_EQ(log.find("\nerror"), std::string::npos) << log;
            }
            if (damage) damage(data);
            for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
            fs::copy(data, own, fs::copy_options::recursive);
        });
        // The requests of the killed run that the stand-in had not answered yet.
        Logged.TakeErrors("Couldn't connect to server");
        SetUtcNow(Now + TimeSpan::FromSeconds(60));
        StartGame();
        WaitForLogin();
        EXPECT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                               << " gems, the backend " << BackendGems();
        // A sale that the store delivered is granted, and confirmed once the grant is on disk,
        // which may come a few frames after the ledger has settled.
        EXPECT_TRUE(RunUntil([] { return Outside<StoreStandIn>().Unconfirmed().IsEmpty(); }, 10))
            << "the store still delivers " << Join(Outside<StoreStandIn>().Unconfirmed(), " ");
        const std::string after = ToJsonText(GameState::Progress());
        const std::string installation = ToJsonText(GameState::Installation());
        const bool isOwned =
            !kind.KeptProduct.empty() && Outside<StoreStandIn>().IsOwned(kind.KeptProduct);
        Quit();
        return {before, after, installation, isOwned};
    }

    // One of the files that the killed run wrote, damaged in a way drawn from `random`: cut in
    // half, a third of it garbled, all zeros, emptied, or one bit flipped. Which, to tell.
    std::string DamageAWrittenFile(const fs::path& data, std::mt19937& random) const {
        List<fs::path> written;
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file()) continue;
            const fs::path prepared = Prepared / fs::relative(entry.path(), data);
            if (!fs::exists(prepared) || ReadBytes(prepared) != ReadBytes(entry.path()))
                written.Add(entry.path());
        }
        if (written.IsEmpty()) return "nothing written";
        const fs::path& file = written[static_cast<int>(random() % written.Count())];
        const std::string bytes = ReadBytes(file);
        static const char* const ways[] = {"cut in half", "garbled", "zeros", "emptied",
                                           "a bit flipped"};
        const unsigned way = random() % std::size(ways);
        const std::string damaged = way == 0   ? bytes.substr(0, bytes.size() / 2)
                                    : way == 1 ? FileDamage::Garbled(bytes)
                                    : way == 2 ? FileDamage::Zeros(bytes)
                                    : way == 3 ? std::string()
                                               : FileDamage::FlippedBit(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        return fs::relative(file, data).string() + " " + ways[way];
    }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static std::string ReadLog(const fs::path& folder) {
        std::ifstream file(folder / "log.txt");
        return {std::istreambuf_iterator<char>(file), {}};
    }

    List<Kind> Kinds;
    StandIn::Account Account;
    fs::path Prepared;
    // The store's record as the prepared game left it.
    fs::path PreparedStore;
    // What every run starts with, as the save of the run holds only the progress.
    std::string PreparedInstallation;
    DateTime Now;
    TemporaryFolder _scratch;
};

} // namespace

TEST_F(ShopKillTest, KillingTheGameWhileItBuysInTheShopFindsEachPurchaseWholeOrNotAtAll) {
    Prepare();
    std::string counts;
    int run = 0;
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.Name);
        int bought = 0, notBought = 0;
        for (int kill = 1; kill <= KillsOfEachKind(); ++kill) {
            std::mt19937 random(static_cast<unsigned>(++run));
            if (!IsPlayed(run)) continue;
            // Half of the kills fall into the first moments, while the purchase writes.
            const int milliseconds = static_cast<int>(
                random() % (run % 2 ? EarlyKillMilliseconds : LatestKillMilliseconds));
            SCOPED_TRACE(Format("kill {0} of {1}, {2} ms after the yes (seed {3})", kill,
                                KillsOfEachKind(), milliseconds, run));
            const auto [beforeSave, afterSave, afterInstallation, isOwnedAtTheStore] =
                BuyAndKill(kind, run, milliseconds);
            if (beforeSave.empty() || afterSave.empty()) continue;
            const Holdings before =
                Read(Json::Parse(beforeSave), Json::Parse(PreparedInstallation), kind);
            const Holdings after =
                Read(Json::Parse(afterSave), Json::Parse(afterInstallation), kind);
            // A sale in the store is granted under its one transaction.
            const int granted = kind.Price > 0 ? 0 : 1;
            const bool isUntouched = after.Gems == before.Gems && after.Goods == before.Goods &&
                                     after.Granted == before.Granted;
            const bool isWhole = after.Gems == before.Gems - kind.Price &&
                                 after.Goods != before.Goods &&
                                 after.Granted == before.Granted + granted;
            EXPECT_TRUE(isUntouched || isWhole)
                << "gems " << before.Gems << " became " << after.Gems << " (the price is "
                << kind.Price << "), transactions granted " << before.Granted << " became "
                << after.Granted << "\nbefore:\n"
                << before.Goods << "after:\n"
                << after.Goods;
            if (!kind.KeptProduct.empty())
                EXPECT_EQ(isWhole, isOwnedAtTheStore) << "the store and the game disagree";
            bought += isWhole;
            notBought += isUntouched;
        }
        counts += Format("  {0}: {1} kills, {2} found bought whole, {3} found not bought\n",
                         kind.Name, KillsOfEachKind(), bought, notBought);
    }
    std::cout << "Killed while buying for gems, with the gems kept by the backend; nothing given "
                 "for free, nothing lost:\n"
              << counts;
}

// A file that the killed purchase wrote is damaged before the next start, each kill another file
// and another way. The start may lose what the damaged file alone held, but it gives nothing that
// was not paid for, grants no sale twice, takes no gems twice, keeps the inn, whose save is kept
// twice, keeps a sale that the player owns at the store, as the installation's data is kept
// twice too, and agrees with the backend on the gems.
TEST_F(ShopKillTest, AFileThatTheKilledPurchaseWroteDamagedGivesNothingFreeAndTakesNothingTwice) {
    Prepare();
    std::string counts;
    int run = 0;
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.Name);
        int bought = 0, notBought = 0;
        for (int kill = 1; kill <= KillsOfEachKind(); ++kill) {
            std::mt19937 random(static_cast<unsigned>(++run));
            if (!IsPlayed(run)) continue;
            const int milliseconds = static_cast<int>(
                random() % (run % 2 ? EarlyKillMilliseconds : LatestKillMilliseconds));
            SCOPED_TRACE(Format("kill {0} of {1}, {2} ms after the yes (seed {3})", kill,
                                KillsOfEachKind(), milliseconds, run));
            std::string damaged;
            const auto [beforeSave, afterSave, afterInstallation, isOwnedAtTheStore] =
                BuyAndKill(kind, run, milliseconds, [&](const fs::path& data) {
                    damaged = DamageAWrittenFile(data, random);
                    // Told at once, so that a kill that fails names its damage.
                    std::cout << Format("{0}, seed {1}: {2}\n", kind.Name, run, damaged);
                });
            // What the damage cost the player is the start's to tell.
            Logged.TakeErrors("");
            if (beforeSave.empty() || afterSave.empty()) continue;
            const Json afterProgress = Json::Parse(afterSave);
            const Holdings before =
                Read(Json::Parse(beforeSave), Json::Parse(PreparedInstallation), kind);
            const Holdings after = Read(afterProgress, Json::Parse(afterInstallation), kind);
            EXPECT_TRUE(after.Gems == before.Gems || after.Gems == before.Gems - kind.Price)
                << "gems " << before.Gems << " became " << after.Gems << " (the price is "
                << kind.Price << ")";
            // A sale is granted under its one transaction at most; a purchase for gems under none.
            EXPECT_LE(after.Granted, before.Granted + (kind.Price > 0 ? 0 : 1))
                << "transactions granted";
            // The progress holds the inn and the goods, and is kept twice: one of its two files
            // damaged, the other holds them.
            const bool isCharged = kind.Price > 0 && after.Gems == before.Gems - kind.Price;
            EXPECT_TRUE(isCharged || after.Goods == before.Goods || kind.Price == 0)
                << "given without its gems:\nbefore:\n"
                << before.Goods << "after:\n"
                << after.Goods;
            const Json* suite = afterProgress.Find("Locations");
            for (const char* part : {"Location0", "Buildings", "Suite1"})
                suite = suite ? suite->Find(part) : nullptr;
            EXPECT_TRUE(suite) << "the inn's suite is gone";
            // Bought once and kept: held exactly when the store says the player owns it. The
            // store keeps its record on its side, which no damage of the data folder reaches.
            if (!kind.KeptProduct.empty())
                EXPECT_EQ(after.Goods != before.Goods, isOwnedAtTheStore)
                    << (isOwnedAtTheStore ? "owned at the store, not held" : "held, not sold")
                    << " after " << damaged << ":\nbefore:\n"
                    << before.Goods << "after:\n"
                    << after.Goods;
            bought += after.Gems == before.Gems - kind.Price && after.Goods != before.Goods;
            notBought += after.Gems == before.Gems && after.Goods == before.Goods;
        }
        counts += Format("  {0}: {1} kills, {2} found bought, {3} found not bought\n", kind.Name,
                         KillsOfEachKind(), bought, notBought);
    }
    std::cout << "Killed while buying, a file that the purchase wrote damaged before the next "
                 "start; nothing given for free, nothing taken twice, the inn kept where its own "
                 "file was whole:\n"
              << counts;
}

} // namespace Testing
