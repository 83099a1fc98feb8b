// Files put back from an older moment, as a backup restored on the phone leaves them, against the
// backend stand-in as it stands now. A seeded sequence of play on one install (gems bought in the
// store, spent, earned by the day's free gems, the board's energy bought for gems, restarts, the
// backend out of reach for a while, the password lost so that the install signs up anew and moves
// its gems) copies the data folder between two of its steps; at its end, a seeded subset of the
// files that hold gems, purchases, charges or the ledger is put back from that copy, each file with
// its second copy, and the game starts and settles. What must hold then:
//   - across the accounts that the install still reaches (the one in use, one kept aside as
//     refused), the gems held are the gems bought and earned less the gems spent: each account
//     given up moved what it held once;
//   - the store's purchases are delivered, each once, and the day's gems paid once;
//   - the device shows what the account in use holds;
//   - where neither the ledger nor its login was put back, a start out of reach of the backend
//     comes first: it shows what the account in use held, and a spend made there is charged once.
// The same sequences play on an install on a platform account too, which the backend links to its
// first login, with some of the restarts a sign-out and a sign-in: a login signed up later is
// handed that player, and the player keeps the device's inn or the linked player's.
// A sequence that breaks prints itself with its seed. HARTHOLD_PUT_BACK_SEEDS=FIRST[:COUNT] plays
// other sequences than the short set that CI plays.
#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "host/storage/data_folder.h"
#include "merge/model/merge_economy.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/user_credentials.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "support/backend_game_test.h"
#include "support/game_state.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

namespace Testing {
// Named: the test files of a folder build as one.
namespace PutBackSequence {

namespace fs = std::filesystem;

constexpr const char* PlatformAccount = "keeper@example";

// `SignOut` signs out of the platform account, and the next start signs in again: drawn only for
// an install on a platform account, in place of some of its restarts.
enum class Act { Buy, Spend, ClaimDaily, BuyEnergy, Restart, OutOfReach, LosePassword, SignOut };

const char* NameOf(Act act) {
    switch (act) {
    case Act::Buy: return "buy 60 gems";
    case Act::Spend: return "spend 5 gems";
    case Act::ClaimDaily: return "claim the day's gems";
    case Act::BuyEnergy: return "buy the board's energy";
    case Act::Restart: return "start again";
    case Act::OutOfReach:
        return "start again out of reach of the backend, buy 60 gems, then again in reach";
    case Act::LosePassword: return "start again with the password lost";
    case Act::SignOut: return "sign out of the platform account, and start again signed in";
    }
    return "";
}

// The files put back together: a file with its second copy, the settings with the files kept
// apart beside them. Paths within the data folder; a name ending in "/" stands for a folder.
struct Holding {
    const char* Name;
    List<std::string> Paths;
    // Whether they hold what the gems ledger knows, or the login it knows it for.
    bool IsOfTheLedger = false;
};

const List<Holding>& Holdings() {
    static const List<Holding> holdings = [] {
        // The host's own folder.
        const std::string host = ".harthold/";
        return List<Holding>{
            {"the progress", {"progress.bin", "progress.bin.copy"}},
            {"the statistics", {"generalStatistic.bin"}},
            {"the purchase records", {"installation_data.bin", "installation_data.bin.copy"}},
            {"the board", {"mergeEvent.json", "mergeHeldRewards.json"}},
            {"the gems ledger", {"coins_transactions.dat", "coins_transactions.dat.copy"}, true},
            {"the protected storage",
             {host + Host::DataFolder::SecretsName, host + Host::DataFolder::SecretsName + ".copy",
              host + Host::DataFolder::SecretsKeyName,
              host + Host::DataFolder::SecretsKeyName + ".copy"},
             true},
            {"the settings", {host + Host::DataFolder::PreferencesName}, true},
            {"the settings kept apart",
             {host + Host::DataFolder::ApartName + "/",
              host + Host::DataFolder::ApartCopyName + "/"},
             true},
        };
    }();
    return holdings;
}

struct Sequence {
    std::uint32_t Seed = 0;
    List<Act> Steps;
    // The folder is copied before the step of this index, or within it, after its purchase, for a
    // step out of reach.
    int CopiedAt = 0;
    // The holdings put back, by their index in `Holdings`.
    List<int> PutBack;
    // On a platform account: whether the player keeps the linked player's inn when a link hands
    // one over, rather than the device's.
    std::optional<bool> KeepsCloud;

