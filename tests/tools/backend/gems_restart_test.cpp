// The gems of a player who plays the real game, as another process, against the backend stand-in
// that loses an answer or refuses a login for a while, across restarts of the game. Both sides
// must agree on the count that the player earned, and the game must not lose or double it.
#include "engine/data/json.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/temporary_folder.h"
#include "support/backend_game_test.h"
#include "support/drive_process.h"
#include "support/loopback_proxy.h"

#include <filesystem>

namespace Testing {
namespace {

namespace fs = std::filesystem;

// Buys the shop's first pack of gems, 60, in the store's test mode.
constexpr const char* BuyGems = "tap Gems/Plus \n wait 2 \n tap GemPack/Buy \n wait 3 \n";

class GemsAcrossRestarts : public BackendGameTest {
protected:
    struct Sides {
        int Device = -1;
        int DeviceCoins = -1;
        // Of each account, by user id from 1.
        List<int> Backend;
    };

    // Plays the script as one run of the game on this test's device, through the proxy, starting
    // soon after the run before ended, and gives what both sides hold afterwards.
    Sides Play(const std::string& script, bool mayLogErrors = false) {
        const DateTime start = DeviceClock()->UtcNow() + TimeSpan::FromSeconds(_seconds);
        for (const std::string& command : Split(script, '\n')) {
            const std::string trimmed = Trim(command);
            if (trimmed.starts_with("wait ")) _seconds += ParseInt(trimmed.substr(5)).value_or(0);
        }
        _seconds += 10;
        const fs::path scratch = fs::path(_scratch.Path()) / Format("run-{0}", ++_runs);
        fs::create_directories(scratch);
        const std::string map = StandInBackend::ApiMap(Proxy.Url());
        const std::string settings =
            Format(R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1},
                        "StoreTestMode": true}})",
                   Json(map).ToString(), Json(Settings.BackendTokenScope).ToString());
        DriveProcess drive(scratch.string(), (fs::path(_scratch.Path()) / "device").string(),
                           settings, script + "\nsave\n", start);
        const DriveProcess::Run run = drive.Wait();
        const std::string save = DriveProcess::LastSave(run.Output);
        EXPECT_FALSE(save.empty()) << run.Log;
        if (!mayLogErrors) EXPECT_EQ(run.Log.find("\nerror"), std::string::npos) << run.Log;
        Sides sides;
        if (!save.empty()) {
            const Json progress = Json::Parse(save);
            sides.Device = static_cast<int>(progress.At("HardCurrency").AsNumber());
            sides.DeviceCoins = static_cast<int>(progress.At("Locations")
                                                     .At(progress.At("ActiveLocation").AsString())
                                                     .At("SoftCurrency")
                                                     .AsNumber());
        }
        Backend->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                sides.Backend.Add(user.HardCoins);
        });
        std::cout << "    after run " << _runs << ": device " << sides.Device << " gems, "
                  << sides.DeviceCoins << " coins; backend " << ToText(sides.Backend) << "\n";
        return sides;
    }
    // Two purchases of 60; the backend applies the second, but its answer is lost.
    void LoseTheAnswerOfASecondPurchase() {
        Sides sides = Play(std::string("skip-tutorial \n wait 8 \n") + BuyGems + "wait 5");
        EXPECT_EQ(sides.Device, 60);
        EXPECT_EQ(sides.Backend, List<int>{60});
        Proxy.DropAnswers("POST", "/api/v2/coins");
        sides = Play(std::string("wait 8 \n") + BuyGems + "wait 5", true);
        EXPECT_EQ(Proxy.Dropped(), 1);
        EXPECT_EQ(sides.Device, 120);
        EXPECT_EQ(sides.Backend, List<int>{120});
    }
    static std::string ToText(const List<int>& counts) {
        std::string text;
        for (int i = 0; i < counts.Count(); ++i)
            text += Format("{0}user {1}: {2} gems", i ? ", " : "", i + 1, counts[i]);
        return text.empty() ? "no account" : text;
    }

    LoopbackProxy Proxy{Backend->Url()};
    Host::TemporaryFolder _scratch;
    int _runs = 0;
    std::int64_t _seconds = 0;
};

// The answer to a purchase of gems is lost after the backend applied it; the game sends the
// change again at its next start, and the backend counts it once.
TEST_F(GemsAcrossRestarts, AChangeWhoseAnswerWasLostIsCountedOnce) {
    LoseTheAnswerOfASecondPurchase();
    const Sides sides = Play("wait 15");
    EXPECT_EQ(sides.Device, 120);
    EXPECT_EQ(sides.Backend, List<int>{120});
    EXPECT_EQ(Backend.AccountCount(), 1);
}

