// Every file that the game keeps, damaged in every way, on a played save: the game starts,
// what the other files hold is kept, the damaged file is set aside, and the player is told what it
// held. The files are those that the played save left in the data folder, each of which must be
// named by the game's or the host's list of what they keep, so that a new file joins by itself.
#include "app/kept_files.h"
#include "engine/platform/preferences.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/user_credentials.h"
#include "state/balance/economy_utils.h"
#include "state/model/rewards/reward_entities.h"
#include "state/rewards/reward_array_applier_service.h"
#include "support/backend_game_test.h"
#include "support/game_state.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include <sys/stat.h>

namespace Testing {
namespace {

using namespace GameState;
namespace fs = std::filesystem;

// A pipe goes the way of the folder and the device; `FilesTest` reads one.
enum class Damage { Truncated, Garbled, Empty, Huge, Folder, Unreadable, EndlessLink };

constexpr Damage Damages[] = {Damage::Truncated,  Damage::Garbled, Damage::Empty,
                              Damage::Huge,       Damage::Folder,  Damage::Unreadable,
                              Damage::EndlessLink};

const char* NameOf(Damage damage) {
    switch (damage) {
    case Damage::Truncated: return "truncated";
    case Damage::Garbled: return "garbled";
    case Damage::Empty: return "empty";
    case Damage::Huge: return "100 MB";
    case Damage::Folder: return "a folder";
    case Damage::Unreadable: return "unreadable";
    case Damage::EndlessLink: return "/dev/zero";
    }
    return "?";
}

const char* NameOf(Holding holding) {
    switch (holding) {
    case Holding::Progress: return "progress";
    case Holding::Statistics: return "statistics";
    case Holding::Purchases: return "purchases";
    case Holding::Board: return "board";
    case Holding::Gems: return "gems";
    case Holding::Login: return "login";
    case Holding::Key: return "key";
    case Holding::Settings: return "settings";
    case Holding::Content: return "content";
    case Holding::Other: return "other";
    }
    return "?";
}

// Refuses to read the damaged file for as long as it lies where it was, as a disk that denies it.
// A file that the game writes in its place is new, even where the file system gives it the number
// of the one just removed, as ext4 does at once.
struct RefusingDisk : Host::Disk {
    RefusingDisk(std::string path, ino_t inode) : Path(std::move(path)), Inode(inode) {}
    std::optional<std::string> Read(const std::string& path, std::size_t mostBytes) override {
        struct stat status{};
        if (path == Path && !IsReplaced && stat(path.c_str(), &status) == 0 &&
            status.st_ino == Inode)
            throw FileError("Cannot read " + path + ": Permission denied");
        return Disk::Read(path, mostBytes);
    }
    void Write(const std::string& path, std::string_view bytes) override {
        Disk::Write(path, bytes);
        if (path == Path) IsReplaced = true;
    }
    void Rename(const std::string& from, const std::string& to) override {
        Disk::Rename(from, to);
        if (from == Path || to == Path) IsReplaced = true;
    }
    void Remove(const std::string& path) override {
        Disk::Remove(path);
        if (path == Path) IsReplaced = true;
    }
    std::string Path;
    ino_t Inode;
    std::atomic<bool> IsReplaced = false;
};

bool Matches(std::string_view pattern, std::string_view name) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    return name.starts_with(pattern.substr(0, star)) &&
           name.substr(star).find('/') == std::string_view::npos;
}

// What the played save holds, one value for each kind of content.
using Probes = Map<Holding, std::string>;

class DamagedFilesTest : public BackendGameTest {
protected:
    static constexpr int PlayedGems = 560;
    static constexpr int PlayedEnergy = 37;

    // An inn past the tutorial with gems, a board with pieces, a purchase, a setting, a login, and
    // a gems change that the backend has not had yet.
    void Play() {
        StartGame();
        WaitForLogin();
        Hold(CurrencyType::Hard, 500);
        RunFor(3);
        OpenTheBoard();
        Get::Service<MergeStorageService>()->Model()->Energy = PlayedEnergy;
        Get::Service<MergeStorageService>()->Save();
        Installation().IapPurchaseData.Set("probe.pack", 3);
        Get::Service<Data::InstallationDataStorageService>()->Save();
        Outside<IPreferences>().SetString("DamageProbe", "kept");
        Backend.Stop();
        Hold(CurrencyType::Hard, PlayedGems);
        RunFor(12);
        Played = Measure();
        PendingId = Ledger().Storage()->Transactions().Last().Id;
        Folder = Outside<Application>().DataFolder;
        Quit();
        // A crate bought while no merge event has bound the board waits in a file of its own.
        StartGame();
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
        Quit();
        Snapshot = Files();
    }