    std::string ToText() const {
        std::string text = Format("seed {0}:\n", Seed);
        for (int i = 0; i < Steps.Count(); ++i) {
            const bool isCopied = i == CopiedAt;
            if (isCopied && Steps[i] != Act::OutOfReach) text += "  (the data folder is copied)\n";
            text += Format("  {0}. {1}\n", i + 1, NameOf(Steps[i]));
            if (isCopied && Steps[i] == Act::OutOfReach)
                text += "  (the data folder is copied after the purchase out of reach)\n";
        }
        if (KeepsCloud)
            text += *KeepsCloud ? "  (on a platform account, keeping the linked player's inn)\n"
                                : "  (on a platform account, keeping the device's inn)\n";
        text += "  put back:";
        for (const int holding : PutBack) text += Format(" {0};", Holdings()[holding].Name);
        return text + "\n";
    }
};

Sequence Draw(std::uint32_t seed, bool isLinked = false) {
    std::mt19937 random(seed);
    const auto below = [&](int count) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    Sequence sequence{.Seed = seed};
    const Act acts[] = {Act::Buy,     Act::Buy,        Act::Spend,
                        Act::Spend,   Act::ClaimDaily, Act::BuyEnergy,
                        Act::Restart, Act::OutOfReach, Act::LosePassword};
    const int count = 7 + below(4);
    for (int i = 0; i < count; ++i) sequence.Steps.Add(acts[below(std::size(acts))]);
    sequence.CopiedAt = 1 + below(count - 1);
    while (sequence.PutBack.IsEmpty())
        for (int holding = 0; holding < Holdings().Count(); ++holding)
            if (below(3) == 0) sequence.PutBack.Add(holding);
    // Drawn after the rest, so that a seed plays the same steps on a platform account or not.
    if (isLinked) {
        sequence.KeepsCloud = below(2) == 0;
        for (Act& act : sequence.Steps)
            if (act == Act::Restart && below(2) == 0) act = Act::SignOut;
    }
    return sequence;
}

// The files of the holdings as they are now; an absent one is put back absent.
class FolderCopy {
public:
    explicit FolderCopy(const std::string& folder) : _folder(folder) {
        for (const Holding& holding : Holdings())
            for (const std::string& path : holding.Paths) Keep(path);
    }
    void PutBack(const Holding& holding) const {
        for (const std::string& path : holding.Paths) {
            const fs::path whole = fs::path(_folder) / path;
            if (path.ends_with("/")) {
                fs::remove_all(whole);
                fs::create_directories(whole);
                for (const auto& [kept, bytes] : _files)
                    if (kept.starts_with(path)) Write(kept, bytes);
                continue;
            }
            fs::remove(whole);
            if (const auto* bytes = _files.Find(path)) Write(path, *bytes);
        }
    }

private:
    void Keep(const std::string& path) {
        const fs::path whole = fs::path(_folder) / path;
        if (path.ends_with("/")) {
            if (!fs::is_directory(whole)) return;
            for (const auto& entry : fs::directory_iterator(whole))
                if (entry.is_regular_file()) Keep(path + entry.path().filename().string());
            return;
        }
        if (const auto bytes = Files::Read(whole.string())) _files.Set(path, *bytes);
    }
    void Write(const std::string& path, const std::string& bytes) const {
        fs::create_directories((fs::path(_folder) / path).parent_path());
        Files::Write((fs::path(_folder) / path).string(), bytes);
    }

