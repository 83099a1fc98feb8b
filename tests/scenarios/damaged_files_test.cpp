// Every file and folder that the game keeps, damaged in every way, on a played save: the game
// starts, what the other files hold is kept, the damaged file is set aside, and the player is told
// what was lost. The files and folders are those that the played save left in the data folder, its
// content among them, each of which must be named by the game's or the host's list of what they
// keep, so that a new one joins by itself.
#include "app/kept_files.h"
#include "backend_client/encoding/encryptor.h"
#include "core/storage/utils.h"
#include "engine/data/json.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/text.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/replaced_saves.h"
#include "online/settings/user_credentials.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/serialization/serialization_factory.h"
#include "state/statistics/game_statistic_service.h"
#include "support/backend_game_test.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/kept_lists.h"
#include "ui/localization/lang.h"
#include "ui/windows/confirm_window.h"
#include "ui/windows/popup_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <sys/stat.h>

namespace Testing {
namespace {

using namespace GameState;
using namespace FileDamage;
namespace fs = std::filesystem;

// Done to a file: cut in half, a third of it garbled, emptied, grown to 100 MB, a folder in its
// place, refused, a link to /dev/zero or a pipe in its place, another kept file of the same make
// (scrambled, summed or plain) but of another kind in its place, its bytes all zeros, one bit of it
// flipped, as it stood before the last minutes of play while the other files are as they are now
// (put back from a backup, or by a sync that missed the rest), as it stood just after the first
// login (a backup of the first day put back; gone if it was not there then), or garbled on a disk
// that then refuses every change, as one mounted read-only after errors does, or, where it is JSON,
// JSON of another shape, each value in an array of its own (summed again where it was summed, as an
// older or a newer version might write it), or cut short at every byte of a small file (at its
// quarters where it is larger), as a write that a power cut ends leaves it: the first copy of a
// thing kept twice, which is read as its second is, and no content, which comes back from the
// package; or, where it is JSON, each of its values in turn of another kind (a number for a text, a
// text for a number, a truth or a list), summed again where it was summed, as a version that kept
// the value otherwise would write it; or each of its numbers in turn at an edge of what its kind
// holds (past a 32-bit integer, past the integers a double holds exactly, below zero, past a
// float), as a version that counted further, or a hand that edited the file, leaves it; or a
// million JSON arrays, one inside the other, in its place, which a reader that recursed would not
// survive; or the same file of another install on the same backend in its place, as a backup or a
// sync of another device leaves it; or, where it is JSON, each of its keys in turn named again
// after the others with another value of its kind, as a version or a hand that appended rather
// than replaced leaves it; or removed. Done to a folder: half its files removed, a file of garbage
// or of 100 MB in its place, emptied, refused, a pipe or a link to /dev/zero in its place, or
// removed with all it holds; the other ways are a file's alone.
enum class Damage {
    Truncated,
    Garbled,
    Empty,
    Huge,
    Folder,
    Unreadable,
    EndlessLink,
    Pipe,
    OtherKind,
    Zeros,
    FlippedBit,
    Older,
    MuchOlder,
    ReadOnly,
    WrongShape,
    Cut,
    WrongKind,
    EdgeNumber,
    Deep,
    OfAnotherInstall,
    NamedTwice,
    // One byte turned over at each place of a small file (at places spread over a larger one), as
    // a worn flash cell leaves it: the first copy of a thing kept twice, as with the cuts.
    FlippedByte,
    // A text in it that is no UTF-8 (summed again where it was summed), as a version or a hand
    // that wrote bytes of another encoding leaves it.
    InvalidUtf8,
    // Sound, but no write, rename or removal of it allowed, as a file that another user owns or
    // that a cleaner locked leaves it: the game plays on without it changing, and the start after,
    // with it allowed again, still holds what the played save held.
    Unwritable,
    // Sound when the start has read it, and no write, rename or removal of it allowed from then on,
    // as a file that a cleaner locks or a sync takes over while the game runs: the game plays on,
    // its timed saves and its end among the refused, and the start after, with it allowed again,
    // still holds what the played save held.
    UnwritableOnceRead,
    // Its own bytes again after its end, as another process that appends to it, or a second
    // writer that did not empty it first, leaves it; read while it grows, so it is read too.
    Appended,
    // Removed, as a cleaner or a backup put back without it leaves it.
    Gone
};

// Drawn for two or three at once.
constexpr Damage PairedDamages[] = {Damage::Truncated,   Damage::Garbled,   Damage::Empty,
                                    Damage::Huge,        Damage::Folder,    Damage::Unreadable,
                                    Damage::EndlessLink, Damage::Pipe,      Damage::OtherKind,
                                    Damage::Zeros,       Damage::FlippedBit};
constexpr Damage Damages[] = {Damage::Truncated,
                              Damage::Garbled,
                              Damage::Empty,
                              Damage::Huge,
                              Damage::Folder,
                              Damage::Unreadable,
                              Damage::EndlessLink,
                              Damage::Pipe,
                              Damage::OtherKind,
                              Damage::Zeros,
                              Damage::FlippedBit,
                              Damage::Older,
                              Damage::MuchOlder,
                              Damage::ReadOnly,
                              Damage::WrongShape,
                              Damage::Cut,
                              Damage::WrongKind,
                              Damage::EdgeNumber,
                              Damage::Deep,
                              Damage::OfAnotherInstall,
                              Damage::NamedTwice,
                              Damage::FlippedByte,
                              Damage::InvalidUtf8,
                              Damage::Unwritable,
                              Damage::UnwritableOnceRead,
                              Damage::Appended,
                              Damage::Gone};

// The cuts of the files, a start of the game each, are dealt to so many tests, so that they run
// side by side.
constexpr std::size_t CutShares = 4;

// The ways that only a file can be damaged; done to a folder, they are no damage.
bool IsOfAFileAlone(Damage damage) {
    return damage == Damage::Folder || damage == Damage::OtherKind || damage == Damage::Zeros ||
           damage == Damage::FlippedBit || damage == Damage::Older || damage == Damage::MuchOlder ||
           damage == Damage::ReadOnly || damage == Damage::WrongShape || damage == Damage::Cut ||
           damage == Damage::WrongKind || damage == Damage::EdgeNumber || damage == Damage::Deep ||
           damage == Damage::OfAnotherInstall || damage == Damage::NamedTwice ||
           damage == Damage::FlippedByte || damage == Damage::InvalidUtf8 ||
           damage == Damage::Appended;
}

const char* NameOf(Damage damage) {
    switch (damage) {
    case Damage::Truncated: return "truncated";
    case Damage::Garbled: return "garbled";
    case Damage::Empty: return "empty";
    case Damage::Huge: return "100 MB";
    case Damage::Folder: return "a folder";
    case Damage::Unreadable: return "unreadable";
    case Damage::EndlessLink: return "/dev/zero";
    case Damage::Pipe: return "a pipe";
    case Damage::OtherKind: return "another kind";
    case Damage::Zeros: return "zeros";
    case Damage::FlippedBit: return "a bit flipped";
    case Damage::Older: return "older";
    case Damage::MuchOlder: return "of the first day";
    case Damage::ReadOnly: return "garbled, the disk read-only";
    case Damage::WrongShape: return "JSON of another shape";
    case Damage::Cut: return "cut at each byte";
    case Damage::WrongKind: return "each value of another kind";
    case Damage::EdgeNumber: return "each number at an edge of its kind";
    case Damage::Deep: return "a million arrays deep";
    case Damage::OfAnotherInstall: return "of another install";
    case Damage::NamedTwice: return "each key named twice";
    case Damage::FlippedByte: return "a byte turned over at each place";
    case Damage::InvalidUtf8: return "a text that is no UTF-8";
    case Damage::Unwritable: return "sound, but not to be changed";
    case Damage::UnwritableOnceRead: return "sound, and not to be changed once read";
    case Damage::Appended: return "its bytes appended again";
    case Damage::Gone: return "gone";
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

// Refuses to read the damaged files, or to list the damaged folders and read what they hold, for as
// long as each lies where it was, as a disk that denies them. A file that the game writes in the
// place of one is new, even where the file system gives it the number of the one just removed, as
// ext4 does at once.
struct RefusingDisk : Host::Disk {
    struct Refused {
        Refused(std::string path, ino_t inode) : Path(std::move(path)), Inode(inode) {}
        bool IsUnder(const std::string& path) const {
            return path == Path || path.starts_with(Path + "/");
        }
        std::string Path;
        ino_t Inode;
        std::atomic<bool> IsReplaced = false;
    };

    void Add(std::string path, ino_t inode) {
        Refusals.push_back(std::make_unique<Refused>(std::move(path), inode));
    }
    // The refusal that holds for the path, if any.
    Refused* RefusalOf(const std::string& path) {
        for (const auto& refused : Refusals) {
            struct stat status{};
            if (refused->IsUnder(path) && !refused->IsReplaced &&
                stat(refused->Path.c_str(), &status) == 0 && status.st_ino == refused->Inode)
                return refused.get();
        }
        return nullptr;
    }
    bool IsRefused(const std::string& path) { return RefusalOf(path) != nullptr; }
    // Refused, and not the damaged file or folder itself.
    bool IsRefusedWithin(const std::string& path) {
        const Refused* refused = RefusalOf(path);
        return refused && path != refused->Path;
    }
    void MarkReplaced(const std::string& path) {
        for (const auto& refused : Refusals)
            if (path == refused->Path || refused->Path.starts_with(path + "/"))
                refused->IsReplaced = true;
    }

    // A disk mounted read-only refuses every change.
    void RefuseChanges() { IsReadOnly = true; }
    // Refuses every change of the file or folder, or of what it holds; `isOnceRead`, only from
    // `RefuseLaterChanges` on.
    void RefuseChangesOf(std::string path, bool isOnceRead = false) {
        (isOnceRead ? UnchangeableOnceRead : Unchangeable).push_back(std::move(path));
    }
    void RefuseLaterChanges() { AreLaterChangesRefused = true; }
    void ThrowIfReadOnly(const std::string& path) const {
        if (IsReadOnly) throw StorageError("Cannot change " + path + ": Read-only file system");
        const auto isWithin = [&](const std::string& unchangeable) {
            return path == unchangeable || path.starts_with(unchangeable + "/");
        };
        const bool isRefusedOnceRead =
            AreLaterChangesRefused && std::ranges::any_of(UnchangeableOnceRead, isWithin);
        RefusedOnceRead += isRefusedOnceRead;
        if (isRefusedOnceRead || std::ranges::any_of(Unchangeable, isWithin))
            throw FileError("Cannot change " + path + ": Permission denied");
    }

    bool Exists(const std::string& path) override {
        return IsRefusedWithin(path) ? false : Disk::Exists(path);
    }
    std::optional<std::string> Read(const std::string& path, std::size_t mostBytes) override {
        if (IsRefused(path)) throw FileError("Cannot read " + path + ": Permission denied");
        return Disk::Read(path, mostBytes);
    }
    List<std::string> NamesIn(const std::string& folder) override {
        if (IsRefused(folder)) throw FileError("Cannot list " + folder + ": Permission denied");
        return Disk::NamesIn(folder);
    }
    void Write(const std::string& path, std::string_view bytes) override {
        ThrowIfReadOnly(path);
        if (IsRefusedWithin(path)) throw FileError("Cannot write " + path + ": Permission denied");
        Disk::Write(path, bytes);
        MarkReplaced(path);
    }
    void Rename(const std::string& from, const std::string& to) override {
        ThrowIfReadOnly(from);
        ThrowIfReadOnly(to);
        if (IsRefusedWithin(from) || IsRefusedWithin(to))
            throw FileError("Cannot rename " + from + ": Permission denied");
        Disk::Rename(from, to);
        MarkReplaced(from);
        MarkReplaced(to);
    }
    void Remove(const std::string& path) override {
        ThrowIfReadOnly(path);
        Disk::Remove(path);
        MarkReplaced(path);
    }
    void CreateFolder(const std::string& path) override {
        if (!Disk::Exists(path)) ThrowIfReadOnly(path);
        Disk::CreateFolder(path);
    }
    // Set up before the game starts, and never changed while it runs.
    std::vector<std::unique_ptr<Refused>> Refusals;
    std::vector<std::string> Unchangeable;
    std::vector<std::string> UnchangeableOnceRead;
    bool IsReadOnly = false;
    // Set while the game runs.
    std::atomic<bool> AreLaterChangesRefused = false;
    mutable std::atomic<int> RefusedOnceRead = 0;
};

// What the played save holds, one value for each kind of content.
using Probes = Map<Holding, std::string>;

class DamagedFilesTest : public BackendGameTest {
protected:
    static constexpr int PlayedGems = 560;
    static constexpr int PlayedEnergy = 37;

    // An inn past the tutorial with gems, a gem pack bought in the store, a board with pieces, a
    // purchase, a setting, a login, a gems change that the backend has not had yet, and a save
    // that a cloud copy replaced.
    void Play() {
        Settings.StoreTestMode = true;
        if (IsAnotherInstallPlayed) PlayAnotherInstall();
        StartGame();
        WaitForLogin();
        Folder = Outside<Application>().DataFolder;
        Utils::FinishPendingWrites();
        Outside<IPreferences>().Save();
        FirstDay = Files();
        // A login given up on this device before, kept apart; another is given up after the
        // files that an older backup holds.
        Outside<IPreferences>().SetString(BackendApi::UserCredentials::GivenUpLoginsKey,
                                          "keeper-given-up");
        // The player kept this device's inn over a platform account's player: lost, that link
        // would be asked again at the next start, and the player asked again which to keep.
        BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google,
                                                 "player-declined");
        // The store keeps what it delivered until the game confirms it, in a record of its own.
        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
        RunFor(2);
        Utils::FinishPendingWrites();
        Step(2);
        Hold(CurrencyType::Hard, 500);
        RunFor(3);
        OpenTheBoard();
        Get::Service<MergeStorageService>()->Model()->Energy = PlayedEnergy;
        // As a board whose window has not shown yet: the hours away that the save is played with
        // would refill its energy once a start shows the window, as a notice's tap may.
        Get::Service<MergeStorageService>()->Model()->LastUnixTime = 0;
        Get::Service<MergeStorageService>()->Save();
        Installation().IapPurchaseData.Set("probe.pack", 3);
        Get::Service<Data::InstallationDataStorageService>()->Save();
        Outside<IPreferences>().SetString("DamageProbe", "kept");
        Folder = Outside<Application>().DataFolder;
        // The files before the gems change that the backend has not had, the offline income and
        // the crate.
        Utils::FinishPendingWrites();
        Outside<IPreferences>().Save();
        Earlier = Files();
        Outside<IPreferences>().SetString(BackendApi::UserCredentials::GivenUpLoginsKey,
                                          "keeper-given-up\nkeeper-given-up-later");
        Backend.Stop();
        Hold(CurrencyType::Hard, PlayedGems);
        RunFor(12);
        Played = Measure();
        PendingId = Ledger().Storage()->Transactions().Last().Id;
        // With notices allowed, the game sent to the background schedules them, in a file of the
        // host's.
        Progress().EnablePush = true;
        FrameLoop::Current().SetFocused(false);
        Step(2);
        FrameLoop::Current().SetFocused(true);
        Step(2);
        // Back after hours away, the game pays the offline income and notes the videos' caps.
        Restart(TimeSpan::FromHours(3));
        // A crate bought while no merge event has bound the board waits in a file of its own.
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
        // A cloud copy taken keeps the save that it replaced, in a folder of its own.
        BackendApi::ReplacedSaves::Keep(Get::Service<ProgressStorageService>()->ProgressData(),
                                        Progress());
        Quit();
        Snapshot = Files();
        // The store keeps its record on its side, outside the data folder, which no damage of
        // the folder reaches.
        ASSERT_FALSE(
            Snapshot.Contains(std::string(HostFolder) + Host::DataFolder::StoreDeliveriesName));
        ASSERT_TRUE(fs::exists(StorePath(StoreStandIn::RecordName))) << "the store kept no record";
    }

    // Another install on the same backend, as its first start left its files: its own key, login,
    // mark and inn. The played save then begins in an empty data folder.
    void PlayAnotherInstall() {
        StartGame();
        WaitForLogin();
        Folder = Outside<Application>().DataFolder;
        Utils::FinishPendingWrites();
        Outside<IPreferences>().Save();
        Quit([&] {
            AnotherInstall = Files();
            for (const auto& entry : fs::directory_iterator(Folder)) fs::remove_all(entry.path());
        });
        Logged.TakeErrors("");
    }

    // Where the event's content is missing, there is no board to open.
    static void OpenTheBoard() {
        if (const auto economy = EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"))
            Get::Service<MergeService>()->InitMergeService(economy, nullptr);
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
        // The live events that the content schedules, and the inn that it shows.
        probes.Set(Holding::Content, Join(Get::ViewVars().SpecialEvents.Value().Select(
                                              [](const auto& origin) { return origin->EventId; }),
                                          " ") +
                                         " in " + Get::ViewVars().CurrentLocationId.Value());
        // With the logins given up here, which are never taken again, the install's mark, which
        // its claims' ids are drawn from, and the link declined here: their loss with both copies
        // goes untold, as nothing the player could act on, or, for the link, as the question of
        // which inn to keep, asked again, tells it.
        probes.Set(
            Holding::Other,
            Outside<Application>().DeviceId + "/" +
                Outside<IPreferences>().GetString(BackendApi::UserCredentials::GivenUpLoginsKey) +
                "/" + BackendApi::UserCredentials::InstallMark() + "/declined " +
                Outside<IPreferences>().GetString(BackendApi::UserCredentials::DeclinedLinkKey));
        return probes;
    }

    // Every file in the data folder with its bytes, and every folder with none, by its path in
    // the data folder; a folder's ends in "/".
    Map<std::string, std::string> Files() const {
        Map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
            const std::string relative = fs::relative(entry.path(), Folder).string();
            if (entry.is_directory()) files.Set(relative + "/", "");
            if (!entry.is_regular_file()) continue;
            files.Set(relative, *Host::Disk().Read(entry.path().string()));
        }
        return files;
    }

    static bool IsFolder(const std::string& name) { return name.ends_with('/'); }
    static bool IsReplacedSave(const std::string& name) {
        return name.starts_with(std::string(BackendApi::ReplacedSaves::FolderName) + "/");
    }
    static constexpr const char* HostFolder = ".harthold/";

    std::string PathOf(const std::string& name) const {
        return (fs::path(Folder) / (IsFolder(name) ? name.substr(0, name.size() - 1) : name))
            .string();
    }

    void Restore() const {
        for (const auto& entry : fs::directory_iterator(Folder)) fs::remove_all(entry.path());
        for (const auto& [name, bytes] : Snapshot) {
            const fs::path path = PathOf(name);
            if (IsFolder(name)) {
                fs::create_directories(path);
                continue;
            }
            fs::create_directories(path.parent_path());
            Host::Disk().Write(path.string(), bytes);
        }
    }

    RefusingDisk& Refusing() {
        auto disk = std::dynamic_pointer_cast<RefusingDisk>(FileSystem);
        if (!disk) FileSystem = disk = std::make_shared<RefusingDisk>();
        return *disk;
    }

    void Refuse(const std::string& path) {
        struct stat status{};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        Refusing().Add(path, status.st_ino);
    }

    void SpoilFolder(const std::string& path, Damage damage) {
        const auto replace = [&](const std::function<void()>& put) {
            fs::remove_all(path);
            put();
        };
        switch (damage) {
        case Damage::Garbled: replace([&] { Host::Disk().Write(path, "\x5A garbage"); }); break;
        case Damage::Truncated: {
            bool isOdd = false;
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file() && (isOdd = !isOdd)) fs::remove(entry.path());
            break;
        }
        case Damage::Empty: replace([&] { fs::create_directory(path); }); break;
        case Damage::Huge:
            replace([&] {
                Host::Disk().Write(path, "");
                fs::resize_file(path, std::uintmax_t{100} << 20);
            });
            break;
        case Damage::Unreadable: Refuse(path); break;
        case Damage::EndlessLink: replace([&] { fs::create_symlink("/dev/zero", path); }); break;
        case Damage::Pipe: replace([&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }); break;
        case Damage::Folder:
        case Damage::OtherKind:
        case Damage::Zeros:
        case Damage::FlippedBit:
        case Damage::Older:
        case Damage::MuchOlder:
        case Damage::ReadOnly:
        case Damage::WrongShape:
        case Damage::Cut:
        case Damage::WrongKind:
        case Damage::EdgeNumber:
        case Damage::Deep:
        case Damage::OfAnotherInstall:
        case Damage::NamedTwice:
        case Damage::FlippedByte:
        case Damage::InvalidUtf8:
        case Damage::Appended: break;
        case Damage::Unwritable: Refusing().RefuseChangesOf(path); break;
        case Damage::UnwritableOnceRead: Refusing().RefuseChangesOf(path, true); break;
        case Damage::Gone: fs::remove_all(path); break;
        }
    }

    void Spoil(const std::string& name, Damage damage) {
        const std::string path = PathOf(name);
        if (IsFolder(name)) return SpoilFolder(path, damage);
        const std::string bytes = *Snapshot.Find(name);
        Host::Disk disk;
        switch (damage) {
        case Damage::Truncated: disk.Write(path, bytes.substr(0, bytes.size() / 2)); break;
        case Damage::ReadOnly: Refusing().RefuseChanges(); [[fallthrough]];
        case Damage::Garbled: disk.Write(path, FileDamage::Garbled(bytes)); break;
        case Damage::Empty: disk.Write(path, ""); break;
        case Damage::Huge: fs::resize_file(path, std::uintmax_t{100} << 20); break;
        case Damage::Folder:
            fs::remove(path);
            fs::create_directory(path);
            disk.Write(path + "/inside", bytes);
            break;
        case Damage::Unreadable: Refuse(path); break;
        case Damage::EndlessLink:
            fs::remove(path);
            fs::create_symlink("/dev/zero", path);
            break;
        case Damage::Pipe:
            fs::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case Damage::OtherKind: disk.Write(path, *Snapshot.Find(OtherKindOf(name))); break;
        case Damage::Zeros: disk.Write(path, FileDamage::Zeros(bytes)); break;
        case Damage::Older: disk.Write(path, *Earlier.Find(name)); break;
        case Damage::MuchOlder:
            if (const std::string* first = FirstDay.Find(name))
                disk.Write(path, *first);
            else
                fs::remove(path);
            break;
        case Damage::WrongShape: disk.Write(path, Reshaped(bytes).value_or(bytes)); break;
        case Damage::Cut: disk.Write(path, bytes.substr(0, CutAt)); break;
        case Damage::InvalidUtf8: disk.Write(path, FileDamage::InvalidUtf8(bytes)); break;
        case Damage::Unwritable: Refusing().RefuseChangesOf(path); break;
        case Damage::UnwritableOnceRead: Refusing().RefuseChangesOf(path, true); break;
        case Damage::Appended: disk.Write(path, bytes + bytes); break;
        case Damage::FlippedByte: {
            std::string flipped = bytes;
            flipped[CutAt] = static_cast<char>(~flipped[CutAt]);
            disk.Write(path, flipped);
            break;
        }
        case Damage::WrongKind: disk.Write(path, Rekinded(bytes, KindAt).value_or(bytes)); break;
        case Damage::EdgeNumber: disk.Write(path, Edged(bytes, EdgeAt).value_or(bytes)); break;
        case Damage::Deep: disk.Write(path, FileDamage::Deep()); break;
        case Damage::OfAnotherInstall: disk.Write(path, *AnotherInstall.Find(name)); break;
        case Damage::NamedTwice:
            disk.Write(path, FileDamage::NamedTwice(bytes, KindAt).value_or(bytes));
            break;
        case Damage::Gone: fs::remove(path); break;
        case Damage::FlippedBit: disk.Write(path, FileDamage::FlippedBit(bytes)); break;
        }
    }

    // Another file of the played save that is kept for something else, and made as the file is:
    // its bytes begin as the file's do, as the scrambled ones, the summed ones and the plain ones
    // of one kind do. Any other file where none is alike.
    std::string OtherKindOf(const std::string& name) const {
        const std::string& bytes = *Snapshot.Find(name);
        const KeptFile kept = ListedKeptFile(name)->first;
        std::optional<std::string> unlike;
        for (const auto& [other, otherBytes] : Snapshot) {
            // A replaced save holds the folder's own files as they were: older ones, of no other
            // kind.
            if (IsFolder(other) || other == name || otherBytes == bytes || IsReplacedSave(other))
                continue;
            const KeptFile otherKept = ListedKeptFile(other)->first;
            if (otherKept.Holds == kept.Holds || otherKept.Holds == Holding::Content) continue;
            if (otherBytes.substr(0, 4) == bytes.substr(0, 4)) return other;
            if (!unlike) unlike = other;
        }
        return unlike.value_or(name);
    }

    // The names that appeared beside the damaged file or folder: where it was set aside.
    List<std::string> SetAside(const std::string& name) const {
        const fs::path path = PathOf(name);
        List<std::string> names;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            const std::string relative = fs::relative(entry.path(), Folder).string();
            if (Snapshot.Contains(relative) || Snapshot.Contains(relative + "/") ||
                entry.path() == path)
                continue;
            if (entry.path().filename().string().starts_with(path.stem().string() + "."))
                names.Add(relative);
        }
        return names;
    }

