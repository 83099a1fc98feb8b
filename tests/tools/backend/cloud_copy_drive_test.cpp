// The real harthold-drive against the backend stand-in, with a small proxy of this machine in front
// of it that passes every request on, or answers chosen ones itself as a faulty backend would. Each
// run is a start of the game on a data folder that outlives it.
#include "engine/data/json.h"
#include "host/headless/virtual_clock.h"
#include "host/network/http_transfer.h"
#include "support/backend_game_test.h"
#include "support/loopback_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>

extern char** environ;

namespace Testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* UploadPath = "/worker/api/v1/hartholdprogress";

// What one side holds of the player: the gems, the coins of the first inn, whose save it is and
// whether its tutorial is done.
struct Holding {
    double Gems = 0;
    double Coins = 0;
    std::string UserId;
    bool HasTutorial = false;
};

std::ostream& operator<<(std::ostream& out, const Holding& holding) {
    return out << holding.Gems << " gems, " << holding.Coins << " coins";
}

Holding HoldingOf(const Json& save) {
    const Json* coins = save.At("Locations").Find("Location0");
    const Json* modules = save.Find("CompletedTutorModules");
    return {save.At("HardCurrency").AsNumber(), coins ? coins->At("SoftCurrency").AsNumber() : 0,
            save.At("UserID").IsString() ? save.At("UserID").AsString() : "",
            modules && modules->IsArray() && !modules->Items().IsEmpty()};
}

class CloudCopyDriveTest : public BackendGameTest {
protected:
    CloudCopyDriveTest() {
        Json map =
            Json::Parse(Replace(Settings.BackendProductionApiMap, Backend->Url(), _proxy.Url()));
        // The balancer would hand out the stand-in's own address.
        map.Remove("Balancer");
        std::ofstream(SettingsFile())
            << "{\"BackendProductionApiMap\": " << Json(map.ToString()).ToString()
            << ", \"BackendTokenScope\": " << Json(Settings.BackendTokenScope).ToString()
            << ", \"StoreTestMode\": true}";
    }

    std::string SettingsFile() const {
        return (fs::path(_scratch.Path()) / "settings.json").string();
    }

    // Plays the script on that folder, `days` after the test's start, and gives what the game
    // printed; the last `save` of the script is in `Saved`. With `logsErrors`, a run that ends
    // only for the errors it logged passes: a fetch that finds no copy logs its 404 as one.
    std::string Drive(const std::string& folder, int days, const std::string& script,
                      const std::string& platformAccount = {}, bool logsErrors = false) {
        const fs::path scratch(_scratch.Path());
        const std::string scriptFile = (scratch / "script.txt").string();
        std::ofstream(scriptFile) << script;
        const std::string out = (scratch / "out.txt").string();
        const std::string err = (scratch / "err.txt").string();
        const std::string drive =
            (fs::read_symlink("/proc/self/exe").parent_path() / "harthold-drive").string();
        const DateTime now = DeviceClock()->UtcNow() + TimeSpan::FromDays(days);
        std::vector<std::string> args{drive,
                                      "--data-dir",
                                      (scratch / folder).string(),
                                      "--config",
                                      SettingsFile(),
                                      "--now",
                                      Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z",
                                             now.Year(), now.Month(), now.Day(), now.Hour(),
                                             now.Minute(), now.Second())};
        if (!platformAccount.empty()) {
            args.push_back("--platform-account");
            args.push_back(platformAccount);
        }
        args.push_back(scriptFile);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, drive.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw StateError("harthold-drive could not be started");
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto read = [](const std::string& path) {
            std::ifstream file(path);
            return std::string{std::istreambuf_iterator<char>(file), {}};
        };
        const std::string printed = read(out);
        const std::string log = read(err);
        const bool isOnlyLoggedErrors =
            logsErrors && log.find(": an error was logged") != std::string::npos;
        if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && !isOnlyLoggedErrors)
            ADD_FAILURE() << "the run failed\n" << log;
        for (const std::string& line : Split(printed, '\n'))
            if (line.starts_with("{")) Saved = HoldingOf(Json::Parse(line));
        return printed;
    }

    // What the stand-in holds of its one player: the balance of the gems, and the cloud copy's.
    std::pair<int, Holding> BackendHolding() {
        int gems = 0;
        std::int64_t userId = 0;
        Backend->Change([&](StandIn::Store& store) {
            gems = store.AccountBook.Users.First().HardCoins;
            userId = store.AccountBook.Users.First().UserId;
        });
        const std::string copy = Backend.CloudSave(userId);
        return {gems, copy.empty() ? Holding{} : HoldingOf(Json::Parse(copy))};
    }

    static std::string ToText(const List<int>& gems) {
        std::string text;
        for (int i = 0; i < gems.Count(); ++i)
            text += Format("{0}user {1}: {2} gems", i ? ", " : "", i + 1, gems[i]);
        return text;
    }
    // The gems of every account of the stand-in, by user id from 1.
    List<int> BackendGems() {
        List<int> gems;
        Backend->Change([&](StandIn::Store& store) {
            for (const StandIn::Account& user : store.AccountBook.Users) gems.Add(user.HardCoins);
        });
        return gems;
    }

    // Made once at the stand-in, as another device of the player would, once the game has chosen
    // to keep its own copy.
    std::function<void()> SpendElsewhere;

    // The next upload is answered by the proxy: the backend forces this copy.
    std::atomic<int> ForcedUploads = 0;
    std::string ForcedAnswer;
    Holding Saved;