    std::string _folder;
    Map<std::string, std::string> _files;
};

class PutBackSequenceTest : public BackendGameTest {
protected:
    void SetUp() override { Settings.StoreTestMode = true; }

    // The gems of the accounts that the install can still reach: its own, the one whose gems it
    // shows (a player that the platform account's link hands over), and one kept aside as
    // refused. An account whose login it gave up (or whose password it lost, with the settings
    // that remembered the give-up put back) is reached by nobody.
    int GemsReached() {
        using BackendApi::UserCredentials;
        const List<std::string> accounts{
            Outside<IPreferences>().GetString("LoginKey", ""), Acting(),
            Outside<IProtectedStorage>().Read(UserCredentials::RefusedLoginKey).value_or("")};
        int gems = 0;
        Backend->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users)
                if (accounts.Any([&](const std::string& account) { return IsOf(user, account); }))
                    gems += user.HardCoins;
        });
        return gems;
    }
    // The account whose gems the device shows.
    static std::string Acting() {
        return Get::Service<ApiCoinsTransactionsService>()->ActingAccount();
    }
    static bool IsOf(const StandIn::Account& user, const std::string& account) {
        if (account == ApiCoinsTransactionsService::LinkedAccountKey(
                           BackendApi::ProviderAccountType::Google, PlatformAccount))
            return user.Providers.Any([](const StandIn::ProviderLink& link) {
                return link.ProviderId == PlatformAccount;
            });
        return !IsBlank(account) && user.Login == account;
    }
    int GemsActing() {
        int gems = -1;
        Backend->Change([&](StandIn::Store& store) {
            const std::string acting = Acting();
            for (const StandIn::Account& user : store.AccountBook.Users)
                if (IsOf(user, acting)) gems = user.HardCoins;
        });
        return gems;
    }
    // Logged in, nothing left to send, and the device showing what the account in use holds.
    bool SettledInUse() {
        return SettledWith([this] { return GemsActing(); });
    }
    // On a platform account, the process signs in to it: the platform's stand-in goes with each
    // process.
    void StartSignedIn() {
        if (_keepsCloud) {
            auto& platform = Outside<GameServicesStandIn>();
            platform.Available = true;
            platform.Account = PlatformAccount;
        }
        StartGame();
    }
    void Start() {
        StartSignedIn();
        WaitForLogin();
        // A link that hands another player over asks which inn to keep; a linked player's empty
        // cloud copy begins a new inn, whose tutorial is passed.
        if (_keepsCloud)
            Play(Format("wait 2 \n if-window ChooseSaveWindow tap ChooseSaveWindow/{0} \n wait 1 "
                        "\n if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes \n wait 1 \n "
                        "if-window InfoWindow tap InfoWindow/Ok \n wait 1 \n skip-tutorial",
                        *_keepsCloud ? "UseCloud" : "UseLocal"));
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        ASSERT_TRUE(SettledInUse()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                                    << " gems, the account in use " << GemsActing();
    }
    void BindTheBoard() {
        Get::Service<MergeService>()->InitMergeService(
            EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    }
    void Save() {
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
    }

    // Takes one step, and counts what it bought, earned and spent. `copy` copies the folder, which
    // a step out of reach does with the purchase it made there not yet sent.
    void Take(Act act, const std::function<void()>& copy = {}) {
        if (copy && act != Act::OutOfReach) copy();
        switch (act) {
        case Act::Buy:
            ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
            _bought += 60;
            break;
        case Act::Spend:
            if (GameState::Held(CurrencyType::Hard) < 5) return;
            ASSERT_TRUE(Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5,
                                                                         "Test", {}));
            _spent += 5;
            break;
        case Act::ClaimDaily: {
            const float before = GameState::Held(CurrencyType::Hard);
            ViewEventBus::Publish(EventRequestShopFreeOffer{});
            RunFor(2);
            // The first claim of the day pays; the day's gems are taken once.
            const int paid = static_cast<int>(GameState::Held(CurrencyType::Hard) - before);
            if (_daily == 0) _daily = paid;
            break;
        }
        case Act::BuyEnergy: {
            BindTheBoard();
            const float before = GameState::Held(CurrencyType::Hard);
            Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
            // Not asked with the energy full or the gems short: the shop offers gems instead.
            Play("wait-for-window ConfirmWindow 3 \n if-window ConfirmWindow tap ConfirmWindow/Yes "
                 "\n wait 1 \n if-window ShopWindow back \n wait 1");
            _spent += static_cast<int>(before - GameState::Held(CurrencyType::Hard));
            break;
        }
        case Act::Restart:
            Save();
            Quit();
            Start();
            return;
        case Act::OutOfReach:
            Save();
            Quit();
            Backend.Stop();
            StartGame();
            RunFor(5);
            ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
            _bought += 60;
            RunFor(2);
            Save();
            if (copy) copy();
            Quit();
            Backend.Resume();
            Logged.TakeErrors("Couldn't connect to server");
            Start();
            return;
        case Act::LosePassword:
            Save();
            Quit();
            Outside<IProtectedStorage>().Delete("PasswordKey");
            Start();
            return;
        case Act::SignOut:
            Outside<GameServicesStandIn>().SignOut();
            Play("wait 3 \n if-window InfoWindow tap InfoWindow/Ok \n wait 1");
            ASSERT_TRUE(SettledInUse())
                << "signed out, the device holds " << GameState::Held(CurrencyType::Hard)
                << " gems, the account in use " << GemsActing();
            Save();
            Quit();
            Start();
            return;
        }
        RunFor(1);
        ASSERT_TRUE(SettledInUse()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                                    << " gems, the account in use " << GemsActing();
    }

    void PlayAndCheck(const Sequence& sequence) {
        SCOPED_TRACE(sequence.ToText());
        _keepsCloud = sequence.KeepsCloud;
        Start();
        std::optional<FolderCopy> copy;
        const auto copyNow = [&] {
            Save();
            copy.emplace(DataPath(""));
        };
        for (int i = 0; i < sequence.Steps.Count(); ++i) {
            Take(sequence.Steps[i], i == sequence.CopiedAt ? copyNow : std::function<void()>{});
            if (HasFatalFailure()) return;
        }
        Save();
        const int held = GemsActing();
        Quit();
        for (const int holding : sequence.PutBack) copy->PutBack(Holdings()[holding]);
        // The ledger and its login as they were, a start out of reach of the backend shows what the
        // account held, whatever the older files beside them say, and a spend of them there is
        // charged once: the install's own account, or the linked player on a platform account.
        if (!sequence.PutBack.Any([](int holding) { return Holdings()[holding].IsOfTheLedger; })) {
            Backend.Stop();
            StartSignedIn();
            RunFor(3);
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), held) << "out of reach of the backend";
            // Spent there, they are charged once the backend is reached.
            if (held >= 5 &&
                Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5, "Test", {}))
                _spent += 5;
            Save();
            Quit();
            Backend.Resume();
            Logged.TakeErrors("Couldn't connect to server");
        }
        Start();
        if (HasFatalFailure()) return;
        // The day's gems, which the folder put back may offer again.
        Take(Act::ClaimDaily);
        EXPECT_TRUE(SettledInUse());
        EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
        const int owed = _bought + _daily - _spent;
        EXPECT_EQ(GemsReached(), owed)
            << "bought " << _bought << ", earned " << _daily << ", spent " << _spent;
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), GemsActing());
        if (HasFailure()) std::cout << "BROKE " << sequence.ToText();
        Logged.TakeErrors("");
    }

    // Set where the install plays on a platform account, which the backend links to its first
    // login: see `Sequence::KeepsCloud`.
    std::optional<bool> _keepsCloud;
    int _bought = 0;
    int _daily = 0;
    int _spent = 0;
};

