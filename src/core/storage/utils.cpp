#include "core/storage/utils.h"

#include "backend_client/results/api_response_extensions.h"
#include "core/storage/corvane_constants.h"
#include "engine/async/threads.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/scene/frame_loop.h"
#include "services/analytics/firebase_service.h"
#include "state/serialization/serialization_factory.h"

#include <atomic>

namespace Source::Utils {

namespace {

// The one thread that writes every save file.
struct SaveQueue : Object {
    SaveQueue() {
        FrameLoop::Current().Quitting.Add(this, [this] { Writer.WaitUntilIdle(); });
    }

    Worker Writer;
    Signal<std::string, bool> Written;
    std::atomic<int> Refused = 0;
    // Set once the player's files are deleted: nothing is written again in this run.
    bool IsUserDeleted = false;
};

// Where the save files that could not be read in this run are kept, by their path.
struct UnreadableFiles {
    Map<std::string, std::string> KeptAs;
};

// The files found unreadable or missing whose loss the player has not been told of yet, by their
// path, each with where it is kept (empty for one that was missing), as a JSON object. Kept apart
// from the settings, and written before this run writes anything in their place: a game ended
// before the notice showed finds a sound file there at its next start, and only this tells it
// what was lost.
constexpr const char* UntoldLossesKey = "UntoldLosses";

Json UntoldLosses() {
    Json losses = Json::MakeObject();
    Guarded([&] {
        const std::string text = Outside<IPreferences>().GetString(UntoldLossesKey);
        if (IsBlank(text)) return;
        Json read = Json::Parse(text);
        if (read.IsObject()) losses = std::move(read);
    });
    return losses;
}

void KeepUntoldLosses(const Json& losses) {
    Guarded([&] {
        IPreferences& preferences = Outside<IPreferences>();
        preferences.KeepApart(UntoldLossesKey);
        if (losses.GetMembers().IsEmpty()) {
            if (!preferences.HasKey(UntoldLossesKey)) return;
            preferences.DeleteKey(UntoldLossesKey);
        } else {
            preferences.SetString(UntoldLossesKey, losses.ToString());
        }
        preferences.Save();
    });
}

// Where `Files::SetAside` puts `path`: the first free name of its kind.
std::string SetAsideName(const std::string& path) {
    IFileSystem& disk = Outside<IFileSystem>();
    const std::string stem = path + ".unreadable";
    std::string name = stem;
    for (int number = 2; disk.HasEntry(name); ++number) name = stem + ToText(number);
    return name;
}

// Sets `path` aside as the unreadable `named`, and notes it untold: before it goes, as where it
// goes, since a game ended between the two finds it gone, and with the settings that mark it lost
// too (the held pieces), nothing else tells of it.
std::string SetAsideUnreadableAs(const std::string& path, const std::string& named) {
    Guarded([&] { NoteLossUntold(named, SetAsideName(path)); });
    std::string keptAs = path;
    try {
        keptAs = Files::SetAside(path);
    } catch (const FileError& failure) {
        // A disk that takes no changes, as one mounted read-only after errors, leaves the file
        // where it lies: that is where it is kept, and where the player is told to find it.
        Log::Warning(Format("{0} cannot be set aside: {1}", path, failure.what()));
    }
    Log::Warning(Format("{0} cannot be read; kept as {1}", path, keptAs));
    Global<UnreadableFiles>().KeptAs.Set(named, keptAs);
    NoteLossUntold(named, keptAs);
    return keptAs;
}

// False when `work` failed.
bool Reporting(std::string_view heading, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        Log::Error(Format("{0}\nE1: {1}\n", heading,
                          ApiClientSdk::ApiResponseExtensions::ExceptionToString(failure)));
        return false;
    }
}

int VersionPart(const List<std::string>& parts, int index) {
    if (!parts.HasIndex(index) || parts[index].empty()) return 0;
    const std::optional<int> number = ParseInt(parts[index]);
    if (!number) throw FormatError("Not a part of a version: " + parts[index]);
    return *number;
}

} // namespace

std::string CopyOf(const std::string& file) { return file + ".copy"; }