    static void OpenTheBoard() {
        Get::Service<MergeService>()->InitMergeService(
            EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    }
    static ApiCoinsTransactionsService& Ledger() {
        return *Get::Service<ApiCoinsTransactionsService>();
    }

    Probes Measure() const {
        Probes probes;
        probes.Set(Holding::Progress, Format("{0} gems", Progress().HardCurrency));
        probes.Set(Holding::Statistics, Statistic().DeviceID);
        probes.Set(Holding::Purchases,
                   ToText(Installation().IapPurchaseData.GetOr("probe.pack", 0)));
        int pieces = 0;
        std::string board = "no board";
        if (const auto& model = Get::Service<MergeStorageService>()->Model()) {
            model->ForEachCell([&](const Shared<MergeElement>& element) { pieces += !!element; });
            board = Format("{0} pieces, {1} energy", pieces, model->Energy);
        }
        probes.Set(Holding::Board, board);
        const auto* storage = Ledger().Storage();
        const bool isPending = storage && storage->Transactions().Any([&](const auto& change) {
            return change.Id == PendingId && !BackendApi::IsSettled(change.Status);
        });
        probes.Set(Holding::Gems, isPending || PendingId.empty() ? "pending" : "gone");
        const auto& secrets = Outside<IProtectedStorage>();
        probes.Set(Holding::Login,
                   Outside<IPreferences>().GetString("LoginKey") + "/" +
                       ToText(!IsBlank(
                           secrets.Read(BackendApi::UserCredentials::PasswordKey).value_or(""))));
        probes.Set(Holding::Settings, Outside<IPreferences>().GetString("DamageProbe"));
        probes.Set(Holding::Other, Outside<Application>().DeviceId);
        return probes;
    }

    // Every file in the data folder with its bytes, by its path in the folder.
    Map<std::string, std::string> Files() const {
        Map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
            if (!entry.is_regular_file()) continue;
            files.Set(fs::relative(entry.path(), Folder).string(),
                      *Host::Disk().Read(entry.path().string()));
        }
        return files;
    }

    // The entry of the lists that names the file, and whether the file is its second copy.
    static std::optional<std::pair<KeptFile, bool>> Listed(const std::string& name) {
        List<KeptFile> lists = Source::KeptFiles();
        lists.AddRange(Host::DataFolder::KeptFiles());
        for (const KeptFile& file : lists) {
            if (file.HasCopy && name.ends_with(".copy") &&
                Matches(file.Pattern, name.substr(0, name.size() - 5)))
                return std::pair(file, true);
            if (Matches(file.Pattern, name)) return std::pair(file, false);
        }
        return std::nullopt;
    }

    void Restore() const {
        for (const auto& entry : fs::directory_iterator(Folder)) fs::remove_all(entry.path());
        for (const auto& [name, bytes] : Snapshot) {
            const fs::path path = fs::path(Folder) / name;
            fs::create_directories(path.parent_path());
            Host::Disk().Write(path.string(), bytes);
        }
    }

    void Spoil(const std::string& name, Damage damage) {
        const std::string path = (fs::path(Folder) / name).string();
        const std::string bytes = *Snapshot.Find(name);
        Host::Disk disk;
        switch (damage) {
        case Damage::Truncated: disk.Write(path, bytes.substr(0, bytes.size() / 2)); break;
        case Damage::Garbled: {
            std::string garbled = bytes;
            const std::size_t from = garbled.size() / 3;
            for (std::size_t i = from; i <= std::max(from, garbled.size() * 2 / 3 - 1); ++i)
                if (i < garbled.size()) garbled[i] ^= 0x5A;
            disk.Write(path, garbled);
            break;
        }
        case Damage::Empty: disk.Write(path, ""); break;
        case Damage::Huge: fs::resize_file(path, std::uintmax_t{100} << 20); break;
        case Damage::Folder:
            fs::remove(path);
            fs::create_directory(path);
            disk.Write(path + "/inside", bytes);
            break;
        case Damage::Unreadable: {
            struct stat status{};
            ASSERT_EQ(stat(path.c_str(), &status), 0);
            FileSystem = std::make_shared<RefusingDisk>(path, status.st_ino);
            break;
        }
        case Damage::EndlessLink:
            fs::remove(path);
            fs::create_symlink("/dev/zero", path);
            break;
        }
    }

    // The names that appeared beside the damaged file: where it was set aside.
    List<std::string> SetAside(const std::string& name) const {
        const fs::path path = fs::path(Folder) / name;
        List<std::string> names;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            const std::string relative = fs::relative(entry.path(), Folder).string();
            if (Snapshot.Contains(relative) || entry.path() == path) continue;
            const std::string stem = path.stem().string();
            if (entry.path().filename().string().starts_with(stem + ".")) names.Add(relative);
        }
        return names;
    }