    // The bundles of the content that are not as they were installed.
    List<std::string> ChangedBundles() const {
        List<std::string> changed;
        for (const auto& [name, bytes] : Snapshot) {
            if (!name.ends_with(".stowpak")) continue;
            std::optional<std::string> now;
            Guarded([&] { now = Host::Disk().Read(PathOf(name)); });
            if (now != bytes) changed.Add(name);
        }
        return changed;
    }

    // The texts of the windows that tell of a file that could not be read, each closed in turn:
    // one entry for each window, its lines joined. `closing` runs as the player closes each one.
    List<std::string> Told(const std::function<void()>& closing = {}) {
        List<std::string> told;
        OtherNotices.Clear();
        for (int window = 0;
             window < 8 && RunUntil([] { return TakesTaps(PopupType::ConfirmWindow); }, 1);
             ++window) {
            const std::string tree = GameTest::Play("tree");
            const bool isOfAFile = Contains(tree, "could not be read") ||
                                   Contains(tree, "was not found") ||
                                   Contains(tree, Lang::Get("Save.KeyLostTitle", ESheet::Common));
            List<std::string> lines;
            for (const std::string& line : Split(tree, '\n'))
                if (isOfAFile && Contains(line, "Description")) lines.Add(Trim(line));
            if (isOfAFile) told.Add(Join(lines, " / "));
            // The others are named where something is lost that should not be.
            for (const std::string& line : Split(tree, '\n'))
                if (!isOfAFile && (Contains(line, "Title") || Contains(line, "Description")))
                    OtherNotices.Add(Trim(line));
            if (isOfAFile && closing) closing();
            GameTest::Play("tap ConfirmWindow/Yes \n wait 0.5");
        }
        return told;
    }