// The short set, and beside it `brokeOnce`, or the seeds that HARTHOLD_PUT_BACK_SEEDS chooses.
List<std::uint32_t> Seeds(std::uint32_t brokeOnce) {
    List<std::uint32_t> seeds = SeedsToPlay("HARTHOLD_PUT_BACK_SEEDS", 6);
    if (!std::getenv("HARTHOLD_PUT_BACK_SEEDS")) seeds.Add(brokeOnce);
    return seeds;
}

class PutBackSeedTest : public PutBackSequenceTest,
                        public testing::WithParamInterface<std::uint32_t> {};

TEST_P(PutBackSeedTest, FilesPutBackFromAnOlderMomentLoseAndGiveNoGem) {
    PlayAndCheck(Draw(GetParam()));
}

// Seed 263 once paid a claim made again on the account its gems moved to.
INSTANTIATE_TEST_SUITE_P(Seeded, PutBackSeedTest, testing::ValuesIn(Seeds(263).Std()),
                         [](const auto& info) { return Format("Seed{0}", info.param); });

// The same sequences on an install that plays on a platform account: the backend links it to the
// install's first login, and a login signed up later (the password lost) is handed that player.
class LinkedPutBackSeedTest : public PutBackSeedTest {};

TEST_P(LinkedPutBackSeedTest, FilesPutBackFromAnOlderMomentLoseAndGiveNoGem) {
    PlayAndCheck(Draw(GetParam(), /*isLinked=*/true));
}