void Detail::Save(const std::string& path, const std::function<std::string()>& serialize,
                  const std::string& ext, bool encoded, Action<bool> written, bool isKeptTwice) {
    static constexpr std::string_view failed = "Save FAILED:";
    if (const auto& analytics = Get::Service<FirebaseService>())
        analytics->SendCrashlyticsLog("Save prograss " + path);
    if (!serialize) return Log::Error("Attempt to save NULL data, " + path);
    if (IsUserDeleted()) return Log::Info("Not saved, as the player's files are deleted: " + path);

    Reporting(failed, [&] {
        const auto write = [file = path + ext, text = serialize(),
                            encoder = encoded ? SerializationFactory::EncoderForWriting() : nullptr,
                            isKeptTwice] {
            const std::string bytes =
                encoder ? SerializationFactory::Scrambled(text, *encoder) : text;
            Files::Write(file, bytes);
            if (isKeptTwice) Files::Write(CopyOf(file), bytes);
        };
        // Background work of the game: a host on virtual time lets no time pass while it runs.
        // A write dropped unstarted breaks its promise, which ends the wait as well.
        auto done = std::make_shared<std::promise<void>>();
        CountAsBackgroundJob(done->get_future());
        SaveQueue& queue = Global<SaveQueue>();
        queue.Writer.Enqueue(
            [write, main = MainThread::Current(), path, written, done, &refused = queue.Refused] {
                const bool isWritten = Reporting(failed, write);
                if (!isWritten) ++refused;
                main.Post([path, isWritten, written] {
                    written(isWritten);
                    Global<SaveQueue>().Written(path, isWritten);
                });
                done->set_value();
            });
    });
}

bool Detail::TryLoad(const std::string& filePath,
                     const std::function<void(const std::string&)>& parse, const std::string& ext,
                     bool encoded) {
    Log::Info("LoadProgress Start. Path: " + filePath);
    const std::string file = filePath + ext;
    bool exists = false;
    Guarded([&] { exists = Files::Exists(file); });
    if (!exists) return false;

    const Data::Serialization::DataProviders::FileGameDataReader reader(file);
    const bool isRead =
        Reporting("Load FAILED:", [&] { parse(SerializationFactory::ReadText(reader, encoded)); });
    // The caller starts afresh and will save; what may still be recovered must survive that.
    if (!isRead) Guarded([&] { SetAsideUnreadable(file); });
    return true;
}

Detail::KeptTwice
Detail::TryLoadNewer(const std::string& file,
                     const std::function<std::int64_t(int, const std::string&)>& parse,
                     bool encoded) {
    Log::Info("LoadProgress Start. Path: " + file);
    const std::string paths[] = {file, CopyOf(file)};
    std::optional<std::string> bytes[2];
    std::optional<std::int64_t> writes[2];
    bool isDamaged[2] = {false, false};
    KeptTwice found;
    std::string failure;
    for (int copy = 0; copy < 2; ++copy) {
        bool exists = false;
        Guarded([&] { exists = Files::Exists(paths[copy]); });
        if (!exists) continue;
        found.IsThere = true;
        try {
            bytes[copy] = Files::Read(paths[copy], Files::MostKeptFileBytes);
            if (!bytes[copy]) throw FileError("File doesn't exist: " + paths[copy]);
            writes[copy] = parse(copy, encoded ? SerializationFactory::Unscrambled(*bytes[copy])
                                               : *bytes[copy]);
        } catch (const std::exception& error) {
            Log::Warning(Format("{0} cannot be read: {1}", paths[copy], error.what()));
            if (failure.empty()) failure = error.what();
            isDamaged[copy] = true;
            bytes[copy].reset();
        }
    }
    if (writes[0] || writes[1]) found.Taken = !writes[0] || writes[1] > writes[0] ? 1 : 0;
    if (found.IsThere && !found.Taken)
        Log::Error(Format("Load FAILED:\nE1: {0}: {1}\n", file, failure));
    // What may still be recovered survives the fresh start, or the copy's rewrite; told of only
    // when nothing could be read.
    // With neither sound, the first damaged one is told of under the file's name, the copy where
    // the file itself is gone: else a new start would begin in its place without a word.
    bool isToldOf = false;
    for (int copy = 0; copy < 2; ++copy) {
        if (!isDamaged[copy]) continue;
        if (!found.Taken && !isToldOf) {
            isToldOf = true;
            Guarded([&] { SetAsideUnreadableAs(paths[copy], file); });
            continue;
        }
        Guarded([&] {
            Log::Warning(
                Format("{0} is damaged; kept as {1}", paths[copy], Files::SetAside(paths[copy])));
        });
    }
    if (!found.Taken) return found;
    // Both again as the one taken, the file first, as each write makes them.
    for (int copy = 0; copy < 2; ++copy) {
        if (bytes[copy] == bytes[*found.Taken]) continue;
        Guarded([&] { Files::Write(paths[copy], *bytes[*found.Taken]); });
    }
    return found;
}