    // What the notices say must be true of what went. Without the key, the files that it locked
    // are told of in one notice that names each of them; nothing says that the inn is safe when it
    // is not.
    static void ExpectTrueWords(const List<std::string>& told, const List<std::string>& lost) {
        const auto text = [](const char* key) { return Lang::Get(key, ESheet::Common); };
        const bool isInnLost = lost.Contains(NameOf(Holding::Progress));
        for (const std::string& notice : told) {
            if (isInnLost)
                EXPECT_THAT(notice, testing::Not(testing::AnyOf(testing::HasSubstr("not affected"),
                                                                testing::HasSubstr("go with it"))))
                    << "the inn is lost";
        }
        if (!SerializationFactory::IsKeyMadeThisRun() || !isInnLost) return;
        const auto isOfTheKey = [&](const std::string& notice) {
            return Contains(notice, text("Save.KeyLost.Progress"));
        };
        EXPECT_EQ(told.Where(isOfTheKey).Count(), 1) << Join(told, "\n");
        const std::pair<Holding, const char*> lines[] = {
            {Holding::Progress, "Save.KeyLost.Progress"},
            {Holding::Statistics, "Save.KeyLost.Statistics"},
            {Holding::Purchases, "Save.KeyLost.Purchases"},
            {Holding::Login, "Save.KeyLost.Login"},
        };
        for (const std::string& notice : told.Where(isOfTheKey)) {
            for (const auto& [holding, line] : lines)
                if (lost.Contains(NameOf(holding)))
                    EXPECT_THAT(notice, testing::HasSubstr(text(line))) << NameOf(holding);
        }
        // None of the notices that tell of one such file alone comes beside it.
        for (const char* alone :
             {"Save.UnreadableDescription", "Save.StatisticsUnreadableDescription",
              "Save.PurchasesUnreadableDescription", "Save.GemsLedgerUnreadableDescription",
              "Save.LoginUnreadableDescription"}) {
            const std::string start = Split(text(alone), ',')[0];
            for (const std::string& notice : told)
                EXPECT_THAT(notice, testing::Not(testing::HasSubstr(start))) << alone;
        }
    }

    // The key that a file or folder of the keys kept twice holds, named as its first copy, and
    // whether it is the second; a folder's stands for every key in it.
    static std::pair<std::string, bool> KeyCopyOf(const std::string& name) {
        const std::string apart = Files::Combine(HostFolder, Host::DataFolder::ApartName) + "/";
        const std::string apartCopy =
            Files::Combine(HostFolder, Host::DataFolder::ApartCopyName) + "/";
        if (name.starts_with(apartCopy)) return {apart + name.substr(apartCopy.size()), true};
        if (name.ends_with(".copy")) return {name.substr(0, name.size() - 5), true};
        return {name, false};
    }
    // A save file that the played save's key scrambled.
    bool IsScrambled(const std::string& name) const {
        const std::string* key = Snapshot.Find(Files::Combine(
            Files::Combine(HostFolder, Host::DataFolder::ApartName), "EncryptionKey.value"));
        const std::optional<std::string> text = key ? Files::WithoutCheckSum(*key) : std::nullopt;
        const std::string* bytes = Snapshot.Find(name);
        return text && bytes &&
               ApiClientSdk::Encryption::CreateEncryptor(Json::Parse(*text).AsString())
                   ->Opens(*bytes);
    }