private:
    LoopbackServer::Answer Pass(const LoopbackServer::Request& request) {
        if (request.Method == "POST" && request.Path == UploadPath && ForcedUploads > 0) {
            --ForcedUploads;
            return {200, ForcedAnswer};
        }
        HttpRequest forward{.Method = request.Method,
                            .Url = Backend->Url() + request.Path +
                                   (request.Query.empty() ? "" : "?" + request.Query),
                            .Body = request.Body,
                            .Timeout = TimeSpan::FromSeconds(20)};
        for (const auto& [name, value] : request.Headers) {
            const std::string key = ToLower(name);
            if (key != "host" && key != "content-length" && key != "connection")
                forward.Headers.Set(name, value);
        }
        const HttpResponse answer = Host::PerformHttp(forward, {}, [](float, std::int64_t) {});
        // The upload of the copy that a decision kept: the player has chosen by then.
        if (SpendElsewhere && request.Path == UploadPath && request.Method == "POST" &&
            request.Body.find("selected_local;") != std::string::npos)
            std::exchange(SpendElsewhere, {})();
        return {answer.Status == 0 ? 502 : answer.Status, answer.Body};
    }

    TemporaryFolder _scratch;
    LoopbackServer _proxy{[this](const LoopbackServer::Request& request) { return Pass(request); }};
};

// A backend that forces an empty copy on an upload must not wipe the inn: the player is asked,
// keeps it, and finds it again at the next start, with the stand-in's copy and gems unchanged. The
// inn earns while it runs, so its coins may only grow.
TEST_F(CloudCopyDriveTest, AnEmptyForcedCopyLeavesBothSavesAsTheyWere) {
    Drive("device", 0, "wait 10\nskip-tutorial\nwait 120\n");
    // A day later the install takes part in the cloud copy.
    Drive("device", 2, "wait 20\nsave\n");
    const Holding before = Saved;
    const auto [gemsBefore, copyBefore] = BackendHolding();
    ASSERT_TRUE(before.HasTutorial);
    EXPECT_EQ(copyBefore.UserId, before.UserId);

    for (const char* empty : {R"("{}")", "null"}) {
        ForcedAnswer = Format(R"({{"GeneralStatistic": null, "PlayerProgress": {0},
                                   "ForceUpdate": true}})",
                              empty);
        ForcedUploads = 1;
        const Holding start = Saved;
        const std::string printed = Drive(
            "device", 2,
            "until-window ConfirmWindow 60\nexpect-text cannot be read\nback\nwait 5\nsave\n");
        EXPECT_EQ(ForcedUploads, 0) << empty;
        const Holding kept = Saved;
        Drive("device", 2, "wait 20\nsave\n");
        const auto [gemsAfter, copyAfter] = BackendHolding();
        std::cout << "forced " << empty << ": device " << start << " -> " << kept
                  << " -> after a restart " << Saved << "; stand-in copy " << copyBefore << " -> "
                  << copyAfter << ", stand-in gems " << gemsBefore << " -> " << gemsAfter << "\n";
        for (const Holding& device : {kept, Saved}) {
            EXPECT_EQ(device.UserId, before.UserId) << empty << printed;
            EXPECT_TRUE(device.HasTutorial) << empty;
            EXPECT_GE(device.Coins, start.Coins) << empty;
            EXPECT_EQ(device.Gems, before.Gems) << empty;
        }
        EXPECT_EQ(copyAfter.UserId, before.UserId) << empty;
        EXPECT_GE(copyAfter.Coins, start.Coins) << empty;
        EXPECT_EQ(gemsAfter, gemsBefore) << empty;
    }
}