std::string SetAsideUnreadable(const std::string& path) { return SetAsideUnreadableAs(path, path); }

std::optional<std::string> KeptUnreadable(const std::string& path) {
    if (const std::string* keptAs = Global<UnreadableFiles>().KeptAs.Find(path)) return *keptAs;
    const Json losses = UntoldLosses();
    const Json* untold = losses.Find(path);
    if (!untold || !untold->IsString() || untold->AsString().empty()) return std::nullopt;
    return untold->AsString();
}

void NoteLossUntold(const std::string& path, const std::string& keptAs) {
    Json losses = UntoldLosses();
    if (const Json* noted = losses.Find(path); noted && *noted == Json(keptAs)) return;
    losses.Set(path, Json(keptAs));
    KeepUntoldLosses(losses);
}

bool IsMissingUntold(const std::string& path) {
    const Json losses = UntoldLosses();
    const Json* untold = losses.Find(path);
    return untold && untold->IsString() && untold->AsString().empty();
}

void ForgetUntoldLosses() { KeepUntoldLosses(Json::MakeObject()); }

void FinishPendingWrites() { Global<SaveQueue>().Writer.WaitUntilIdle(); }

int RefusedWrites() { return Global<SaveQueue>().Refused; }

Signal<std::string, bool>& OnSaveWritten() { return Global<SaveQueue>().Written; }

namespace {

std::string DeletionMarkPath() {
    return Files::Combine(CorvaneConstants::PersistentDataPath(), DeletionNoteName);
}

void DeletePlayersFiles() {
    Files::EmptyFolder(CorvaneConstants::PersistentDataPath());
    Files::Delete(DeletionMarkPath());
}

} // namespace

void DeleteUser() {
    SaveQueue& queue = Global<SaveQueue>();
    // Whatever the game would still write while it quits would be locked with the key that went
    // with the account, and be told of as lost at the next start.
    queue.IsUserDeleted = true;
    queue.Writer.DiscardQueued();
    FinishPendingWrites();
    DeletePlayersFiles();
}

bool IsUserDeleted() { return Global<SaveQueue>().IsUserDeleted; }

void BeginDeletingUser(const std::string& login) {
    if (Guarded([&] { Files::Write(DeletionMarkPath(), login); })) return;
    DeleteUser();
    Files::Write(DeletionMarkPath(), login);
}

bool IsDeletionUnfinished() { return Files::Exists(DeletionMarkPath()); }

std::string UnfinishedDeletionsLogin() {
    // A login is short: anything longer, or no file at all, names none.
    constexpr std::size_t mostBytes = 1024;
    try {
        return Files::Read(DeletionMarkPath(), mostBytes).value_or("");
    } catch (const FileError& error) {
        Log::Warning(Format("The note of a deletion cannot be read: {0}", error.what()));
        return "";
    }
}

void FinishUnfinishedDeletion() {
    Log::Warning("The deletion of the account was cut short; its files go now");
    DeletePlayersFiles();
}

void SetDeletionNoteAside() {
    try {
        const std::string keptAs = Files::SetAside(DeletionMarkPath());
        Log::Warning(Format("A note of a deletion names no account deleted here; it is kept as "
                            "{0}, and the player's files stay",
                            keptAs));
    } catch (const FileError& error) {
        Log::Warning(Format("A note of a deletion names no account deleted here, and cannot be "
                            "set aside: {0}; the player's files stay",
                            error.what()));
    }
}

int CompareVersion(const std::string& version1, const std::string& version2) {
    const List<std::string> first = Split(version1, '.');
    const List<std::string> second = Split(version2, '.');
    for (int i = 0; i < std::max(first.Count(), second.Count()); ++i) {
        const int a = VersionPart(first, i);
        const int b = VersionPart(second, i);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

double Median(List<float> numbers) {
    if (numbers.IsEmpty()) return 0;
    numbers.Sort(std::less());
    const int middle = numbers.Count() / 2;
    const bool isOdd = numbers.Count() % 2 == 1;
    return static_cast<double>(isOdd ? numbers[middle]
                                     : (numbers[middle - 1] + numbers[middle]) / 2);
}

} // namespace Source::Utils
