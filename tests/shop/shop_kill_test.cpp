// Ends the real game with SIGKILL while it buys in the shop for gems: a card chest, a daily boost
// or the weekly pack, each run one of them, killed at a moment drawn from the kill's number
// around the player's "yes". The next start must find the purchase whole, its gems taken and its
// goods given, or not at all.
//
//     HARTHOLD_KILLS=20 scripts/test --gtest_filter='ShopKillTest.*'    # kills of each kind
#include "cards/chests/card_chest_service.h"
#include "core/storage/utils.h"
#include "engine/data/json.h"
#include "host/headless/virtual_clock.h"
#include "shop/daily/daily_boost_services.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/progress/progress_storage_service.h"
#include "support/drive_process.h"
#include "support/game_state.h"
#include "support/game_test.h"

#include <chrono>
#include <filesystem>
#include <fstream>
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

// The longest wait after the "yes" before the kill: past the purchase's writes.
constexpr int LatestKillMilliseconds = 700;
constexpr int EarlyKillMilliseconds = 30;

struct Kind {
    const char* Name;
    // The taps from the open shop to the question.
    const char* Taps;
    // The keys of the save that hold what the purchase gives.
    List<std::string> Goods;
    int Price = 0;
};

// What a save printed by the script holds: the gems, and the goods of one kind of purchase.
struct Holdings {
    double Gems = 0;
    std::string Goods;
};

Holdings Read(const std::string& save, const Kind& kind) {
    const Json progress = Json::Parse(save);
    Holdings h{.Gems = progress.At("HardCurrency").AsNumber()};
    // A key may name a member of a member: "Outer/Inner".
    for (const std::string& key : kind.Goods) {
        const Json* value = &progress;
        for (const std::string& part : Split(key, '/')) value = value ? value->Find(part) : nullptr;
        h.Goods += key + "=" + (value ? value->ToString() : "") + "\n";
    }
    return h;
}

class ShopKillTest : public GameTest {
protected:
    // The game starts on a Monday at noon, while the weekly pack of the early week is on sale.
    void Prepare() {
        StartGame();
        GameState::Hold(CurrencyType::Hard, 10000);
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
        };
        Quit();
        Prepared = fs::path(_scratch.Path()) / "prepared";
        fs::copy(DataPath(""), Prepared, fs::copy_options::recursive);
        Now = DeviceClock()->UtcNow();
    }

    // One run of the real game on a copy of the prepared folder, killed `milliseconds` after the
    // player said yes; then the next start. Both saves, as the run and the start printed them.
    std::pair<std::string, std::string> BuyAndKill(const Kind& kind, int run, int milliseconds) {
        const fs::path scratch = fs::path(_scratch.Path()) / Format("run-{0}", run);
        const fs::path data = scratch / "data";
        fs::create_directories(scratch / "bought");
        fs::copy(Prepared, data, fs::copy_options::recursive);
        std::string script =
            std::string("wait 2\nif-window OfflineIncomeWindow back\ntap ShopButton\n"
                        "until-window ShopWindow\nwait 1\n") +
            kind.Taps + "until-window ConfirmWindow\nsave\ntap ConfirmWindow/Yes\n";
        // The game's clock runs ahead of the kill's: the script plays on well past it.
        for (int i = 0; i < 20000; ++i) script += "wait 0.2\n";
        std::string before;
        {
            DriveProcess game((scratch / "bought").string(), data.string(), "{}", script,
                              Now + TimeSpan::FromSeconds(30));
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
        fs::create_directories(scratch / "next");
        DriveProcess next((scratch / "next").string(), data.string(), "{}", "wait 3\nsave\n",
                          Now + TimeSpan::FromSeconds(60));
        const DriveProcess::Run started = next.Wait(120);
        const std::string after = DriveProcess::LastSave(started.Output);
        EXPECT_FALSE(after.empty()) << started.Log;
        return {before, after};
    }

    static std::string ReadLog(const fs::path& folder) {
        std::ifstream file(folder / "log.txt");
        return {std::istreambuf_iterator<char>(file), {}};
    }

    List<Kind> Kinds;
    fs::path Prepared;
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
            // Half of the kills fall into the first moments, while the purchase writes.
            const int milliseconds = static_cast<int>(
                random() % (run % 2 ? EarlyKillMilliseconds : LatestKillMilliseconds));
            SCOPED_TRACE(Format("kill {0} of {1}, {2} ms after the yes (seed {3})", kill,
                                KillsOfEachKind(), milliseconds, run));
            const auto [beforeSave, afterSave] = BuyAndKill(kind, run, milliseconds);
            if (beforeSave.empty() || afterSave.empty()) continue;
            const Holdings before = Read(beforeSave, kind);
            const Holdings after = Read(afterSave, kind);
            const bool isUntouched = after.Gems == before.Gems && after.Goods == before.Goods;
            const bool isWhole =
                after.Gems == before.Gems - kind.Price && after.Goods != before.Goods;
            EXPECT_TRUE(isUntouched || isWhole)
                << "gems " << before.Gems << " became " << after.Gems << " (the price is "
                << kind.Price << ")\nbefore:\n"
                << before.Goods << "after:\n"
                << after.Goods;
            bought += isWhole;
            notBought += isUntouched;
        }
        counts += Format("  {0}: {1} kills, {2} found bought whole, {3} found not bought\n",
                         kind.Name, KillsOfEachKind(), bought, notBought);
    }
    std::cout << "Killed while buying in the shop; nothing given for free, nothing lost:\n"
              << counts;
}

} // namespace Testing
