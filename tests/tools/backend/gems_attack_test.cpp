// The gems of a player who plays the real game, as another process, against the backend stand-in
// behind a proxy, while a purchase or a spend waits for its answer: the device's clock jumps
// forward and back, or the login stalls and then answers or is refused. Afterwards the device
// shows its account's balance, and across every account the gems held are those bought less
// those spent.
#include "engine/base/random.h"
#include "engine/data/json.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/temporary_folder.h"
#include "support/backend_game_test.h"
#include "support/drive_process.h"
#include "support/loopback_proxy.h"

#include <atomic>
#include <filesystem>
#include <memory>

namespace Testing {
namespace {
namespace GemsUnderAttack {

namespace fs = std::filesystem;

constexpr const char* CoinsPath = "/api/v2/coins";
constexpr const char* TokenPath = "/connect/token";
constexpr int PackGems = 60;
constexpr int ChestGems = 30;

// Windows that come by themselves after a purchase or a time away.
const std::string Tidy =
    "wait 2\nif-window RateWindow back\nif-window OfflineIncomeWindow back\nwait 1\n";
// Buys the shop's first pack of gems in the store's test mode.
const std::string Buy = Tidy + "tap Gems/Plus\nuntil-window ShopWindow\ntap GemPack/Buy\nwait 3\n"
                               "if-window ShopWindow back\nwait 1\n";
// Spends gems on the shop's card chest, and takes its cards.
const std::string Spend = Tidy + R"(tap Gems/Plus
until-window ShopWindow
tap CardChestWidget/Price
until-window CardChestWindow
tap CardChestWindow/Buy
until-window ConfirmWindow 5
tap ConfirmWindow/Yes
until-window CardsRewardWindow 60
wait 6
if-window CardsRewardWindow tap CardsRewardWindow/Continue
wait 6
if-window CardsRewardWindow tap CardsRewardWindow/Continue
wait 6
if-window CardChestWindow back
if-window ShopWindow back
wait 1
)";

class GemsUnderAttackTest : public BackendGameTest {
protected:
    struct Sides {
        int Device = -1;
        // The backend's user whose gems the device plays with.
        int UserId = 0;
        // Of each account, by user id from 1.
        List<int> Backend;
        int BackendSum() const {
            int sum = 0;
            for (const int gems : Backend) sum += gems;
            return sum;
        }
    };

    // One run of the game on the test's device, `Clock` seconds after the test's start, with the
    // drive's `--slow-answer-wait`.
    Sides Play(const std::string& script, float slowAnswerWait = 1) {
        const DateTime start = DeviceClock()->UtcNow() + TimeSpan::FromSeconds(Clock);
        const fs::path scratch = fs::path(_scratch.Path()) / Format("run-{0}", ++_runs);
        fs::create_directories(scratch);
        const std::string map = StandInBackend::ApiMap(Proxy.Url());
        const std::string settings =
            Format(R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1},
                        "StoreTestMode": true}})",
                   Json(map).ToString(), Json(Settings.BackendTokenScope).ToString());
        DriveProcess drive(scratch.string(), (fs::path(_scratch.Path()) / "device").string(),
                           settings, script + "\nsettle 60\nsave\n", start, {}, slowAnswerWait);
        const DriveProcess::Run run = drive.Wait(400);
        LastLog = run.Log;
        const std::string save = DriveProcess::LastSave(run.Output);
        EXPECT_FALSE(save.empty()) << run.Log;
        Sides sides;
        if (!save.empty()) {
            const Json progress = Json::Parse(save);
            sides.Device = static_cast<int>(progress.At("HardCurrency").AsNumber());
        }
        Backend->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                sides.Backend.Add(user.HardCoins);
            // The one device's latest token names the account that it plays on.
            if (!store.TokenBook.Grants.IsEmpty())
                sides.UserId = static_cast<int>(store.TokenBook.Grants.Last().UserId);
        });
        std::cout << "    after run " << _runs << " (clock " << Clock << " s): device "
                  << sides.Device << " gems of user " << sides.UserId << "; backend "
                  << ToText(sides.Backend) << "\n";
        return sides;
    }

    static std::string ToText(const List<int>& counts) {
        std::string text;
        for (int i = 0; i < counts.Count(); ++i)
            text += Format("{0}user {1}: {2} gems", i ? ", " : "", i + 1, counts[i]);
        return text.empty() ? "no account" : text;
    }

    // The device shows the balance of the account that it plays on, and no gem was made or lost
    // across the accounts.
    void ExpectHeld(const Sides& sides, int held) {
        ASSERT_GE(sides.UserId, 1) << LastLog;
        ASSERT_LE(sides.UserId, sides.Backend.Count()) << LastLog;
        EXPECT_EQ(sides.BackendSum(), held) << LastLog;
        EXPECT_EQ(sides.Device, sides.Backend[sides.UserId - 1]) << LastLog;
    }

    LoopbackProxy Proxy{Backend->Url()};
    std::int64_t Clock = 0;
    std::string LastLog;

