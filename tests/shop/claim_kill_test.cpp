// Free gems claimed once a day or won on the wheel, against a kill after any change of a file that
// the claim makes. The gems reach the ledger's file before the progress that holds the claim, so a
// kill between the two leaves the claim open at the next start: claimed again there, its gems must
// reach the account once, and the device must show what the account holds.
#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/platform/preferences.h"
#include "features/model/feature_save_records.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "online/settings/user_credentials.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/claim_change_ids.h"
#include "support/backend_game_test.h"
#include "support/file_steps.h"
#include "support/game_state.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace Testing {
namespace {

class ClaimKillTest : public BackendGameTest {
protected:
    void Start() {
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        ASSERT_TRUE(Settled());
        // Every slot of the wheel pays gems, each slot its own number of them.
        auto& slots = EconomyUtils::GetEconomy<SpinWheelEconomy>()->Rewards;
        for (int i = 0; i < slots.Count(); ++i) {
            slots[i] = Make<RewardArray>();
            slots[i]->HardCurrency = Make<HardCurrencyRewardEntity>(3 + 4 * i);
        }
        Get::ViewVars().GlobalLocationStars.SetValue(
            EconomyUtils::GetEconomy<SpinWheelEconomy>()->MinRequiredStars);
    }

    // The free spin, when the wheel offers it, played to its prize.
    void SpinTheWheel() {
        if (!Get::Service<SpinWheelProgressService>()->IsFreeSpinAvailable()) return;
        const int spins = GameState::Progress().SpinWheelModel->Spins.Count();
        // Past the notice that the saves fail, where they do.
        Play("wait 0.5 \n tap SpinWheelButton \n until-window SpinWheelWindow \n tap Spin");
        // Four to six turns of a second each after the first, and four seconds of the prize:
        // a spin of six turns is recorded a little over nine seconds after the tap.
        ASSERT_TRUE(RunUntil(
            [&] { return GameState::Progress().SpinWheelModel->Spins.Count() > spins; }, 12));
    }

    StandIn::Account Account() {
        StandIn::Account account;
        Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
        return account;
    }

    struct Claim {
        const char* Kind;
        std::function<void()> Take;
    };

    // The claim taken once from a settled, written start, with the changes of files it made.
    struct Taken {
        int Gems = 0;
        int Earned = 0;
        StandIn::Account Before;
        StandIn::Account After;
        std::optional<FolderAtStep> Folder;
        std::vector<NotingDisk::Step> Steps;
    };
    void TakeOnce(const Claim& claim, Taken& taken) {
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        ASSERT_TRUE(Settled());
        taken.Gems = BackendGems();
        taken.Before = Account();
        taken.Folder.emplace(DataPath(""));
        taken.Steps = DiskStepsOf(claim.Take);
        ASSERT_TRUE(Settled());
        taken.Earned = BackendGems() - taken.Gems;
        ASSERT_GT(taken.Earned, 0) << "the claim gave no gems";
        taken.After = Account();
    }
    // Claimed again: its gems once, on the account and on screen.
    void ExpectPaidOnce(const Taken& taken) {
        EXPECT_TRUE(Settled());
        EXPECT_EQ(BackendGems(), taken.Gems + taken.Earned);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), taken.Gems + taken.Earned);
    }
    const Claim Claims[3] = {
        {"daily gems", [] { ViewEventBus::Publish(EventRequestShopFreeOffer{}); }},
        {"stamp card", [] { ViewEventBus::Publish(EventClaimStampCard{}); }},
        {"wheel", [this] { SpinTheWheel(); }},
    };
};

} // namespace

TEST_F(ClaimKillTest, FreeGemsReachTheAccountOnceWhereverAKillEndsTheirClaim) {
    Start();
    for (const Claim& claim : Claims) {
        SCOPED_TRACE(claim.Kind);
        Taken taken;
        ASSERT_NO_FATAL_FAILURE(TakeOnce(claim, taken));
        const std::vector<NotingDisk::Step>& steps = taken.Steps;
        size_t ledger = 0;
        while (ledger < steps.size() && !steps[ledger].Path.ends_with(".dat")) ++ledger;
        ASSERT_LT(ledger, steps.size()) << "the ledger never wrote the claim's gems";

        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
            Quit([&] { taken.Folder->PutBack(steps, count); });
            // Before the ledger wrote the gems, the backend cannot have heard of them.
            Backend->Change([&](StandIn::Store& store) {
                *store.FindUser(1) = count <= ledger ? taken.Before : taken.After;
            });
            Logged.TakeErrors("Couldn't connect to server");
            Start();
            // Whatever the start offers, the player claims.
            claim.Take();
            RunFor(2);
            ExpectPaidOnce(taken);
        }
        std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                            "first, and claimed again at the next start\n",
                            claim.Kind, steps.size());
    }
}

// The disk fills up at each write of a claim in turn, and the game ends on the full disk; it starts
// again with room, and the player claims whatever the game still offers: the gems reach the account
// once, and the device shows what the account holds. The wheel is left out: it is played by taps,
// which the notices of the failing saves cover.
TEST_F(ClaimKillTest, FreeGemsReachTheAccountOnceWhereverTheDiskFillsUp) {
    Start();
    for (const Claim& claim : {Claims[0], Claims[1]}) {
        SCOPED_TRACE(claim.Kind);
        Taken taken;
        ASSERT_NO_FATAL_FAILURE(TakeOnce(claim, taken));
        const auto writes = static_cast<size_t>(std::ranges::count_if(
            taken.Steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));
        for (size_t room = 0; room < writes; ++room) {
            SCOPED_TRACE(Format("the disk full after {0} of the claim's {1} writes", room, writes));
            Quit([&] { taken.Folder->PutBack(taken.Steps, 0); });
            Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = taken.Before; });
            Start();
            Process::Current().Provide<IFileSystem>(std::make_shared<FillingDisk>(room, ""));
            claim.Take();
            RunFor(2);
            Utils::FinishPendingWrites();
            Quit();
            Logged.TakeErrors("No space left on device");
            Start();
            claim.Take();
            RunFor(2);
            ExpectPaidOnce(taken);
        }
    }
}

// Two installs of one player claim their own free gems: one that took the other's cloud copy, and
// with it the other's installation data, still claims under ids of its own, or the backend would
// take its claim for the other's and the gems it showed would be lost at the next read.
TEST_F(ClaimKillTest, AClaimsIdsAreThisInstallsAlsoUnderAnotherInstallsCopy) {
    Start();
    const std::string here = ClaimKey("daily-gems", "day");
    auto& installation = *Get::Service<Data::InstallationDataStorageService>();
    auto copy = Make<InstallationDataModel>(*installation.Model());
    copy->InstallationId = "the-other-install";
    installation.SetModel(copy);
    EXPECT_EQ(ClaimKey("daily-gems", "day"), here);

    // Another install's own mark, in its settings and its protected storage.
    Outside<IPreferences>().SetString(BackendApi::UserCredentials::InstallMarkKey, "other-mark");
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::InstallMarkKey, "other-mark");
    EXPECT_NE(ClaimKey("daily-gems", "day"), here);
    EXPECT_NE(ClaimKey("daily-gems", "day"), ClaimKey("daily-gems", "next-day"));
}

} // namespace Testing