// Two data folders signed in to one platform account share the player as two phones do: the
// second is handed the first one's player and copy, and keeps them across its restarts, also once
// the first one has played on.
TEST_F(CloudCopyDriveTest, TwoFoldersWithOnePlatformAccountShareThePlayer) {
    const std::string account = "keeper@example";
    Drive("first", 0, "wait 10\nskip-tutorial\nwait 120\n", account);
    Drive("first", 2, "wait 20\nsave\n", account);
    const Holding first = Saved;
    ASSERT_FALSE(first.UserId.empty());

    const std::string handedOver =
        Drive("second", 2,
              "until-window ConfirmWindow 60\nexpect-text We found the progress\n"
              "tap ConfirmWindow/Yes\nwait 20\nsave\n",
              account);
    EXPECT_EQ(Saved.UserId, first.UserId) << handedOver;
    EXPECT_GE(Saved.Coins, first.Coins);
    const Holding second = Saved;
    // A restart of the second folder comes back to the same player and to the copy it sent, and
    // so has nothing to announce.
    const std::string restarted = Drive("second", 3, "wait 20\ntree\nsave\n", account);
    EXPECT_EQ(Saved.UserId, first.UserId);
    EXPECT_GE(Saved.Coins, second.Coins);
    EXPECT_EQ(restarted.find("ConfirmWindow"), std::string::npos) << restarted;
    // And the first folder, started again, finds what the second one played.
    Drive("first", 4, "until-window ChooseSaveWindow 60\ntap UseCloud\nwait 20\nsave\n", account);
    EXPECT_EQ(Saved.UserId, first.UserId);
    // The second folder, started after the first one sent that inn on, meets a copy that it did
    // not send. Its inn is the player's, not its own account's: it is not asked which of the two
    // to keep, and stays the player's.
    const std::string later =
        Drive("second", 5,
              "settle 90\ntree\nif-window ConfirmWindow tap ConfirmWindow/Yes\n"
              "settle 40\nsave\n",
              account);
    EXPECT_EQ(later.find("ChooseSaveWindow"), std::string::npos) << later;
    EXPECT_EQ(Saved.UserId, first.UserId);
    const auto [gems, copy] = BackendHolding();
    std::cout << "first folder " << first << "; second after the hand-over " << second
              << "; first again " << Saved << "; stand-in copy " << copy << ", gems " << gems
              << "\n";
}

// A device of a shared player keeps its own inn at "Two saves" while another device spent gems
// since it read the balance: it then shows the backend's count, not the one it had.
TEST_F(CloudCopyDriveTest, AfterTwoSavesTheGemsAreTheBackendsCount) {
    const std::string account = "keeper@example";
    Drive("first", 0,
          "wait 10\nskip-tutorial\nwait 8\ntap Gems/Plus\nwait 2\ntap GemPack/Buy\nwait 20\n",
          account);
    Drive("first", 2, "wait 20\n", account);
    Drive("second", 2, "until-window ConfirmWindow 60\ntap ConfirmWindow/Yes\nwait 20\n", account);
    const List<int> before = BackendGems();
    ASSERT_EQ(before.First(), 60);
    SpendElsewhere = [this] {
        Backend->Change(
            [](StandIn::Store& store) { store.AccountBook.Users.First().HardCoins -= 30; });
    };
    Drive(
        "first", 3,
        "until-window ChooseSaveWindow 60\nwait 2\ntap ChooseSaveWindow/UseLocal\nwait 20\nsave\n",
        account);
    EXPECT_FALSE(SpendElsewhere);
    std::cout << "    before: backend " << ToText(before) << "; the other device spent 30; after "
              << "This device: first folder " << Saved << ", backend " << ToText(BackendGems())
              << "\n";
    EXPECT_EQ(BackendGems().First(), 30);
    EXPECT_EQ(Saved.Gems, 30);
}