// The backend refuses the player's login for a while, as a wiped or a wrong backend on the port
// would. The game goes on under a new account, with that account's gems: the old login's stay with
// it, since it may come back. Once the backend knows the old login again, the game is back on it,
// and the account that stood in meanwhile is given up for good: what it held goes to the old one,
// once, and it is never taken again. No gem is made or lost on the way.
TEST_F(GemsAcrossRestarts, ALoginRefusedForAWhileCostsThePlayerNoGems) {
    Sides sides = Play(std::string("skip-tutorial \n wait 8 \n") + BuyGems + "wait 5");
    EXPECT_EQ(sides.Device, 60);
    EXPECT_EQ(sides.Backend, List<int>{60});

    std::string hash;
    Backend->Change([&](StandIn::Store& store) {
        hash = store.FindUser(1)->PasswordHash;
        store.FindUser(1)->PasswordHash = "refused for a while";
    });
    // The new account comes a minute after the refusal. Gems bought before are bought on the
    // refused login's gems, which the device still shows: they wait for that login, and the device
    // shows the new account's balance once it is read.
    sides = Play(std::string("wait 8 \n") + BuyGems + "wait 80", true);
    EXPECT_EQ(sides.Device, 0);
    EXPECT_EQ(sides.Backend, (List<int>{60, 0}));

    Backend->Change([&](StandIn::Store& store) { store.FindUser(1)->PasswordHash = hash; });
    sides = Play("wait 15");
    EXPECT_EQ(sides.Device, 120);
    EXPECT_EQ(sides.Backend, (List<int>{120, 0}));
    EXPECT_EQ(Backend->CountOf("/connect/signup"), 2);

    // And it stays there: the account given up is neither taken again nor paid again.
    sides = Play(std::string("wait 8 \n") + BuyGems + "wait 5");
    EXPECT_EQ(sides.Device, 180);
    EXPECT_EQ(sides.Backend, (List<int>{180, 0}));
    sides = Play("wait 15");
    EXPECT_EQ(sides.Device, 180);
    EXPECT_EQ(sides.Backend, (List<int>{180, 0}));
}

// A login that the backend refuses at start after start, for more than a day, is given up for
// good: then, and only then, what it held as far as the device knows goes to the new account,
// once.
TEST_F(GemsAcrossRestarts, ALoginGivenUpForGoodLeavesItsGemsToTheNewAccountOnce) {
    Sides sides = Play(std::string("skip-tutorial \n wait 8 \n") + BuyGems + "wait 5");
    EXPECT_EQ(sides.Device, 60);
    EXPECT_EQ(sides.Backend, List<int>{60});
    Backend->Change([&](StandIn::Store& store) { store.FindUser(1)->PasswordHash = "gone"; });
    sides = Play("wait 80", true);
    EXPECT_EQ(sides.Device, 0);
    EXPECT_EQ(sides.Backend, (List<int>{60, 0}));
    for (int start = 0; start < 2; ++start) {
        sides = Play("wait 15", true);
        EXPECT_EQ(sides.Device, 0);
        EXPECT_EQ(sides.Backend, (List<int>{60, 0}));
    }
    // A day later, the third later start that finds it refused gives it up.
    _seconds += 24 * 60 * 60;
    sides = Play("wait 15", true);
    EXPECT_EQ(sides.Device, 60);
    EXPECT_EQ(sides.Backend, (List<int>{60, 60}));
    sides = Play("wait 15");
    EXPECT_EQ(sides.Device, 60);
    EXPECT_EQ(sides.Backend, (List<int>{60, 60}));
    EXPECT_EQ(Backend->CountOf("/connect/signup"), 2);
}

// The answer to a purchase is lost after the backend applied it, and at the next start the backend
// refuses the login. The change counts on the account that it was made under, and there once: the
// new account gets neither it nor the gems of the login refused, and once the old login holds
// again, the change goes to it with its id, which the backend has applied already.
TEST_F(GemsAcrossRestarts, AChangeWhoseAnswerWasLostCountsOnlyOnItsOwnAccount) {
    LoseTheAnswerOfASecondPurchase();
    std::string hash;
    std::string lostAnswer;
    Backend->Change([&](StandIn::Store& store) {
        hash = store.FindUser(1)->PasswordHash;
        store.FindUser(1)->PasswordHash = "refused for a while";
        lostAnswer = store.FindUser(1)->CoinsChanges.Last().Id;
    });
    const auto appliedOn = [&](int user) {
        int count = 0;
        Backend->Change([&](StandIn::Store& store) {
            count = store.FindUser(user)->CoinsChanges.CountIf(
                [&](const StandIn::CoinsChange& change) { return change.Id == lostAnswer; });
        });
        return count;
    };
    Sides sides = Play("wait 80", true);
    EXPECT_EQ(sides.Device, 0);
    EXPECT_EQ(sides.Backend, (List<int>{120, 0}));
    EXPECT_EQ(appliedOn(2), 0);

    Backend->Change([&](StandIn::Store& store) { store.FindUser(1)->PasswordHash = hash; });
    sides = Play("wait 15");
    EXPECT_EQ(sides.Device, 120);
    EXPECT_EQ(sides.Backend, (List<int>{120, 0}));
    EXPECT_EQ(appliedOn(1), 1);
    EXPECT_EQ(appliedOn(2), 0);
}

} // namespace
} // namespace Testing
