#include "online/replaced_saves.h"

#include "content/cdn_utils.h"
#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/save_file.h"

#include <charconv>

namespace BackendApi {
namespace {

using Source::PlayerProgressData;
using Source::SaveFile;

// The single file that once held the replaced save, before each replacement had a folder.
constexpr const char* FormerReplacedSave = "progress_replaced.bin";
constexpr std::string_view WritingSuffix = ".writing";
// The mark of a folder still being filled.
constexpr char Unfinished = '.';

std::string Root() {
    return Files::Combine(Source::CorvaneConstants::PersistentDataPath(),
                          ReplacedSaves::FolderName);
}

// The number that a folder's name begins with; none for a name that is not a kept save's.
std::optional<int> NumberOf(std::string_view name) {
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end == name.data() || end == name.data() + name.size() ||
        *end != '_')
        return std::nullopt;
    return number;
}

const char* ProgressName() { return Source::ProgressStorageService::FILENAME_PROGRESS; }

// The live progress and its copy are not among them: they are written as the game holds it.
bool IsPartOfTheProgress(const std::string& name) {
    const SaveFile<PlayerProgressData> progress = Source::ProgressStorageService::File();
    const std::string path = Files::Combine(Source::CorvaneConstants::PersistentDataPath(), name);
    return !name.starts_with('.') && name != CDN::Utilities::CdnUtils::ContentFolder &&
           name != ReplacedSaves::FolderName && name != FormerReplacedSave &&
           !name.ends_with(WritingSuffix) && path != progress.FilePath() &&
           path != progress.CopyPath();
}

// Oldest first.
List<std::pair<int, std::string>> NumberedFolders() {
    List<std::pair<int, std::string>> numbered;
    for (const std::string& name : Outside<IFileSystem>().NamesIn(Root())) {
        if (const std::optional<int> number = NumberOf(name)) numbered.Add({*number, name});
    }
    numbered.Sort(std::less());
    return numbered;
}

// The progress in a kept folder; empty when it cannot be read.
Shared<PlayerProgressData> ProgressIn(const std::string& folder) {
    const std::string name = Files::Combine(
        Files::Combine(ReplacedSaves::FolderName, folder.substr(folder.rfind('/') + 1)),
        ProgressName());
    return SaveFile<PlayerProgressData>(name).Load();
}

// Keeps the newest folders up to the limit, and the one with the most progress while it has more
// than `present`; drops the others.
void DropOldest(const PlayerProgressData& present) {
    const List<std::string> folders = ReplacedSaves::Folders();
    const int firstKept = folders.Count() - ReplacedSaves::MostKept;
    if (firstKept <= 0) return;
    std::optional<std::string> furthest;
    Shared<PlayerProgressData> furthestProgress;
    for (const std::string& folder : folders) {
        const Shared<PlayerProgressData> progress = ProgressIn(folder);
        if (!progress || !ReplacedSaves::HasMoreProgress(*progress, present)) continue;
        if (furthestProgress && !ReplacedSaves::HasMoreProgress(*progress, *furthestProgress))
            continue;
        furthest = folder;
        furthestProgress = progress;
    }
    for (int i = 0; i < firstKept; ++i) {
        if (folders[i] == furthest) continue;
        Log::Info("The oldest kept replaced save is dropped: " + folders[i]);
        Files::Delete(folders[i]);
    }
}

} // namespace

List<std::string> ReplacedSaves::Folders() {
    return NumberedFolders().Select(
        [](const auto& entry) { return Files::Combine(Root(), entry.second); });
}

bool ReplacedSaves::HasMoreProgress(const PlayerProgressData& progress,
                                    const PlayerProgressData& than) {
    return std::pair(progress.PrestigeLevel, progress.StarsOfAllLocations()) >
           std::pair(than.PrestigeLevel, than.StarsOfAllLocations());
}

std::string ReplacedSaves::MakeFolder() {
    List<std::pair<int, std::string>> earlier;
    try {
        earlier = NumberedFolders();
    } catch (const FileError& failure) {
        // Something that cannot be listed in the folder's place (a file, a pipe, a link to a
        // device) is set aside, as a damaged kept file is: otherwise no save could ever be
        // replaced again.
        const std::string aside = Files::SetAside(Root());
        Log::Error(Format("{0} is no folder ({1}); it is set aside as {2}", Root(), failure.what(),
                          aside));
    }
    // What a game ended while it kept a save left behind.
    for (const std::string& name : Outside<IFileSystem>().NamesIn(Root())) {
        if (name.starts_with(Unfinished) && NumberOf(name.substr(1))) {
            Log::Info("A replaced save that was not kept whole goes: " + name);
            Files::Delete(Files::Combine(Root(), name));
        }
    }
    const int number = earlier.IsEmpty() ? 1 : earlier.Last().first + 1;
    const std::string folder =
        Files::Combine(Root(), Format("{0}{1}_{2}", Unfinished, number,
                                      DateTime::UtcNow().ToString("yyyyMMdd-HHmmss")));
    Files::CreateFolder(folder);
    return folder;
}

std::string ReplacedSaves::Keep(const Shared<PlayerProgressData>& replaced,
                                const PlayerProgressData& replacement) {
    return Keep(MakeFolder(), replaced, replacement);
}

std::string ReplacedSaves::Keep(const std::string& folder,
                                const Shared<PlayerProgressData>& replaced,
                                const PlayerProgressData& replacement) {
    // The files are copied as they are on disk, so the writes still queued go first.
    Source::Utils::FinishPendingWrites();
    const std::string name = folder.substr(folder.rfind('/') + 1);
    const std::string dataFolder = Source::CorvaneConstants::PersistentDataPath();
    bool isWhole = true;
    for (const std::string& file : Outside<IFileSystem>().NamesIn(dataFolder)) {
        if (!IsPartOfTheProgress(file)) continue;
        std::optional<std::string> bytes;
        try {
            bytes = Files::Read(Files::Combine(dataFolder, file));
        } catch (const FileError& failure) {
            // A folder of the host's, or a file that vanished meanwhile: not part of a save.
            Log::Info(Format("Not kept with the replaced save: {0} ({1})", file, failure.what()));
        }
        if (!bytes) continue;
        try {
            Files::Write(Files::Combine(folder, file), *bytes);
        } catch (const FileError& failure) {
            Log::Error(
                Format("The replaced save's {0} could not be kept: {1}", file, failure.what()));
            isWhole = false;
        }
    }
    // The progress as the game holds it, which may be ahead of its file.
    const std::string progressName =
        Files::Combine(Files::Combine(FolderName, name), ProgressName());
    Source::ProgressStorageService::File(progressName).Save(replaced);
    Source::Utils::FinishPendingWrites();
    isWhole = isWhole && SaveFile<PlayerProgressData>(progressName).Load();
    // Filled as far as it can be, it joins the kept ones.
    std::string kept = folder;
    if (name.starts_with(Unfinished)) {
        kept = Files::Combine(Root(), name.substr(1));
        Outside<IFileSystem>().Rename(folder, kept);
        Outside<IFileSystem>().Sync(Root());
    }
    // A copy that is not whole, as on a full disk, takes the place of none kept before it.
    if (isWhole)
        DropOldest(replacement);
    else
        Log::Error("The replaced save is not kept whole in " + kept + "; the earlier ones stay");
    return kept;
}

} // namespace BackendApi