// A folder whose own account holds gems and an inn signs in to a platform account that has a
// player of its own: it is asked which to keep, with both figures. The account not kept keeps its
// gems: the folder's own plays again without the platform account, the linked player stays the
// account's for its other folders, and a folder that kept its own is not asked again.
class LinkOverOwnDriveTest : public CloudCopyDriveTest, public testing::WithParamInterface<bool> {};

TEST_P(LinkOverOwnDriveTest, TheFolderIsAskedWhichToKeepAndNoGemMoves) {
    const bool keepsOwn = GetParam();
    const std::string buy = "tap Gems/Plus\nwait 2\ntap GemPack/Buy\nwait 3\n";
    const std::string account = "keeper@example";
    Drive("linked", 0, "wait 10\nskip-tutorial\nwait 8\n" + buy + "wait 20\n", account);
    Drive("linked", 2, "wait 20\nsave\n", account);
    const Holding linked = Saved;
    Drive("own", 0, "wait 10\nskip-tutorial\nwait 8\n" + buy + "wait 5\n");
    for (int run = 0; run < 2; ++run) Drive("own", 0, "wait 8\n" + buy + "wait 5\n");
    // From its second day the folder keeps a cloud copy of its own.
    Drive("own", 1, "wait 20\nsave\n");
    const Holding own = Saved;
    ASSERT_EQ(own.Gems, 180);
    ASSERT_EQ(linked.Gems, 60);
    const List<int> before = BackendGems();
    ASSERT_EQ(before, (List<int>{60, 180}));

    const std::string asked =
        Drive("own", 2,
              std::string("until-window ChooseSaveWindow 60\nexpect-text already has progress of "
                          "its own\ntree\ntap ChooseSaveWindow/") +
                  (keepsOwn ? "UseLocal" : "UseCloud") + "\nwait 20\nsave\n",
              account);
    std::cout << "    before: own folder " << own << ", linked folder " << linked << "; backend "
              << before[0] << " and " << before[1] << " gems\n";
    std::cout << "    " << (keepsOwn ? "kept this device's" : "kept the linked player's")
              << ": own folder " << Saved << "; backend " << BackendGems()[0] << " and "
              << BackendGems()[1] << " gems\n";
    // Both figures are shown.
    const auto shownOn = [&](const std::string& side) {
        for (const std::string& line : Split(asked, '\n'))
            if (line.find("ChooseSaveWindow/Panel/Content/" + side + "/Progress") !=
                std::string::npos)
                return line;
        return std::string();
    };
    EXPECT_THAT(shownOn("Local"), testing::HasSubstr("180\""));
    EXPECT_THAT(shownOn("Cloud"), testing::HasSubstr("60\""));
    EXPECT_EQ(BackendGems(), before);
    EXPECT_EQ(Saved.UserId, keepsOwn ? own.UserId : linked.UserId) << asked;
    EXPECT_EQ(Saved.Gems, keepsOwn ? 180 : 60);

    const std::string again = Drive("own", 3, "wait 20\ntree\nsave\n", account);
    EXPECT_EQ(again.find("ChooseSaveWindow"), std::string::npos) << again;
    EXPECT_EQ(Saved.Gems, keepsOwn ? 180 : 60) << again;
    // Without the platform account, the folder's own account and its gems.
    Drive("own", 4, "wait 20\nsave\n");
    EXPECT_EQ(Saved.Gems, 180);
    EXPECT_EQ(BackendGems(), before);
}