    // Both copies of one key are among the damaged: one copy each of two keys loses neither.
    static bool AreBothCopiesOfAKeyHit(const List<std::pair<std::string, Damage>>& damages) {
        List<std::pair<std::string, bool>> copies;
        for (const auto& [name, damage] : damages) {
            const KeptFile kept = ListedKeptFile(name)->first;
            if (kept.Holds == Holding::Key && kept.HasCopy) copies.Add(KeyCopyOf(name));
        }
        const auto holds = [](const std::string& one, const std::string& other) {
            return one == other || (IsFolder(one) && other.starts_with(one));
        };
        return copies.Any([&](const auto& first) {
            return !first.second && copies.Any([&](const auto& second) {
                return second.second &&
                       (holds(first.first, second.first) || holds(second.first, first.first));
            });
        });
    }

    // Damages each of the files or folders its way, starts the game, and checks what it costs;
    // gives the cell of the matrix.
    std::string Damaged(const List<std::pair<std::string, Damage>>& damages) {
        FileSystem = nullptr;
        const auto began = std::chrono::steady_clock::now();
        try {
            Quit([&] {
                Restore();
                for (const auto& [name, damage] : damages) Spoil(name, damage);
            });
            StartGame();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "The game did not start: " << failure.what();
            Logged.TakeErrors("");
            return "DID NOT START";
        }
        const double started =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const bool isRefusedOnceRead =
            damages.Any([](const auto& one) { return one.second == Damage::UnwritableOnceRead; });
        if (isRefusedOnceRead) Refusing().RefuseLaterChanges();
        OpenTheBoard();
        Step();
        const List<std::string> told = Told();
        const Probes now = Measure();
        // Long enough for the timed saves of every file to be refused.
        int refused = 0;
        if (isRefusedOnceRead) {
            // Each file that changes in play written again meanwhile, as the next sale or move
            // would.
            Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
            Get::Service<Data::InstallationDataStorageService>()->Save();
            Get::Service<Data::GameStatisticService>()->Save();
            Get::Service<MergeStorageService>()->Save();
            Outside<IPreferences>().Save();
            RunFor(35);
            Utils::FinishPendingWrites();
            refused = Refusing().RefusedOnceRead;
        }
        Logged.TakeErrors("");

        // What the damaged files held may go, unless a second copy holds it too, and content
        // comes back from the package; whatever the saves' key locks may go with the folder that
        // holds all of it, or with two of the places that hold a key twice.
        List<Holding> mayGo;
        // What a file read as a sound one held, one value of it changed unnoticed.
        List<Holding> changedUnnoticed;
        List<std::string> outcomes;
        const bool isAKeyLost = AreBothCopiesOfAKeyHit(damages);
        const auto areBothCopiesHit = [&](Holding holding) {
            return BothCopies().Any([&](const auto& pair) {
                return ListedKeptFile(pair.first)->first.Holds == holding &&
                       damages.Any([&](const auto& one) { return one.first == pair.first; }) &&
                       damages.Any([&](const auto& one) { return one.first == pair.second; });
            });
        };
        // The save and its copy both damaged: the inn may go, and is asked of the cloud. So may
        // the purchases, with the installation's data and its copy, and the login with both copies
        // of the protected storage.
        for (const Holding holding : {Holding::Progress, Holding::Purchases, Holding::Login})
            if (areBothCopiesHit(holding)) mayGo.Add(holding);
        // The gems' changes not yet sent are kept in the save as well as in the ledger's two
        // copies: they may go with all four.
        if (areBothCopiesHit(Holding::Gems) && areBothCopiesHit(Holding::Progress))
            mayGo.Add(Holding::Gems);
        // Then nothing can be set aside until the disk takes changes again; the start still plays
        // on what could be read, and tells what it could not.
        const bool isReadOnly =
            damages.Any([](const auto& one) { return one.second == Damage::ReadOnly; });
        for (const auto& [name, damage] : damages) {
            const auto listed = *ListedKeptFile(name);
            const KeptFile& kept = listed.first;
            const bool isHostFolder = IsFolder(name) && kept.Holds == Holding::Key;
            // A file that may not be changed is still read whole: nothing goes with it.
            const bool isLosing =
                damage != Damage::Unwritable && damage != Damage::UnwritableOnceRead;
            if ((isLosing && isHostFolder && !kept.HasCopy) || isAKeyLost)
                for (const auto& [holding, value] : Played) mayGo.Add(holding);
            else if (isLosing && !kept.HasCopy && kept.Holds != Holding::Key &&
                     kept.Holds != Holding::Content)
                mayGo.Add(kept.Holds);
            // Something in a folder's place goes aside; a damaged file does.
            const bool isReplaced = damage != Damage::Truncated && damage != Damage::Empty &&
                                    damage != Damage::Unreadable;
            // The host's list of scheduled notices is written for whoever looks, and never read:
            // a damaged one stays until the next notice writes it again.
            // So are the saves that cloud copies replaced, until the next replacement: it sets
            // aside what stands in their folder's place, and passes over a kept one it cannot read.
            const bool isNeverRead =
                name == std::string(HostFolder) + Host::DataFolder::NotificationsName ||
                IsReplacedSave(name);
            // A bit flipped within a value of a file that carries no sum of its own may read as
            // another sound file, one value changed: only the keys and the login, which are summed
            // or sealed, and the save files, whose scrambled text is summed, must be told from
            // sound ones. The statistics once held the purchases, and
            // still hold six of the purchases record's nine keys: that record in their place reads
            // as statistics that lack the rest.
            // Nor can JSON of another shape in a file without a sum, each value read as missing,
            // nor the saves' key cut after its bytes: an older install wrote it bare, without its
            // sum, and it is read as that key.
            // So too a value of another kind in a file without a sum, read as missing, a number
            // at an edge of its kind, which is a number still, a key named twice, read as one of
            // its values, and another install's file that the saves' key does not lock and no key
            // of its own seals: sound, though not this install's.
            const bool mayReadSound =
                damage == Damage::Older || damage == Damage::MuchOlder ||
                damage == Damage::EdgeNumber || damage == Damage::NamedTwice ||
                (damage == Damage::OfAnotherInstall && !IsScrambled(name) &&
                 kept.Holds != Holding::Login) ||
                ((damage == Damage::WrongShape || damage == Damage::WrongKind) &&
                 !Files::WithoutCheckSum(*Snapshot.Find(name))) ||
                (damage == Damage::Cut && kept.Holds == Holding::Key && CutAt == BareKeyBytes) ||
                ((((damage == Damage::FlippedBit || damage == Damage::FlippedByte) &&
                   !IsScrambled(name)) ||
                  damage == Damage::Cut) &&
                 kept.Holds != Holding::Key && kept.Holds != Holding::Login) ||
                (damage == Damage::OtherKind && kept.Holds == Holding::Statistics &&
                 ListedKeptFile(OtherKindOf(name))->first.Holds == Holding::Purchases);
            const bool mustGoAside = kept.Holds != Holding::Content && !isNeverRead &&
                                     !mayReadSound && !isReadOnly && damage != Damage::Gone &&
                                     isLosing &&
                                     (IsFolder(name) ? isReplaced && isHostFolder : true);
            const bool isAside = !SetAside(name).IsEmpty();
            if (mustGoAside && !isAside) ADD_FAILURE() << name << " is not set aside";
            if (mayReadSound && !isAside) changedUnnoticed.Add(kept.Holds);
            // The statistics removed start afresh untold: their counters, switches and the stamp
            // of the last cloud copy are nothing that the player played or paid for, and the
            // next upload of the inn is taken as it is.
            if (damage == Damage::Gone && kept.Holds == Holding::Statistics)
                changedUnnoticed.Add(kept.Holds);
            if (kept.Holds == Holding::Content)
                outcomes.Add("installed again");
            else
                outcomes.Add(isAside ? "set aside" : mustGoAside ? "NOT SET ASIDE" : "left");
            if (IsFolder(name) && !isNeverRead)
                EXPECT_TRUE(fs::is_directory(fs::symlink_status(PathOf(name))))
                    << name << " is no folder again";
            // The player is told of what the file held, wherever it may go.
            const bool isToldOf =
                kept.Holds == Holding::Progress || kept.Holds == Holding::Statistics ||
                kept.Holds == Holding::Purchases || kept.Holds == Holding::Board ||
                kept.Holds == Holding::Gems || kept.Holds == Holding::Login;
            // One of a file kept twice costs nothing by itself: what both cost is told below.
            if (mayGo.Contains(kept.Holds) && isToldOf && !IsFolder(name) && !kept.HasCopy &&
                !changedUnnoticed.Contains(kept.Holds))
                EXPECT_FALSE(told.IsEmpty()) << "nothing was told of " << name;
        }

        List<std::string> lost;
        bool isLossTold = true;
        for (const auto& [holding, value] : Played) {
            if (now.GetOr(holding, "") == value) continue;
            lost.Add(NameOf(holding));
            EXPECT_TRUE(mayGo.Contains(holding))
                << NameOf(holding) << " is lost: \"" << value << "\" became \""
                << now.GetOr(holding, "")
                << "\"; other notices tapped: " << Join(OtherNotices, " / ");
            const bool isToldOf = holding != Holding::Settings && holding != Holding::Other &&
                                  holding != Holding::Content && holding != Holding::Key &&
                                  !changedUnnoticed.Contains(holding);
            if (isToldOf && told.IsEmpty()) isLossTold = false;
        }
        EXPECT_TRUE(isLossTold) << Join(lost, " and ") << " lost without a word";
        ExpectTrueWords(told, lost);
        const List<std::string> changed = ChangedBundles();
        EXPECT_TRUE(changed.IsEmpty()) << "not installed again: " << Join(changed, ", ");

        // Whether it was set aside, what went, whether the player was told in words, and whether
        // every other file's content stayed.
        const bool othersKept = lost.All([&](const std::string& what) {
            return mayGo.Any([&](Holding holding) { return what == NameOf(holding); });
        }) && changed.IsEmpty();
        std::string cell = Join(outcomes, " and ");
        if (!lost.IsEmpty()) cell += ", lost " + Join(lost, " and ");
        if (!told.IsEmpty()) cell += ", told";
        cell += othersKept ? ", others kept" : ", OTHERS LOST";
        if (damages.Any([](const auto& one) {
                return one.second == Damage::Unwritable || one.second == Damage::UnwritableOnceRead;
            }))
            cell +=
                Format("{0}{1}", isRefusedOnceRead ? Format(", {0} changes refused", refused) : "",
                       StartedWithChangesAllowed());
        return Format("{0} | {1} s", cell, RoundToInt(static_cast<float>(started * 10)) / 10.0);
    }