private:
    Host::TemporaryFolder _scratch;
    int _runs = 0;
};

// A purchase and a spend whose answers are lost or late, while the device's clock jumps two days
// forward within the run, then back before the first run at the next start, then far forward.
TEST_F(GemsUnderAttackTest, ClockJumpsWhileGemChangesWaitNeitherMakeNorLoseGems) {
    ExpectHeld(Play("wait 10\nskip-tutorial\nwait 8\n" + Buy + Tidy), PackGems);

    // The game's clock runs ahead while it waits for the late answer, which still comes after the
    // game gave its change up.
    Clock += 600;
    Proxy.DropAnswers("POST", CoinsPath);
    Proxy.DelayAnswers("POST", CoinsPath, 40);
    ExpectHeld(Play("wait 10\n" + Buy + Spend + "away 172800\n" + Tidy, 0.1f),
               2 * PackGems - ChestGems);

    Clock -= 3 * 24 * 3600;
    Proxy.DelayAnswers("POST", CoinsPath, 40);
    ExpectHeld(Play("wait 10\n" + Tidy + Spend + "away 3600\n" + Tidy, 0.1f),
               2 * PackGems - 2 * ChestGems);

    Clock += 60 * 24 * 3600;
    ExpectHeld(Play("wait 10\n" + Tidy), 2 * PackGems - 2 * ChestGems);
}

// The game's clock run ahead of the real one while an answer is slow, as the ledger's model plays a
// change answered only after the game gave it up: the game still gives the change up at its
// deadline and sends it again, and the backend counts it once.
TEST_F(GemsUnderAttackTest, AChangeHeldBackIsGivenUpAndSentAgainOnAClockRunAhead) {
    ExpectHeld(Play("wait 10\nskip-tutorial\nwait 8\n" + Buy + Tidy), PackGems);
    const auto changes = std::make_shared<std::atomic<int>>(0);
    Proxy.OnExchange([changes](const LoopbackProxy::Exchange& exchange) {
        if (exchange.Method == "POST" && exchange.Path.ends_with(CoinsPath)) ++*changes;
    });
    Clock += 600;
    // Held past the run's end: a change that reaches the backend again was sent after a give-up.
    Proxy.DelayAnswers("POST", CoinsPath, 400);
    ExpectHeld(Play("wait 10\n" + Buy + Tidy, 0.1f), 2 * PackGems);
    EXPECT_GE(changes->load(), 2);
}

// The login's token request stalls past the client's wait while the player buys and spends, then
// is answered, or refused for that start.
class StalledLoginTest : public GemsUnderAttackTest, public testing::WithParamInterface<bool> {};

TEST_P(StalledLoginTest, APurchaseAndASpendWhileTheLoginStallsCountOnce) {
    const bool isRefused = GetParam();
    ExpectHeld(Play("wait 10\nskip-tutorial\nwait 8\n" + Buy + Tidy), PackGems);

    std::string hash;
    if (isRefused) {
        Backend->Change([&](StandIn::Store& store) {
            hash = store.FindUser(1)->PasswordHash;
            store.FindUser(1)->PasswordHash = "refused for a while";
        });
    }
    Clock += 600;
    Proxy.DelayAnswers("POST", TokenPath, 45);
    const Sides stalled = Play("wait 8\n" + Buy + Spend + Tidy + "wait 60\n");
    if (!isRefused) ExpectHeld(stalled, 2 * PackGems - ChestGems);

    if (isRefused)
        Backend->Change([&](StandIn::Store& store) { store.FindUser(1)->PasswordHash = hash; });
    Clock += 600;
    ExpectHeld(Play("wait 10\n" + Tidy), 2 * PackGems - ChestGems);
    Clock += 600;
    ExpectHeld(Play("wait 10\n" + Tidy), 2 * PackGems - ChestGems);
}

// The backend lets the token go just after its first answer about the gems in a run, long before
// the device expects it to (as when the device's clock was set back since the token came), and the
// login that renews it stalls once past the client's wait while the player buys and spends: both
// reach the backend in that run, once.
TEST_F(GemsUnderAttackTest, ATokenRenewedWhileASpendWaitsCountsOnce) {
    ExpectHeld(Play("wait 10\nskip-tutorial\nwait 8\n" + Buy + Tidy), PackGems);
    std::atomic<bool> isExpired = false;
    Proxy.OnAnswered(CoinsPath, [&] {
        if (isExpired.exchange(true)) return;
        Backend->Change([](StandIn::Store& store) {
            for (StandIn::TokenGrant& grant : store.TokenBook.Grants) grant.ExpiresAt = 0;
        });
        Proxy.DelayAnswers("POST", TokenPath, 45);
    });
    Clock += 600;
    ExpectHeld(Play("wait 10\n" + Buy + Spend + Tidy + "wait 60\n"), 2 * PackGems - ChestGems);
    EXPECT_TRUE(isExpired);
    Clock += 600;
    ExpectHeld(Play("wait 10\n" + Tidy), 2 * PackGems - ChestGems);
}

