// A fresh install's first start, a gem pouch bought and the language switched, killed after each
// change of a file that they make, whichever file it is: the settings and those kept apart, the
// login and its key, the device's id, the saves, the ledger, the store's deliveries. The backend
// stands as it stood at that change, as a kill leaves it. The next start, in reach of the backend,
// does not fail and logs in, and:
//   - where the killed run had written the password, logs in with that login and signs up no
//     other account;
//   - keeps the inn that the killed run had saved;
//   - shows what the account holds, and the pouch's gems at most once.
// CI kills before the first change, after the last, after each change of the host's own files
// (the settings, those kept apart, the login and its key, the device's id, the store's deliveries),
// and between each write of the save or the installation's data and its copy, there also with that
// file then damaged;
// HARTHOLD_EVERY_WRITE=1 kills after each of them all.
#include "core/storage/utils.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "shop/model/iap_events.h"
#include "state/progress/progress_storage_service.h"
#include "support/backend_game_test.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/localization/lang.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace Testing {
namespace {

constexpr int GemsInAPouch = 60;

// What a kill leaves of the backend: its accounts and the logins' tokens.
using Books = std::pair<StandIn::Accounts, StandIn::Tokens>;

class KilledWritesTest : public BackendGameTest {
protected:
    Books BooksNow() {
        Books now;
        Backend->Change([&](StandIn::Store& store) { now = {store.AccountBook, store.TokenBook}; });
        return now;
    }
    void PutBack(const Books& books) {
        Backend->Change([&](StandIn::Store& store) {
            store.AccountBook = books.first;
            store.TokenBook = books.second;
            store.SaveAccounts();
            store.SaveTokens();
        });
    }
};

bool IsOfTheHost(const NotingDisk::Step& step) { return Contains(step.Path, "/.harthold/"); }

// Whether the first `count` steps leave a file at a path that ends so.
bool IsWritten(const std::vector<NotingDisk::Step>& steps, size_t count, const std::string& end) {
    for (size_t at = 0; at < count; ++at)
        if (steps[at].Path.ends_with(end) && (steps[at].Bytes || steps[at].From)) return true;
    return false;
}

TEST_F(KilledWritesTest, TheStartAfterAKillAtAnyWriteKeepsTheLoginTheInnAndTheGems) {
    Settings.StoreTestMode = true;
    const FolderAtStep empty(DataPath(""));
    const auto noting = std::make_shared<NotingDiskAnd<Books>>([this] { return BooksNow(); });
    FileSystem = noting;
    Quit();
    StartGame();
    WaitForLogin();
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
    RunFor(3);
    Lang::SwitchLanguage(LanguageCode::DE);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(3);
    Utils::FinishPendingWrites();
    const std::string login = Outside<IPreferences>().GetString("LoginKey");
    const std::optional<std::string> inn = GameState::Progress().UserID;
    ASSERT_TRUE(Settled());
    ASSERT_EQ(BackendGems(), GemsInAPouch);
    const std::vector<NotingDisk::Step> steps = noting->Steps();
    FileSystem = nullptr;

    const bool isEveryWrite = std::getenv("HARTHOLD_EVERY_WRITE") != nullptr;
    // The files kept twice, the save and the installation's data, named before the kills:
    // nothing of the game stands between them.
    const std::pair<std::string, std::string> keptTwice[] = {
        {"progress.bin", DataPath("progress.bin")},
        {"installation_data.bin", DataPath("installation_data.bin")}};
    int killed = 0, ofTheHost = 0, betweenTheCopies = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        const bool isOfTheHost = count > 0 && IsOfTheHost(steps[count - 1]);
        // The file whose copy still holds an earlier write.
        std::optional<std::string> between;
        for (const auto& [name, path] : keptTwice)
            if (IsBetweenAFileAndItsCopy(steps, count, name) &&
                IsWritten(steps, count - 1, "/" + name + ".copy"))
                between = path;
        const bool isBetweenTheCopies = between.has_value();
        if (!isEveryWrite && !isOfTheHost && !isBetweenTheCopies && count != 0 &&
            count != steps.size())
            continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files, the last of {2}", count,
                            steps.size(), count > 0 ? steps[count - 1].Path : "none"));
        const Books then = noting->After(count);
        const int accounts = then.first.Users.Count();
        Quit([&] {
            empty.PutBack(steps, count);
            PutBack(then);
        });
        Logged.TakeErrors("");
        StartGame();
        WaitForLogin();
        ++killed;
        ofTheHost += isOfTheHost;
        if (IsWritten(steps, count, "/.harthold/secrets.bin")) {
            EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), login)
                << "the login written with its password was not the one logged in with";
            EXPECT_EQ(Backend.AccountCount(), accounts) << "another account was signed up";
        }
        if (IsWritten(steps, count, "/progress.bin"))
            EXPECT_EQ(GameState::Progress().UserID, inn) << "the inn saved was lost";
        EXPECT_TRUE(SettledWith([this] { return GemsInUse(); }))
            << "the device holds " << GameState::Held(CurrencyType::Hard) << ", the account "
            << GemsInUse();
        EXPECT_LE(GemsInUse(), GemsInAPouch) << "the pouch's gems were given twice";
        Logged.TakeErrors("");
        if (HasFailure()) break;
        // Killed between the file and a copy of an earlier write, and then the file damaged: the
        // copy keeps the inn and the record of purchases, and the pouch's gems come once.
        if (!isBetweenTheCopies) continue;
        SCOPED_TRACE("and then that file damaged");
        Quit([&] {
            empty.PutBack(steps, count);
            PutBack(then);
            Host::Disk().Write(*between, FileDamage::FlippedBit(*Host::Disk().Read(*between)));
        });
        StartGame();
        WaitForLogin();
        ++betweenTheCopies;
        EXPECT_EQ(GameState::Progress().UserID, inn) << "the inn saved was lost";
        for (const auto& [name, path] : keptTwice)
            EXPECT_FALSE(Utils::KeptUnreadable(path)) << name << " was lost with its copy";
        EXPECT_LE(GameState::Installation().IapPurchaseData.GetOr("gems_pouch", 0), 1)
            << "the pouch was counted twice";
        EXPECT_TRUE(SettledWith([this] { return GemsInUse(); }))
            << "the device holds " << GameState::Held(CurrencyType::Hard) << ", the account "
            << GemsInUse();
        EXPECT_LE(GemsInUse(), GemsInAPouch) << "the pouch's gems were given twice";
        Logged.TakeErrors("");
        if (HasFailure()) break;
    }
    std::cout << Format(
        "killed after {0} of {1} changes of files, {2} of them of the host's; {3} "
        "between the save or the installation's data and its copy, then that file damaged\n",
        killed, steps.size(), ofTheHost, betweenTheCopies);
}

} // namespace
} // namespace Testing