    // The game ended on the disk that refused changes, and started again on one that takes them:
    // it holds what the played save held, and tells no loss.
    std::string StartedWithChangesAllowed() {
        FileSystem = nullptr;
        Quit();
        Logged.TakeErrors("");
        const auto [told, now] = Started();
        EXPECT_TRUE(told.IsEmpty()) << Join(told, " / ");
        List<std::string> lost;
        for (const auto& [holding, value] : Played) {
            if (now.GetOr(holding, "") == value) continue;
            lost.Add(NameOf(holding));
            ADD_FAILURE() << NameOf(holding) << " is lost at the start after: \"" << value
                          << "\" became \"" << now.GetOr(holding, "") << "\"";
        }
        return lost.IsEmpty() ? ", then all kept" : ", then LOST " + Join(lost, " and ");
    }

    // A start on what the data folder holds: the notices of lost files it shows, each closed in
    // turn (`closing` runs as each one is), and what it then holds.
    std::pair<List<std::string>, Probes> Started(const std::function<void()>& closing = {}) {
        StartGame();
        OpenTheBoard();
        Step();
        List<std::string> told = Told(closing);
        Probes now = Measure();
        Logged.TakeErrors("");
        return {std::move(told), std::move(now)};
    }

    // A start after a mend holds what the whole mend held.
    void ExpectHeldAsMended(const Probes& now, const Probes& mended) const {
        for (const auto& [holding, value] : mended) {
            // Statistics begun afresh draw a device id of their own each time.
            if (holding == Holding::Statistics && value != Played.GetOr(holding, "")) continue;
            EXPECT_EQ(now.GetOr(holding, ""), value)
                << NameOf(holding) << "; other notices tapped: " << Join(OtherNotices, " / ");
        }
    }

    // The file damaged one way at each of `count` places in turn, `place` setting each up and
    // naming it: its outcomes, each with how many places had it.
    std::string AtEachPlace(const std::string& name, Damage damage, std::size_t count,
                            const std::function<std::string(std::size_t)>& place) {
        Map<std::string, int> outcomes;
        for (std::size_t at = 0; at < count; ++at) {
            SCOPED_TRACE(place(at));
            std::string cell = Damaged({{name, damage}});
            cell = cell.substr(0, cell.rfind(" | "));
            outcomes.Set(cell, outcomes.GetOr(cell, 0) + 1);
        }
        List<std::string> cells;
        for (const auto& [cell, times] : outcomes) cells.Add(Format("{0} ({1}×)", cell, times));
        return Join(cells, "; ") + " | -";
    }

    // The file cut, or a byte of it turned over, at each of its places that are dealt to this test
    // (`CutShare`) in turn; no cell where none is. A small file has a place at each byte, a
    // larger one at its quarters for a cut and at sixteen places from its first byte to its last
    // for a byte turned over.
    std::string CutEverywhere(const std::string& name, Damage damage = Damage::Cut) {
        constexpr std::size_t MostBytesCutEverywhere = 64;
        constexpr std::size_t FlippedPlaces = 16;
        const std::size_t size = Snapshot.Find(name)->size();
        const bool isCut = damage == Damage::Cut;
        List<std::size_t> places;
        std::size_t place = FilesCut++;
        const auto deal = [&](std::size_t at) {
            if (place++ % CutShares == CutShare) places.Add(at);
        };
        if (size <= MostBytesCutEverywhere)
            for (std::size_t at = isCut ? 1 : 0; at < size; ++at) deal(at);
        else if (isCut)
            for (std::size_t quarter = 1; quarter < 4; ++quarter) deal(size * quarter / 4);
        else
            for (std::size_t at = 0; at < FlippedPlaces; ++at)
                deal((size - 1) * at / (FlippedPlaces - 1));
        if (places.IsEmpty()) return {};
        return AtEachPlace(
            name, damage, static_cast<std::size_t>(places.Count()), [&](std::size_t at) {
                CutAt = places[static_cast<int>(at)];
                return Format(isCut ? "cut after {0} of {1} bytes" : "byte {0} of {1} turned over",
                              CutAt, size);
            });
    }

    // Each value of the file of another kind in turn.
    std::string KindEverywhere(const std::string& name) {
        const std::string& bytes = *Snapshot.Find(name);
        const Json json = Json::Parse(Files::WithoutCheckSum(bytes).value_or(bytes));
        return AtEachPlace(name, Damage::WrongKind, KindsIn(bytes), [&](std::size_t at) {
            KindAt = at;
            const std::string member =
                json.IsObject() ? json.GetMembers()[static_cast<int>(at)].Key : "the value";
            return member + " of another kind";
        });
    }

    // Each key of the file named twice in turn.
    std::string NamedTwiceEverywhere(const std::string& name) {
        const std::string& bytes = *Snapshot.Find(name);
        const Json json = Json::Parse(Files::WithoutCheckSum(bytes).value_or(bytes));
        return AtEachPlace(name, Damage::NamedTwice, KindsIn(bytes), [&](std::size_t at) {
            KindAt = at;
            return json.GetMembers()[static_cast<int>(at)].Key + " named twice";
        });
    }

    // Each number of the file at each edge in turn.
    std::string EdgesEverywhere(const std::string& name) {
        return AtEachPlace(
            name, Damage::EdgeNumber, EdgesIn(*Snapshot.Find(name)), [&](std::size_t at) {
                EdgeAt = at;
                return Format("number {0} at edge {1}", at / EdgesEach, at % EdgesEach);
            });
    }

    // The seed of the random picks, printed so that a failure can be played again.
    static unsigned Seed() {
        const char* given = std::getenv("HARTHOLD_RANDOM_SEED");
        const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 43;
        std::printf("HARTHOLD_RANDOM_SEED=%u\n", seed);
        return seed;
    }

    // A way of damage for the file or folder, at random.
    static Damage Pick(std::mt19937& random, const std::string& name) {
        Damage damage = PairedDamages[random() % std::size(PairedDamages)];
        if (IsFolder(name) && IsOfAFileAlone(damage)) damage = Damage::Pipe;
        // The host lists its own folder before the tests' file layer is in place.
        if (name == HostFolder && damage == Damage::Unreadable) damage = Damage::Empty;
        return damage;
    }
    static std::pair<std::string, Damage> Pick(std::mt19937& random,
                                               const List<std::string>& names) {
        const std::string& name = names[static_cast<int>(random() % names.Count())];
        return {name, Pick(random, name)};
    }

    // Each file or folder of the played save with its second copy.
    List<std::pair<std::string, std::string>> BothCopies() const {
        const std::string apart = Files::Combine(HostFolder, Host::DataFolder::ApartName) + "/";
        const std::string apartCopy =
            Files::Combine(HostFolder, Host::DataFolder::ApartCopyName) + "/";
        List<std::pair<std::string, std::string>> pairs;
        for (const auto& [name, bytes] : Snapshot) {
            if (Snapshot.Contains(name + ".copy")) pairs.Add({name, name + ".copy"});
            if (!name.starts_with(apart)) continue;
            const std::string copy = apartCopy + name.substr(apart.size());
            if (Snapshot.Contains(copy)) pairs.Add({name, copy});
        }
        return pairs;
    }