INSTANTIATE_TEST_SUITE_P(GemsUnderAttackTest, StalledLoginTest, testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "ThenRefused" : "ThenAnswered";
                         });

// A cloud copy that another device of the player, or a backend, made unlike any that this build
// writes: chosen through "Two saves", or met at the start, it neither makes nor takes gems, and
// the device shows the backend's count afterwards.
class StrangeCopyTest : public GemsUnderAttackTest {
protected:
    // A player with 60 gems whose install takes part in the cloud copy, a copy that it sent.
    void Begin() {
        ExpectHeld(Play("wait 10\nskip-tutorial\nwait 8\n" + Buy + Tidy), PackGems);
        Clock += 2 * 24 * 3600;
        ExpectHeld(Play("wait 10\n" + Tidy), PackGems);
        ASSERT_FALSE(Copy().empty());
    }
    std::string Copy() {
        std::string copy;
        Backend->Change([&](StandIn::Store& store) {
            if (const StandIn::CloudCopy* found = store.FindCopy(1)) copy = found->PlayerProgress;
        });
        return copy;
    }
    // The copy as another device writes it: one that this install has not seen, stamped in its
    // statistics as that device's upload stamps it.
    void Replace(const std::function<void(Json&)>& change) {
        Backend->Change([&](StandIn::Store& store) {
            StandIn::CloudCopy& copy = *store.FindCopy(1);
            Json save = Json::Parse(copy.PlayerProgress);
            change(save);
            copy.PlayerProgress = save.ToString();
            copy.Timestamp += 1000;
            copy.Writer = 0;
            Json statistic = Json::Parse(copy.GeneralStatistic);
            if (statistic.IsObject()) {
                statistic.Set("LastCloudUnixTime", copy.Timestamp);
                copy.GeneralStatistic = statistic.ToString();
            }
        });
        Clock += 600;
    }
};

TEST_F(StrangeCopyTest, GemFieldsOutOfRangeInAChosenCopyGiveWayToTheBackendsCount) {
    Begin();
    Replace([](Json& save) {
        save.Set("HardCurrency", 1e30);
        Json purchases = Json::MakeArray();
        for (const int gems : {2'000'000'000, -60, 0})
            purchases.Items().Add(Json::MakeObject(
                {{"Id", Json(Random::NewGuid())}, {"Gems", Json(gems)}, {"Source", Json("x")}}));
        purchases.Items().Add(Json::MakeObject(
            {{"Id", Json("not an id")}, {"Gems", Json(30)}, {"Source", Json("")}}));
        save.Set("GemPurchases", purchases);
        save.Set("GemChangesNotSent", Json::MakeArray());
    });
    const Sides chosen = Play("until-window ChooseSaveWindow 90\ntap ChooseSaveWindow/UseCloud\n"
                              "wait 10\n" +
                              Tidy);
    ExpectHeld(chosen, PackGems);
    Clock += 600;
    ExpectHeld(Play("wait 10\n" + Tidy), PackGems);
}

// A copy of a newer save format is neither taken nor written over; one of an older format, or of
// tens of megabytes, is no copy that can be taken, and costs no gem.
TEST_F(StrangeCopyTest, ACopyOfAnotherVersionOrOfAnySizeCostsNoGem) {
    Begin();
    Replace([](Json& save) { save.Set("SaveVersion", 2); });
    const std::string newer = Copy();
    ExpectHeld(Play("wait 30\n" + Tidy), PackGems);
    EXPECT_EQ(Copy(), newer);

    Replace([](Json& save) {
        save.Set("SaveVersion", 0);
        save.Set("HardCurrency", 5000);
    });
    ExpectHeld(
        Play("wait 20\nif-window ChooseSaveWindow tap ChooseSaveWindow/UseCloud\nwait 10\n" + Tidy),
        PackGems);

    Replace([](Json& save) {
        Json padding = Json::MakeObject();
        for (int i = 0; i < 4000; ++i) padding.Set(Format("k{0}", i), std::string(6000, 'x'));
        save.Set("UserKeyValueProperty", padding);
        save.Set("HardCurrency", 5000);
    });
    EXPECT_GT(Copy().size(), 20u << 20);
    ExpectHeld(Play("wait 20\nif-window ChooseSaveWindow tap ChooseSaveWindow/UseCloud\nwait 5\n"
                    "if-shown ConfirmWindow/No tap ConfirmWindow/No\nwait 10\n" +
                    Tidy),
               PackGems);
}

} // namespace GemsUnderAttack
} // namespace
} // namespace Testing