    // The texts of the windows that tell of a file that could not be read, each closed in turn.
    List<std::string> Told() {
        List<std::string> told;
        for (int window = 0;
             window < 8 && RunUntil([] { return TakesTaps(PopupType::ConfirmWindow); }, 1);
             ++window) {
            const std::string tree = GameTest::Play("tree");
            for (const std::string& line : Split(tree, '\n'))
                if (Contains(line, "could not be read")) told.Add(Trim(line));
            GameTest::Play("tap ConfirmWindow/Yes \n wait 0.5");
        }
        return told;
    }

    std::string Folder;
    Map<std::string, std::string> Snapshot;
    Probes Played;
    std::string PendingId;
};

// One way of damage to a test, so that the ways run side by side; each plays its own save.
class EveryKeptFileDamaged : public DamagedFilesTest, public testing::WithParamInterface<Damage> {};

TEST_P(EveryKeptFileDamaged, CostsOnlyWhatItHeld) {
    const Damage damage = GetParam();
    Play();
    std::string matrix =
        Format("| file | holds | {0} | start |\n|---|---|---|---|\n", NameOf(damage));
    // Of the many files that one pattern names (the content's bundles), the first stands for all.
    List<std::string> patternsMet;
    for (const auto& [name, bytes] : Snapshot) {
        const auto listed = Listed(name);
        ASSERT_TRUE(listed) << name << " is written, but no list of the kept files names it";
        const auto& [kept, isCopy] = *listed;
        if (Contains(kept.Pattern, "*") && !isCopy) {
            if (patternsMet.Contains(kept.Pattern)) continue;
            patternsMet.Add(kept.Pattern);
        }
        matrix += Format("| {0} | {1} |", name, NameOf(kept.Holds));
        SCOPED_TRACE(Format("{0}, {1}", name, NameOf(damage)));
        FileSystem = nullptr;
        Quit([&] {
            Restore();
            Spoil(name, damage);
        });
        const auto began = std::chrono::steady_clock::now();
        try {
            StartGame();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "The game did not start: " << failure.what();
            Logged.TakeErrors("");
            matrix += " DID NOT START | |\n";
            continue;
        }
        const double started =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        OpenTheBoard();
        Step();
        const List<std::string> told = Told();
        const Probes now = Measure();
        const List<std::string> aside = SetAside(name);
        Logged.TakeErrors("");

        List<std::string> lost;
        for (const auto& [holding, value] : Played) {
            if (now.GetOr(holding, "") != value) lost.Add(NameOf(holding));
        }
        // What the file held may go, unless a second copy holds it too; nothing else may.
        const bool mayLose = !kept.HasCopy && kept.Holds != Holding::Key;
        for (const auto& [holding, value] : Played) {
            if (mayLose && holding == kept.Holds) continue;
            EXPECT_EQ(now.GetOr(holding, ""), value) << NameOf(holding) << " is lost";
        }
        const bool isToldOf = kept.Holds == Holding::Progress ||
                              kept.Holds == Holding::Statistics ||
                              kept.Holds == Holding::Purchases || kept.Holds == Holding::Board ||
                              kept.Holds == Holding::Gems || kept.Holds == Holding::Login;
        if (mayLose && isToldOf) EXPECT_FALSE(told.IsEmpty()) << "nothing was told";
        if (kept.Holds != Holding::Content) EXPECT_FALSE(aside.IsEmpty()) << "not set aside";

        // Each cell: whether the file was set aside, what went, whether the player was told in
        // words, and whether every other file's content stayed.
        const bool othersKept = lost.All(
            [&](const std::string& what) { return mayLose && what == NameOf(kept.Holds); });
        std::string cell = aside.IsEmpty() ? "not set aside" : "set aside";
        if (!lost.IsEmpty())
            cell += ", lost " + Join(lost, " and ");
        else if (kept.HasCopy)
            cell += ", kept by the copy";
        if (!told.IsEmpty()) cell += ", told";
        cell += othersKept ? ", others kept" : ", OTHERS LOST";
        matrix +=
            Format(" {0} | {1} s |\n", cell, RoundToInt(static_cast<float>(started * 10)) / 10.0);
    }
    std::printf("%s", matrix.c_str());
}

const char* TestNameOf(Damage damage) {
    switch (damage) {
    case Damage::Truncated: return "Truncated";
    case Damage::Garbled: return "Garbled";
    case Damage::Empty: return "Empty";
    case Damage::Huge: return "Huge";
    case Damage::Folder: return "Folder";
    case Damage::Unreadable: return "Unreadable";
    case Damage::EndlessLink: return "EndlessLink";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, EveryKeptFileDamaged, testing::ValuesIn(Damages),
                         [](const auto& damage) { return TestNameOf(damage.param); });

} // namespace
} // namespace Testing