    static constexpr std::size_t BareKeyBytes = 32;
    std::string Folder;
    // Where a cut file ends, or which byte of it is turned over.
    std::size_t CutAt = 0;
    // The places of each file are dealt in turn to `CutShares` tests, each file's beginning with
    // the next test after the last file's first (so that a file of three places goes to three);
    // this one takes those of `CutShare`.
    std::size_t CutShare = 0;
    std::size_t FilesCut = 0;
    // The value of another kind: the member of the file's object, in its order.
    std::size_t KindAt = 0;
    // The number at an edge, and which edge (see `Edged`).
    std::size_t EdgeAt = 0;
    List<std::string> OtherNotices;
    Map<std::string, std::string> Snapshot;
    Map<std::string, std::string> Earlier;
    Map<std::string, std::string> FirstDay;
    // The files of another install, played before the save where a test asks for them.
    Map<std::string, std::string> AnotherInstall;
    bool IsAnotherInstallPlayed = false;
    Probes Played;
    std::string PendingId;
};

// One way of damage to a test, so that the ways run side by side; each plays its own save. The
// cuts and the bytes turned over are dealt to `CutShares` tests.
struct Way {
    Damage Kind;
    std::size_t CutShare = 0;
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << NameOf(way.Kind);
    if (way.Kind == Damage::Cut || way.Kind == Damage::FlippedByte)
        *out << ", share " << way.CutShare + 1 << " of " << CutShares;
}

class EveryKeptFileDamaged : public DamagedFilesTest, public testing::WithParamInterface<Way> {};

TEST_P(EveryKeptFileDamaged, CostsOnlyWhatItHeld) {
    const Damage damage = GetParam().Kind;
    CutShare = GetParam().CutShare;
    IsAnotherInstallPlayed = damage == Damage::OfAnotherInstall;
    Play();
    // And the other way round: the played save holds every file that the lists name, so that
    // the damage of each is tried.
    List<KeptFile> lists = Source::KeptFiles();
    lists.AddRange(Host::DataFolder::KeptFiles());
    for (const KeptFile& file : lists) {
        // Damaged beside a played save where the thing it is left by is tried.
        if (file.IsLeftOnlyByAKill) continue;
        const bool isWritten = Snapshot.Keys().Any([&](const std::string& name) {
            return MatchesKept(file.Pattern, name) ||
                   (file.HasCopy && name.ends_with(".copy") &&
                    MatchesKept(file.Pattern, name.substr(0, name.size() - 5)));
        });
        EXPECT_TRUE(isWritten) << file.Pattern << " is a kept file that the played save lacks";
    }
    std::string matrix =
        Format("| file | holds | {0} | start |\n|---|---|---|---|\n", NameOf(damage));
    for (const auto& [name, bytes] : Snapshot) {
        const auto listed = ListedKeptFile(name);
        ASSERT_TRUE(listed) << name << " is written, but no list of the kept files names it";
        if (IsFolder(name) && IsOfAFileAlone(damage)) continue;
        // Of a replaced save kept, its progress stands for its files: the next replacement reads
        // that alone, and the others are copies that nothing reads again.
        if (IsReplacedSave(name) && !IsFolder(name) &&
            !name.ends_with(std::string("/") + ProgressStorageService::FILENAME_PROGRESS + ".bin"))
            continue;
        // The host lists its own folder before the tests' file layer is in place.
        if (name == HostFolder && damage == Damage::Unreadable) continue;
        // Content that cannot be installed again is the content window's to tell, as on a full
        // disk; nothing of the player's goes with it.
        if (damage == Damage::ReadOnly && listed->first.Holds == Holding::Content) continue;
        // A bundle is a zip file, read from the directory at its end: appended again, that names
        // the entries of its first copy, and it holds the package's content as it was installed.
        if (damage == Damage::Appended && listed->first.Holds == Holding::Content) continue;
        // A file that was not there then, or held the same, has no older version.
        if (damage == Damage::Older && Earlier.GetOr(name, bytes) == bytes) continue;
        if (damage == Damage::MuchOlder && FirstDay.Contains(name) && *FirstDay.Find(name) == bytes)
            continue;
        if (damage == Damage::WrongShape && !Reshaped(bytes)) continue;
        // Content comes back from the package whatever is done to it.
        if (damage == Damage::WrongKind &&
            (listed->first.Holds == Holding::Content || KindsIn(bytes) == 0))
            continue;
        if (damage == Damage::EdgeNumber &&
            (listed->first.Holds == Holding::Content || EdgesIn(bytes) == 0))
            continue;
        if (damage == Damage::OfAnotherInstall &&
            (listed->first.Holds == Holding::Content || AnotherInstall.GetOr(name, bytes) == bytes))
            continue;
        if (damage == Damage::NamedTwice &&
            (listed->first.Holds == Holding::Content || !NamedTwice(bytes, 0)))
            continue;
        if ((damage == Damage::Cut || damage == Damage::FlippedByte) &&
            (listed->first.Holds == Holding::Content ||
             BothCopies().Any([&](const auto& pair) { return pair.second == name; })))
            continue;
        SCOPED_TRACE(Format("{0}, {1}", name, NameOf(damage)));
        if (damage == Damage::Cut || damage == Damage::FlippedByte || damage == Damage::WrongKind ||
            damage == Damage::EdgeNumber || damage == Damage::NamedTwice) {
            const std::string cell = damage == Damage::Cut || damage == Damage::FlippedByte
                                         ? CutEverywhere(name, damage)
                                     : damage == Damage::WrongKind  ? KindEverywhere(name)
                                     : damage == Damage::NamedTwice ? NamedTwiceEverywhere(name)
                                                                    : EdgesEverywhere(name);
            if (cell.empty()) continue;
            matrix += Format("| {0} | {1} | {2} |\n", name, NameOf(listed->first.Holds), cell);
            continue;
        }
        matrix += Format("| {0} | {1} | {2} |\n", name, NameOf(listed->first.Holds),
                         Damaged({{name, damage}}));
    }
    // The last start still runs on the read-only disk: what its end cannot write is no failure.
    if (damage == Damage::ReadOnly) {
        FileSystem = nullptr;
        Quit();
        Logged.TakeErrors("Read-only file system");
    }
    std::printf("%s", matrix.c_str());
}

// Two files or folders at once, each damaged its own way: first both copies of each thing that is
// kept twice, then pairs picked at random. They cost no more than what the two held, and are told
// of as one alone is.
TEST_F(DamagedFilesTest, TwoAtOnceCostOnlyWhatTheyHeld) {
    std::mt19937 random(Seed());
    Play();
    const List<std::string> names = Snapshot.Keys();
    std::string matrix = "| first | second | outcome | start |\n|---|---|---|---|\n";
    const auto cell = [&](const std::pair<std::string, Damage>& first,
                          const std::pair<std::string, Damage>& second) {
        SCOPED_TRACE(Format("{0} {1}, {2} {3}", first.first, NameOf(first.second), second.first,
                            NameOf(second.second)));
        matrix += Format("| {0}, {1} | {2}, {3} | {4} |\n", first.first, NameOf(first.second),
                         second.first, NameOf(second.second), Damaged({first, second}));
    };
    for (const auto& [name, copy] : BothCopies())
        cell({name, Pick(random, name)}, {copy, Pick(random, copy)});
    for (int pair = 0; pair < 24; ++pair) {
        const auto first = Pick(random, names);
        const auto second = Pick(random, names);
        // One inside the other is damaged with it.
        if (second.first.starts_with(first.first) || first.first.starts_with(second.first))
            continue;
        cell(first, second);
    }
    std::printf("%s", matrix.c_str());
}

// Three at once, picked at random, and then every file at once: no more is lost than they held, and
// every loss is told.
TEST_F(DamagedFilesTest, ThreeAtOnceCostOnlyWhatTheyHeld) {
    std::mt19937 random(Seed());
    Play();
    const List<std::string> names = Snapshot.Keys();
    std::string matrix = "| damaged | outcome | start |\n|---|---|---|\n";
    for (int triple = 0; triple < 16; ++triple) {
        List<std::pair<std::string, Damage>> damages;
        for (int one = 0; one < 3; ++one) {
            const auto picked = Pick(random, names);
            const bool isWithin = damages.Any([&](const auto& other) {
                return picked.first.starts_with(other.first) ||
                       other.first.starts_with(picked.first);
            });
            if (!isWithin) damages.Add(picked);
        }
        const std::string named = Join(damages.Select([](const auto& damage) {
            return Format("{0}, {1}", damage.first, NameOf(damage.second));
        }),
                                       "; ");
        SCOPED_TRACE(named);
        matrix += Format("| {0} | {1} |\n", named, Damaged(damages));
    }
    // Then every file at once, all one way, as a disk that failed whole or a backup put back over
    // the folder leaves them (older, only those that were there then).
    for (const Damage damage :
         {Damage::Garbled, Damage::Zeros, Damage::Truncated, Damage::Older, Damage::MuchOlder}) {
        List<std::pair<std::string, Damage>> damages;
        for (const std::string& name : names)
            if (!IsFolder(name) && (damage != Damage::Older || Earlier.Contains(name)))
                damages.Add({name, damage});
        SCOPED_TRACE(Format("every file {0}", NameOf(damage)));
        matrix += Format("| every file, {0} | {1} |\n", NameOf(damage), Damaged(damages));
    }
    std::printf("%s", matrix.c_str());
}

// Damages that random picks found wrongly told or wrongly judged, played again. The save lost,
// with its copy, beside a file whose notice alone tells that the inn is safe: once the save's
// notice has told that a new game has begun, the others say nothing of the inn. One copy each of
// two keys that are kept twice, beside the gems' file: each key keeps its other copy, so nothing is
// lost and nothing told. The login's protected storage gone with its copy, alone or with the
// settings, as seeds of the damaged-file sequence found it (before it was kept twice), or with both
// copies of the login kept apart: the game signs in with a new account, and says so. The record of
// purchases gone with its copy beside a save that had one, the board that this install wrote, or
// the pieces that it held for a board to come: what was paid for in it may be missing, and the
// player is told; so too beside the host's folder lost, whose key's notice names the record with
// what the key locked. The protected storage of another install, brought whole with both copies of
// it and of its key: its login is not taken silently for this install's, nor are this device's gems
// moved to that install's account; it is set aside and told of as an unreadable one is.
TEST_F(DamagedFilesTest, DamagesFoundBeforeCostAndTellOnlyWhatTheyHeld) {
    IsAnotherInstallPlayed = true;
    Play();
    const std::string host = HostFolder;
    const std::string loginApart =
        Files::Combine(host + Host::DataFolder::ApartName, "LoginKey.value");
    const std::string loginApartCopy =
        Files::Combine(host + Host::DataFolder::ApartCopyName, "LoginKey.value");
    const List<std::pair<std::string, Damage>> cases[] = {
        {{"progress.bin", Damage::Empty},
         {"progress.bin.copy", Damage::Empty},
         {"installation_data.bin", Damage::Folder},
         {"installation_data.bin.copy", Damage::Folder}},
        {{"progress.bin", Damage::Empty},
         {"progress.bin.copy", Damage::Empty},
         {"generalStatistic.bin", Damage::Folder}},
        {{"progress.bin", Damage::Empty},
         {"progress.bin.copy", Damage::Empty},
         {host + "secrets.bin", Damage::Garbled},
         {host + "secrets.bin.copy", Damage::Garbled}},
        {{host + "secrets.key", Damage::Huge},
         {Files::Combine(host + Host::DataFolder::ApartName, "EncryptionKey.value"),
          Damage::Folder},
         {"coins_transactions.dat", Damage::FlippedBit}},
        {{host + "secrets.bin", Damage::Gone}, {host + "secrets.bin.copy", Damage::Gone}},
        {{host + "preferences.json", Damage::Empty},
         {host + "secrets.bin", Damage::Gone},
         {host + "secrets.bin.copy", Damage::Gone}},
        {{loginApart, Damage::Gone},
         {loginApartCopy, Damage::Gone},
         {host + "secrets.bin", Damage::Gone},
         {host + "secrets.bin.copy", Damage::Gone}},
        {{host + "preferences.json", Damage::Gone},
         {loginApart, Damage::Gone},
         {loginApartCopy, Damage::Gone},
         {host + "secrets.bin", Damage::Gone},
         {host + "secrets.bin.copy", Damage::Gone}},
        {{"installation_data.bin", Damage::Gone}, {"installation_data.bin.copy", Damage::Gone}},
        {{"installation_data.bin", Damage::Gone},
         {"installation_data.bin.copy", Damage::Gone},
         {host, Damage::Pipe}},
        {{MergeStorageService::FileName, Damage::Gone}},
        {{MergeRewardService::HeldFileName, Damage::Gone}},
        {{host + "secrets.bin", Damage::OfAnotherInstall},
         {host + "secrets.bin.copy", Damage::OfAnotherInstall},
         {host + "secrets.key", Damage::OfAnotherInstall},
         {host + "secrets.key.copy", Damage::OfAnotherInstall}},
        {{"coins_transactions.dat", Damage::Garbled},
         {"coins_transactions.dat.copy", Damage::Truncated}},
        {{"coins_transactions.dat", Damage::Gone},
         {"coins_transactions.dat.copy", Damage::Gone},
         {"progress.bin", Damage::Zeros},
         {"progress.bin.copy", Damage::Zeros}},
        {{"coins_transactions.dat", Damage::OfAnotherInstall},
         {"coins_transactions.dat.copy", Damage::OfAnotherInstall}},
        {{host + "preferences.json", Damage::Garbled},
         {"progress.bin", Damage::Older},
         {"progress.bin.copy", Damage::Older}},
        {{host + "preferences.json", Damage::MuchOlder},
         {"coins_transactions.dat", Damage::MuchOlder},
         {"coins_transactions.dat.copy", Damage::MuchOlder}},
    };
    for (const auto& damages : cases) {
        const std::string named = Join(damages.Select([](const auto& damage) {
            return Format("{0}, {1}", damage.first, NameOf(damage.second));
        }),
                                       "; ");
        SCOPED_TRACE(named);
        std::printf("%s: %s\n", named.c_str(), Damaged(damages).c_str());
    }
}

// Each file whose loss the player is told of, damaged or removed: the start after the one that told
// it tells it no more, though no board has opened since and nothing was held for one.
TEST_F(DamagedFilesTest, EachLossIsToldOnce) {
    Play();
    const std::string host = HostFolder;
    const List<std::pair<std::string, Damage>> cases[] = {
        {{"progress.bin", Damage::Garbled}, {"progress.bin.copy", Damage::Garbled}},
        {{"progress.bin", Damage::Gone}, {"progress.bin.copy", Damage::Gone}},
        {{"generalStatistic.bin", Damage::Garbled}},
        {{"installation_data.bin", Damage::Garbled},
         {"installation_data.bin.copy", Damage::Garbled}},
        {{"installation_data.bin", Damage::Gone}, {"installation_data.bin.copy", Damage::Gone}},
        {{MergeStorageService::FileName, Damage::Garbled}},
        {{MergeStorageService::FileName, Damage::Gone}},
        {{MergeRewardService::HeldFileName, Damage::Garbled}},
        {{MergeRewardService::HeldFileName, Damage::Gone}},
        {{host + "secrets.bin", Damage::Garbled}, {host + "secrets.bin.copy", Damage::Garbled}},
        {{host + "secrets.bin", Damage::Gone}, {host + "secrets.bin.copy", Damage::Gone}},
        {{Files::Combine(host + Host::DataFolder::ApartName, "LoginKey.value"), Damage::Gone},
         {Files::Combine(host + Host::DataFolder::ApartCopyName, "LoginKey.value"), Damage::Gone},
         {host + "secrets.bin", Damage::Gone},
         {host + "secrets.bin.copy", Damage::Gone}},
    };
    for (const auto& damages : cases) {
        SCOPED_TRACE(Join(damages.Select([](const auto& damage) {
            return Format("{0}, {1}", damage.first, NameOf(damage.second));
        }),
                          "; "));
        FileSystem = nullptr;
        Quit([&] {
            Restore();
            for (const auto& [name, damage] : damages) Spoil(name, damage);
        });
        StartGame();
        EXPECT_FALSE(Told().IsEmpty()) << "nothing was told";
        Quit();
        StartGame();
        Step();
        const List<std::string> again = Told();
        EXPECT_TRUE(again.IsEmpty()) << "told again: " << Join(again, " / ");
        Logged.TakeErrors("");
    }
}

// A start that mends what it finds damaged (takes the sound copy and writes the other again, sets
// aside what it cannot read and begins it anew, writes the settings again), killed after each
// change of a file that it and its end make, as a phone whose battery dies then: the start after
// holds what the whole mend held, nothing less and nothing twice, and where the mend had a loss to
// tell and the kill came before the player closed its first notice, the start after tells it: a
// notice put on screen may wait for frames behind another window, or be drawn late. What a start
// tells again it tells once, and the start after it tells nothing more.
struct Mend {
    const char* Name;
    List<std::pair<std::string, Damage>> Damages;
    // Something is lost, which the mend tells.
    bool IsALoss = false;
};

void PrintTo(const Mend& mend, std::ostream* out) { *out << mend.Name; }

class KilledWhileItMends : public DamagedFilesTest, public testing::WithParamInterface<Mend> {};

TEST_P(KilledWhileItMends, TheStartAfterHoldsWhatTheWholeMendHeld) {
    Play();
    // The mend played whole on a disk that notes its changes, and whether the player had begun to
    // close the notices before each of them.
    std::atomic<bool> isNoticeRead = false;
    const auto disk = std::make_shared<NotingDiskAnd<bool>>([&] { return isNoticeRead.load(); });
    std::optional<FolderAtStep> damaged;
    FileSystem = disk;
    Quit([&] {
        Restore();
        for (const auto& [name, damage] : GetParam().Damages) Spoil(name, damage);
        damaged.emplace(Folder);
    });
    const auto [told, mended] = Started([&] { isNoticeRead = true; });
    FileSystem = nullptr;
    Quit();
    Logged.TakeErrors("");
    const std::vector<NotingDisk::Step> steps = disk->Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(!told.IsEmpty(), GetParam().IsALoss) << Join(told, " / ");

    const std::string statistics = std::string(Data::GameStatisticService::FileName) + ".bin";
    const bool isOfTheStatisticsAlone =
        GetParam().Damages.All([&](const auto& damage) { return damage.first == statistics; });
    int untold = 0, beforeRead = 0, toldAgain = 0;
    List<std::string> toldSo;
    for (size_t count = 1; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files: {2}", count, steps.size(),
                            steps[count - 1].Path));
        bool isStatisticsGone = false;
        Quit([&] {
            damaged->PutBack(steps, count);
            isStatisticsGone = !fs::exists(PathOf(statistics));
        });
        const auto [again, now] = Started();
        ExpectHeldAsMended(now, mended);
        beforeRead += !disk->After(count);
        // Statistics found gone start afresh untold, as without a kill: nothing in them was
        // played or paid for.
        const bool mayGoUntold = isStatisticsGone && isOfTheStatisticsAlone;
        if (!told.IsEmpty() && !disk->After(count) && !mayGoUntold) {
            untold += again.IsEmpty();
            EXPECT_FALSE(again.IsEmpty()) << "never told: " << Join(told, " / ");
        }
        // Told again, it is told once: no notice twice in that start, and none at the next (the
        // next started once for each way of telling it again).
        for (const std::string& notice : again)
            EXPECT_EQ(again.CountIf([&](const std::string& n) { return n == notice; }), 1)
                << "told twice: " << notice;
        toldAgain += !again.IsEmpty();
        if (again.IsEmpty() || toldSo.Contains(Join(again, " / "))) continue;
        toldSo.Add(Join(again, " / "));
        Quit();
        const List<std::string> thrice = Started().first;
        EXPECT_TRUE(thrice.IsEmpty()) << "told once more: " << Join(thrice, " / ");
    }
    std::printf(
        "%s: killed after each of the %zu changes of files of the mend and its end, %d "
        "before its first notice was closed, %d told again at the next start (%d different) "
        "and not at the one after; held what the mend held%s\n",
        GetParam().Name, steps.size(), beforeRead, toldAgain, toldSo.Count(),
        untold ? ", SOME LOSSES UNTOLD" : "");
}