// Seed 15 once moved the gems of a login given up again: its gems, left with the link, went along
// with a leave of the linked player, and the gems file put back was from before.
INSTANTIATE_TEST_SUITE_P(Linked, LinkedPutBackSeedTest, testing::ValuesIn(Seeds(15).Std()),
                         [](const auto& info) { return Format("Seed{0}", info.param); });

// Written sequences of a history that once broke, beside the same history with other files put
// back, which the mend must leave holding.
struct Written {
    const char* Name;
    Sequence Played;
};

class WrittenPutBackTest : public PutBackSequenceTest,
                           public testing::WithParamInterface<Written> {};

TEST_P(WrittenPutBackTest, FilesPutBackFromAnOlderMomentLoseAndGiveNoGem) {
    PlayAndCheck(GetParam().Played);
}

// A pouch bought out of reach on a login handed the linked player, sent to that player once in
// reach, whose gems a sign-out then took along to the login. The gems ledger put back from before
// the send kept the purchase as never sent, and the start after the sign-out made it again on the
// login: 60 gems given twice (seed 651). The progress, newer than that file, no longer listed it
// as unanswered. Put back with the ledger, it lists the purchase too, and the device cannot tell
// that history from one where the purchase never reached the linked player, which the login is
// owed: so too 60 gems given twice (seeds 2173 and 4187). The purchase then goes to the login under
// its own id, which the sign-out's take-along showed the login as done with, and is refused there.
const Written PurchaseSentBeforeASignOut[] = {
    {"TheLedgerPutBack",
     {.Steps = {Act::LosePassword, Act::OutOfReach, Act::SignOut},
      .CopiedAt = 1,
      .PutBack = {4},
      .KeepsCloud = true}},
    {"TheStatisticsPutBack",
     {.Steps = {Act::LosePassword, Act::OutOfReach, Act::SignOut},
      .CopiedAt = 1,
      .PutBack = {1},
      .KeepsCloud = true}},
    {"TheProgressPutBackBesideTheLedger",
     {.Steps = {Act::LosePassword, Act::OutOfReach, Act::SignOut},
      .CopiedAt = 1,
      .PutBack = {0, 4},
      .KeepsCloud = true}},
    {"Seed651",
     {.Seed = 651,
      .Steps = {Act::Spend, Act::Restart, Act::LosePassword, Act::LosePassword, Act::OutOfReach,
                Act::Spend, Act::Spend, Act::SignOut},
      .CopiedAt = 4,
      .PutBack = {1, 4},
      .KeepsCloud = true}},
};