// The linked player may have gems and no cloud copy (its folder played on its first day only):
// the folder is asked all the same, with both figures, rather than taking its inn over to that
// player and showing that player's gems in place of its own.
TEST_F(CloudCopyDriveTest, ALinkedPlayerWithGemsAndNoInnIsAskedAboutToo) {
    const std::string buy = "tap Gems/Plus\nwait 2\ntap GemPack/Buy\nwait 3\n";
    const std::string account = "keeper@example";
    Drive("linked", 0, "wait 10\nskip-tutorial\nwait 8\n" + buy + "wait 20\n", account);
    Drive("own", 0, "wait 10\nskip-tutorial\nwait 8\n" + buy + "wait 5\n");
    for (int run = 0; run < 2; ++run) Drive("own", 0, "wait 8\n" + buy + "wait 5\n");
    Drive("own", 1, "wait 20\nsave\n");
    const Holding own = Saved;
    const List<int> before = BackendGems();
    ASSERT_EQ(before, (List<int>{60, 180}));

    const std::string asked =
        Drive("own", 2,
              "until-window ChooseSaveWindow 60\nexpect-text no inn in the "
              "cloud yet\ntree\ntap ChooseSaveWindow/UseCloud\nwait 20\nsave\n",
              account, /*logsErrors=*/true);
    std::cout << "    before: own folder " << own << "; backend " << ToText(before)
              << "; kept the linked player's: own folder " << Saved << "; backend "
              << ToText(BackendGems()) << "\n";
    EXPECT_NE(asked.find("Cloud/Progress (540, 930) \" 0  0   60\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("Local/Progress"), std::string::npos);
    EXPECT_EQ(Saved.Gems, 60);
    EXPECT_NE(Saved.UserId, own.UserId);
    EXPECT_EQ(BackendGems(), before);
    // Without the platform account, the folder's own account, its gems and its inn.
    Drive("own", 3, "wait 20\nsave\n");
    EXPECT_EQ(Saved.Gems, 180);
    EXPECT_EQ(BackendGems(), before);
}

INSTANTIATE_TEST_SUITE_P(CloudCopyDriveTest, LinkOverOwnDriveTest, testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "KeepsOwn" : "KeepsTheLinkedPlayer";
                         });

// The save could not be read, or is gone, while the login is kept: the game begins a new inn, and
// the player's inn is still the login's cloud copy. The new inn does not take the copy's place: the
// cloud is asked for it, the player is told that it was found, and the inn comes back, also at the
// next start. Sent first, the new inn replaced the copy for good.
struct LostSave {
    const char* Name;
    List<const char*> Files;
    bool IsRemoved = false;
    // The settings put back in their place, as a backup held them.
    const char* Settings = nullptr;
};

// The settings as the very first start writes them, before its first save has landed: they say
// that no save was ever written here.
constexpr const char* FirstStartsSettings =
    R"({"GDPRandAD_Accept":1,"last_lang":"EN","IsInnSaved":0})";

void PrintTo(const LostSave& lost, std::ostream* out) { *out << lost.Name; }

class LostSaveDriveTest : public CloudCopyDriveTest,
                          public testing::WithParamInterface<LostSave> {};

TEST_P(LostSaveDriveTest, TheInnComesBackFromTheCloudCopy) {
    Drive("device", 0, "wait 10\nskip-tutorial\nwait 120\n");
    // A day later the install takes part in the cloud copy.
    Drive("device", 2, "wait 20\nsave\n");
    const Holding before = Saved;
    ASSERT_EQ(BackendHolding().second.UserId, before.UserId);
    for (const char* name : GetParam().Files) {
        const fs::path path = fs::path(SettingsFile()).parent_path() / "device" / name;
        if (GetParam().IsRemoved)
            fs::remove(path);
        else
            std::ofstream(path, std::ios::trunc) << "garbage";
    }
    if (const char* settings = GetParam().Settings)
        std::ofstream(fs::path(SettingsFile()).parent_path() / "device/.harthold/preferences.json",
                      std::ios::trunc)
            << settings;
    // The notices of what could not be read, then the one of the copy found.
    std::string script = "wait 10\n";
    for (int notice = 0; notice < 3; ++notice)
        script += "wait-for-window ConfirmWindow 20\ntree\n"
                  "if-window ConfirmWindow tap ConfirmWindow/Yes\nwait 2\n";
    const std::string told = Drive("device", 3, script + "settle 30\nsave\n", {}, true);
    EXPECT_TRUE(Contains(told, "We found the progress"));
    EXPECT_EQ(Saved.UserId, before.UserId);
    EXPECT_EQ(Saved.Gems, before.Gems);
    EXPECT_GE(Saved.Coins, before.Coins);
    Drive("device", 4, "wait 20\nsave\n");
    EXPECT_EQ(Saved.UserId, before.UserId);
    EXPECT_EQ(BackendHolding().second.UserId, before.UserId);
}

INSTANTIATE_TEST_SUITE_P(
    CloudCopyDriveTest, LostSaveDriveTest,
    // The save with its copy, which alone would keep the inn.
    testing::Values(LostSave{"ProgressGarbled", {"progress.bin", "progress.bin.copy"}},
                    LostSave{"ProgressGone", {"progress.bin", "progress.bin.copy"}, true},
                    // The settings with it, as a seed of the damaged-file
                    // sequence found: the install looked new, and kept off
                    // the cloud.
                    LostSave{"ProgressAndSettingsGarbled",
                             {"progress.bin", "progress.bin.copy", ".harthold/preferences.json"}},
                    // The settings of the very first start put back
                    // beside it: the statistics tell of the copy sent.
                    LostSave{"ProgressGoneBesideTheFirstStartsSettings",
                             {"progress.bin", "progress.bin.copy"},
                             true,
                             FirstStartsSettings},
                    LostSave{"KeyLost",
                             {".harthold/apart/EncryptionKey.value",
                              ".harthold/apart.copy/EncryptionKey.value"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The save is gone while the backend is out of reach: the new inn cannot ask for the copy yet, and
// is played for a while. Before the backend is back, the settings are damaged too. The mark that
// the new inn stands in for a lost one outlives them, and the copy is asked for once the backend
// answers: left with the settings, the new inn went as the player's own, and in time replaced the
// copy of the inn that was lost.
TEST_F(CloudCopyDriveTest, AnInnLostOutOfReachComesBackThoughTheSettingsGoBeforeTheCopyIsAsked) {
    Drive("device", 0, "wait 10\nskip-tutorial\nwait 120\n");
    Drive("device", 2, "wait 20\nsave\n");
    const Holding before = Saved;
    const fs::path folder = fs::path(SettingsFile()).parent_path() / "device";
    fs::remove(folder / "progress.bin");
    fs::remove(folder / "progress.bin.copy");
    const std::string online = [&] {
        std::ifstream file(SettingsFile());
        return std::string{std::istreambuf_iterator<char>(file), {}};
    }();
    // Every host of the backend at a port where nothing listens.
    std::ofstream(SettingsFile(), std::ios::trunc)
        << std::regex_replace(online, std::regex(R"(127\.0\.0\.1:[0-9]+)"), "127.0.0.1:9");
    std::string script = "wait 10\n";
    for (int notice = 0; notice < 3; ++notice)
        script += "wait-for-window ConfirmWindow 10\ntree\n"
                  "if-window ConfirmWindow tap ConfirmWindow/Yes\nwait 2\n";
    Drive("device", 3, script + "skip-tutorial\nwait 60\nsave\n", {}, true);
    ASSERT_NE(Saved.UserId, before.UserId) << "no new inn was begun";
    std::ofstream(SettingsFile(), std::ios::trunc) << online;
    std::ofstream(folder / ".harthold/preferences.json", std::ios::trunc) << "garbage";

    const std::string told = Drive("device", 4, script + "settle 30\nsave\n", {}, true);
    EXPECT_TRUE(Contains(told, "We found the progress"));
    EXPECT_EQ(Saved.UserId, before.UserId);
    EXPECT_GE(Saved.Coins, before.Coins);
    Drive("device", 6, "wait 20\nsettle 30\nwait 320\nsettle 30\nsave\n", {}, true);
    EXPECT_EQ(Saved.UserId, before.UserId);
    EXPECT_EQ(BackendHolding().second.UserId, before.UserId) << "the copy was replaced";
}

} // namespace
} // namespace Testing