// The same mend on a disk that fills up at each of its writes in turn, as a phone's that another
// app fills meanwhile: the run plays on what it read, the player closes its notices and it ends on
// the full disk; the start after, with room again, holds what the whole mend held, and a loss that
// the mend told is told in one of the two runs.
TEST_P(KilledWhileItMends, TheDiskFullAtEachOfItsWritesCostsNoMoreThanTheMend) {
    Play();
    const auto damage = [&] {
        Restore();
        for (const auto& [name, damage] : GetParam().Damages) Spoil(name, damage);
    };
    const auto noting = std::make_shared<NotingDisk>();
    FileSystem = noting;
    Quit(damage);
    const auto [told, mended] = Started();
    FileSystem = nullptr;
    Quit();
    Logged.TakeErrors("");
    std::size_t writes = 0;
    for (const NotingDisk::Step& step : noting->Steps()) writes += step.Bytes.has_value();
    ASSERT_GT(writes, 0u);

    for (std::size_t room = 0; room < writes; ++room) {
        SCOPED_TRACE(Format("the disk full after {0} of the mend's {1} writes", room, writes));
        FileSystem = std::make_shared<FillingDisk>(room, "");
        Quit(damage);
        const List<std::string> toldOnTheFullDisk = Started().first;
        Quit([&] { FileSystem = nullptr; });
        Logged.TakeErrors("");
        const auto [toldAfter, now] = Started();
        ExpectHeldAsMended(now, mended);
        if (!told.IsEmpty())
            EXPECT_FALSE(toldOnTheFullDisk.IsEmpty() && toldAfter.IsEmpty())
                << "never told: " << Join(told, " / ");
    }
    std::printf("%s: the disk full after each of the %zu writes of the mend and its end; held what "
                "the mend held\n",
                GetParam().Name, writes);
}