INSTANTIATE_TEST_SUITE_P(SentBeforeSignOut, WrittenPutBackTest,
                         testing::ValuesIn(PurchaseSentBeforeASignOut),
                         [](const auto& info) { return std::string(info.param.Name); });

// The day's gems claimed on a login that holds the platform account's link, whose password is
// then lost: the login is given up, the install leaves the linked player, and its gems, the claim's
// among them, go along to the login signed up in its place. The save and the gems file put back
// from before the claim offer it again, under the claim's id, which that login never saw: 10 gems
// paid twice (seed 1020; so too for a claim made on the linked player before a sign-out took its
// gems along, seed 1192). Beside them the same history without the claim, where the claim made on
// the files put back is the day's first and is paid once, and one on the install's own login,
// whose gems move at the give-up, which showed the new login the claim's id already. So too where
// the claim's gems were spent before the leave, which finds the linked player empty and takes
// nothing along: the claim was paid all the same (seeds 15281 and 30751; on a platform account the
// player kept the device's inn, declining the link that hands the first login over).
const Written DaysClaimTakenAlong[] = {
    {"ClaimedBeforeTheGemsWentAlong",
     {.Steps = {Act::ClaimDaily, Act::LosePassword},
      .CopiedAt = 0,
      .PutBack = {0, 4},
      .KeepsCloud = false}},
    {"NeverClaimed",
     {.Steps = {Act::Restart, Act::LosePassword},
      .CopiedAt = 0,
      .PutBack = {0, 4},
      .KeepsCloud = false}},
    {"ClaimedOnTheLinkedPlayerBeforeASignOut",
     {.Steps = {Act::LosePassword, Act::ClaimDaily, Act::SignOut},
      .CopiedAt = 1,
      .PutBack = {0, 4},
      .KeepsCloud = true}},
    {"OnItsOwnLogin",
     {.Steps = {Act::ClaimDaily, Act::LosePassword}, .CopiedAt = 0, .PutBack = {0, 4}}},
    {"ClaimedAndSpentBeforeALinkDeclined",
     {.Steps = {Act::ClaimDaily, Act::Spend, Act::Spend, Act::LosePassword},
      .CopiedAt = 0,
      .PutBack = {0, 4},
      .KeepsCloud = false}},
    {"Seed30751",
     {.Seed = 30751,
      .Steps = {Act::Spend, Act::ClaimDaily, Act::BuyEnergy, Act::ClaimDaily, Act::Spend,
                Act::Restart, Act::LosePassword},
      .CopiedAt = 1,
      .PutBack = {0, 1, 4, 5},
      .KeepsCloud = false}},
    {"Seed1020",
     {.Seed = 1020,
      .Steps = {Act::BuyEnergy, Act::Buy, Act::BuyEnergy, Act::Restart, Act::ClaimDaily, Act::Spend,
                Act::LosePassword, Act::Buy, Act::OutOfReach, Act::Buy},
      .CopiedAt = 3,
      .PutBack = {0, 4},
      .KeepsCloud = false}},
    {"ClaimedAndSpentBeforeAnEmptyLeave",
     {.Steps = {Act::ClaimDaily, Act::BuyEnergy, Act::LosePassword},
      .CopiedAt = 0,
      .PutBack = {0, 4},
      .KeepsCloud = false}},
    {"Seed15281",
     {.Seed = 15281,
      .Steps = {Act::BuyEnergy, Act::Spend, Act::Spend, Act::ClaimDaily, Act::BuyEnergy,
                Act::LosePassword, Act::BuyEnergy, Act::Spend, Act::Spend, Act::ClaimDaily},
      .CopiedAt = 3,
      .PutBack = {0, 1, 4},
      .KeepsCloud = false}},
};

INSTANTIATE_TEST_SUITE_P(DaysClaimTakenAlong, WrittenPutBackTest,
                         testing::ValuesIn(DaysClaimTakenAlong),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace PutBackSequence
} // namespace Testing