// The save and the record of purchases gone beside a damaged copy, as a cleaner or a kill between
// the setting aside of the two leaves them: the copy is told of as the file would be.
const Mend Mends[] = {
    {"SaveFromItsCopy", {{"progress.bin", Damage::Garbled}}},
    {"SaveAndItsCopyDamaged",
     {{"progress.bin", Damage::Garbled}, {"progress.bin.copy", Damage::Truncated}},
     true},
    {"SaveAndItsCopyGone",
     {{"progress.bin", Damage::Gone}, {"progress.bin.copy", Damage::Gone}},
     true},
    {"SaveGoneAndItsCopyDamaged",
     {{"progress.bin", Damage::Gone}, {"progress.bin.copy", Damage::Garbled}},
     true},
    {"PurchasesFromTheirCopy", {{"installation_data.bin", Damage::Truncated}}},
    {"PurchasesAndTheirCopyDamaged",
     {{"installation_data.bin", Damage::Garbled}, {"installation_data.bin.copy", Damage::Zeros}},
     true},
    {"PurchasesGoneAndTheirCopyDamaged",
     {{"installation_data.bin", Damage::Gone}, {"installation_data.bin.copy", Damage::Garbled}},
     true},
    {"Statistics", {{"generalStatistic.bin", Damage::Garbled}}, true},
    {"GemsLedger", {{"coins_transactions.dat", Damage::Garbled}}},
    {"Board", {{MergeStorageService::FileName, Damage::Garbled}}, true},
    {"BoardGone", {{MergeStorageService::FileName, Damage::Gone}}, true},
    {"HeldPieces", {{MergeRewardService::HeldFileName, Damage::Empty}}, true},
    {"HeldPiecesGone", {{MergeRewardService::HeldFileName, Damage::Gone}}, true},
    {"Settings", {{".harthold/preferences.json", Damage::Garbled}}},
    {"SettingsAndSave",
     {{".harthold/preferences.json", Damage::Empty}, {"progress.bin", Damage::FlippedBit}}},
    {"LoginFromItsCopy", {{".harthold/secrets.bin", Damage::Garbled}}},
    {"LoginAndItsCopyDamaged",
     {{".harthold/secrets.bin", Damage::Garbled}, {".harthold/secrets.bin.copy", Damage::Empty}},
     true},
    {"SavesKeyFromItsCopy", {{".harthold/apart/EncryptionKey.value", Damage::Garbled}}},
    {"SavesKeyAndItsCopyGone",
     {{".harthold/apart/EncryptionKey.value", Damage::Gone},
      {".harthold/apart.copy/EncryptionKey.value", Damage::Gone}},
     true},
    // Two losses told one after the other, and a loss beside settings that must be read afresh.
    {"SaveAndBoard",
     {{"progress.bin", Damage::Garbled},
      {"progress.bin.copy", Damage::Garbled},
      {MergeStorageService::FileName, Damage::Truncated}},
     true},
    {"SettingsAndHeldPieces",
     {{".harthold/preferences.json", Damage::Garbled},
      {MergeRewardService::HeldFileName, Damage::Garbled}},
     true},
};

INSTANTIATE_TEST_SUITE_P(EachMend, KilledWhileItMends, testing::ValuesIn(Mends),
                         [](const auto& mend) { return std::string(mend.param.Name); });

// A data folder as the last release left it: its save files scrambled without a sum, and the login
// among the settings. It reads whole, with no word to the player, and what the game writes again
// takes the new form: summed, and the login apart.
TEST_F(DamagedFilesTest, ADataFolderOfTheLastReleaseReadsWholeAndIsWrittenAnew) {
    Play();
    const std::string host = HostFolder;
    const std::string apart = Files::Combine(host + Host::DataFolder::ApartName, "LoginKey.value");
    const std::string apartCopy =
        Files::Combine(host + Host::DataFolder::ApartCopyName, "LoginKey.value");
    const std::string settings = host + Host::DataFolder::PreferencesName;
    const Shared<ApiClientSdk::IEncryptor> encoder = ApiClientSdk::Encryption::CreateEncryptor(
        Json::Parse(*Files::WithoutCheckSum(*Snapshot.Find(
                        Files::Combine(host + Host::DataFolder::ApartName, "EncryptionKey.value"))))
            .AsString());
    Map<std::string, std::string> older;
    for (const auto& [name, bytes] : Snapshot) {
        if (!IsScrambled(name) || IsReplacedSave(name)) continue;
        const std::optional<std::string> text = Files::WithoutCheckSum(encoder->Decrypt(bytes));
        ASSERT_TRUE(text) << name << " carries no sum";
        older.Set(name, encoder->Encrypt(*text));
    }
    ASSERT_TRUE(older.Contains("progress.bin") && older.Contains("coins_transactions.dat"));
    const std::string login =
        Json::Parse(*Files::WithoutCheckSum(*Snapshot.Find(apart))).AsString();
    Quit([&] {
        Restore();
        for (const auto& [name, bytes] : older) Host::Disk().Write(PathOf(name), bytes);
        fs::remove(PathOf(apart));
        fs::remove(PathOf(apartCopy));
        Json values = Json::Parse(*Snapshot.Find(settings));
        values.Set(BackendApi::UserCredentials::LoginKey, Json(login));
        Host::Disk().Write(PathOf(settings), values.ToString());
    });
    StartGame();
    OpenTheBoard();
    Step();
    EXPECT_TRUE(Told().IsEmpty()) << Join(OtherNotices, " / ");
    EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 0);
    const Probes now = Measure();
    for (const auto& [holding, value] : Played)
        EXPECT_EQ(now.GetOr(holding, ""), value) << NameOf(holding);
    Quit();
    Logged.TakeErrors("");
    for (const auto& [name, bytes] : older) {
        EXPECT_TRUE(SetAside(name).IsEmpty()) << name << " is set aside";
        // Read whole, a file is written again when what it holds changes, or goes once taken.
        const std::optional<std::string> written = Host::Disk().Read(PathOf(name));
        if (written && *written != bytes)
            EXPECT_TRUE(Files::WithoutCheckSum(encoder->Decrypt(*written))) << name;
    }
    EXPECT_TRUE(
        Files::WithoutCheckSum(encoder->Decrypt(*Host::Disk().Read(PathOf("progress.bin")))));
    EXPECT_EQ(Host::Disk().Read(PathOf(apart)), std::optional(*Snapshot.Find(apart)));
    EXPECT_THAT(*Host::Disk().Read(PathOf(settings)),
                testing::Not(testing::HasSubstr(BackendApi::UserCredentials::LoginKey)));
}

// With the data folder's own folder emptied, the saves' key, the login and the settings go with it:
// the one notice names each of the six things lost, and fits its window in the device's language,
// whichever of the ten that is.
TEST_F(DamagedFilesTest, TheLostKeysNoticeOfEverythingFitsItsWindowInEveryLanguage) {
    Play();
    const char* lines[] = {"Save.KeyLost.Progress",  "Save.KeyLost.Statistics",
                           "Save.KeyLost.Purchases", "Save.KeyLost.Board",
                           "Save.KeyLost.Gems",      "Save.KeyLost.Login"};
    const char* shots = std::getenv("HARTHOLD_SHOTS");
    for (const LanguageCode language : Lang::LanguageFilter()) {
        const std::string name = Engine::NameOf(language);
        SCOPED_TRACE(name);
        Quit([&] {
            Restore();
            SpoilFolder(PathOf(HostFolder), Damage::Empty);
        });
        std::string locale = ToLower(name);
        if (locale == "pt_br") locale = "pt-BR";
        Outside<Application>().Locale = locale;
        Logged.TakeErrors("");
        // The board is told of at the start, though no event opens it.
        StartGame();
        ASSERT_TRUE(RunUntil([] { return TakesTaps(PopupType::ConfirmWindow); }, 5));
        ASSERT_EQ(Lang::CurrLanguage(), language);
        const Node& window = PopupManager::Instance()
                                 ->GetPopupByType<ConfirmWindow>(PopupType::ConfirmWindow)
                                 ->GetNode();
        const Text& description = *window.Find("Description")->GetComponent<Text>();
        EXPECT_THAT(window.Find("Title")->GetComponent<Text>()->GetText(),
                    testing::HasSubstr(Lang::Get("Save.KeyLostTitle", ESheet::Common)));
        for (const char* line : lines)
            EXPECT_THAT(description.GetText(), testing::HasSubstr(Lang::Get(line, ESheet::Common)))
                << line;
        EXPECT_TRUE(description.Fits() && !description.Block().HasCutWord)
            << "\"" << description.PlainText() << "\"";
        // A list reads from the left edge, each item's bullet under the last one's.
        int bullets = 0;
        for (const Engine::PlacedCharacter& placed : description.Block().Characters) {
            const char32_t code = description.Content().Characters[placed.Index].Code;
            // Japanese lists with its own middle dot.
            if (code != U'•' && code != U'・') continue;
            ++bullets;
            EXPECT_LT(placed.Position.x, 1) << "bullet " << bullets;
        }
        EXPECT_EQ(bullets, std::size(lines));
        if (shots) GameTest::Play(Format("screenshot {0}/key_lost_{1}.png", shots, name));
        GameTest::Play("tap ConfirmWindow/Yes \n wait 1");
        Logged.TakeErrors("");
    }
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
    case Damage::Pipe: return "Pipe";
    case Damage::OtherKind: return "OtherKind";
    case Damage::Zeros: return "Zeros";
    case Damage::FlippedBit: return "FlippedBit";
    case Damage::Older: return "Older";
    case Damage::MuchOlder: return "MuchOlder";
    case Damage::ReadOnly: return "ReadOnly";
    case Damage::WrongShape: return "WrongShape";
    case Damage::Cut: return "Cut";
    case Damage::WrongKind: return "WrongKind";
    case Damage::EdgeNumber: return "EdgeNumber";
    case Damage::Deep: return "Deep";
    case Damage::OfAnotherInstall: return "OfAnotherInstall";
    case Damage::NamedTwice: return "NamedTwice";
    case Damage::FlippedByte: return "FlippedByte";
    case Damage::InvalidUtf8: return "InvalidUtf8";
    case Damage::Unwritable: return "Unwritable";
    case Damage::UnwritableOnceRead: return "UnwritableOnceRead";
    case Damage::Appended: return "Appended";
    case Damage::Gone: return "Gone";
    }
    return "Unknown";
}

List<Way> Ways() {
    List<Way> ways;
    for (const Damage damage : Damages) {
        if (damage != Damage::Cut && damage != Damage::FlippedByte)
            ways.Add(Way{damage, 0});
        else
            for (std::size_t share = 0; share < CutShares; ++share) ways.Add(Way{damage, share});
    }
    return ways;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, EveryKeptFileDamaged, testing::ValuesIn(Ways()), [](const auto& way) {
        const std::string name = TestNameOf(way.param.Kind);
        const bool isDealt = way.param.Kind == Damage::Cut || way.param.Kind == Damage::FlippedByte;
        return !isDealt ? name : Format("{0}{1}of{2}", name, way.param.CutShare + 1, CutShares);
    });

} // namespace
} // namespace Testing
