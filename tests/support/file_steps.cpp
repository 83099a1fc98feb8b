/*
 * Records the writes, renames and removals that reach the disk, refuses some of them on purpose,
 * and rebuilds a folder as it stood after a given number of them. The refusing disks throw before
 * they pass a call on, so a refused step is neither carried out nor recorded. FolderAtStep reads
 * the files when it is constructed, so it must be made before the recorded steps run; PutBack then
 * replays the first steps over that picture. Mutexes guard the records and counters, and readers
 * get copies.
 */
#include "support/file_steps.h"

#include "engine/platform/kits/stand_ins.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Testing {
namespace fs = std::filesystem;

void NotingDisk::Write(const std::string& path, std::string_view bytes) {
    Disk::Write(path, bytes);
    // Noted after the base call, so a write that throws leaves no step.
    Note({.Path = path, .Bytes = std::string(bytes)});
}

void NotingDisk::Rename(const std::string& from, const std::string& to) {
    Disk::Rename(from, to);
    // The target is asked whether it is a folder, since after the rename nothing is left under the
    // old name.
    Note({.Path = to, .From = from, .IsFolder = std::filesystem::is_directory(to)});
}

void NotingDisk::Remove(const std::string& path) {
    Disk::Remove(path);
    // A step with neither bytes nor a source stands for a removal.
    Note({.Path = path});
}

void NearlyFullDisk::Write(const std::string& path, std::string_view bytes) {
    // The room limits each write by itself and is not used up: with a room of 100, any number of
    // 100-byte writes pass and one of 101 is refused.
    if (bytes.size() > Room) {
        {
            const std::lock_guard lock(_refusedMutex);
            _refused.emplace_back(path, bytes.size());
        }
        throw StorageError("Cannot write " + path + ": No space left on device");
    }
    NotingDisk::Write(path, bytes);
}

std::vector<std::pair<std::string, std::size_t>> NearlyFullDisk::Refused() {
    // The copy is made under the lock, so the caller can walk it while another thread is still
    // writing.
    const std::lock_guard lock(_refusedMutex);
    return _refused;
}

// Describes the first refused write whose path contains `part`; an empty string means that there
// was none.
std::string NearlyFullDisk::RefusedOf(const std::string& part) {
    for (const auto& [path, bytes] : Refused())
        if (path.find(part) != std::string::npos)
            return path + ": " + std::to_string(bytes) + " bytes where the room is " +
                   std::to_string(Room);
    return {};
}

void FillingDisk::Write(const std::string& path, std::string_view bytes) {
    // An empty `_spared` spares nothing. It needs its own test, because an empty text is found in
    // every path.
    if (_spared.empty() || path.find(_spared) == std::string::npos) {
        const std::lock_guard lock(_countMutex);
        // With 2 left, two writes pass, and the third and every later one that is not spared is
        // refused. Spared writes do not lower the count.
        if (_left == 0) {
            _isFull = true;
            throw StorageError("Cannot write " + path + ": No space left on device");
        }
        --_left;
    }
    NotingDisk::Write(path, bytes);
}

void RefusingOnceDisk::Write(const std::string& path, std::string_view bytes) {
    {
        const std::lock_guard lock(_countMutex);
        // With 2 left, two writes pass and the third is refused. The reset then empties `_left`,
        // so all later writes pass.
        if (_left && (*_left)-- == 0) {
            _left.reset();
            _refused = path;
            throw StorageError("Cannot write " + path + ": No space left on device");
        }
    }
    NotingDisk::Write(path, bytes);
}

std::string RefusingOnceDisk::Refused() {
    const std::lock_guard lock(_countMutex);
    return _refused;
}

void FailingStepDisk::FailIfRefused(Failing step, const std::string& path) {
    // An empty `_part` matches every path, so the chosen step then fails for all files.
    if (step != _step || path.find(_part) == std::string::npos) return;
    {
        const std::lock_guard lock(_countMutex);
        ++_failed;
    }
    // errno is set just before each call, in place of the value that a failed system call would
    // leave.
    switch (step) {
    case Failing::Write: errno = ENOSPC; Host::ThrowFileError("write", path);
    case Failing::Sync: errno = EIO; Host::ThrowFileError("sync", path);
    case Failing::Rename: errno = EACCES; Host::ThrowFileError("rename", path);
    }
}

void FailingStepDisk::Write(const std::string& path, std::string_view bytes) {
    FailIfRefused(Failing::Write, path);
    NotingDisk::Write(path, bytes);
}

void FailingStepDisk::Sync(const std::string& path) {
    FailIfRefused(Failing::Sync, path);
    NotingDisk::Sync(path);
}

void FailingStepDisk::Rename(const std::string& from, const std::string& to) {
    // Matched against the new name, so `_part` has to be found in the path the file is to end at,
    // not in that of its temporary source.
    FailIfRefused(Failing::Rename, to);
    NotingDisk::Rename(from, to);
}

int FailingStepDisk::Failed() {
    const std::lock_guard lock(_countMutex);
    return _failed;
}

const char* FailingStepDisk::Describe(Failing step) {
    switch (step) {
    case FailingStepDisk::Failing::Write: return "its write refused";
    case FailingStepDisk::Failing::Sync: return "its sync failing";
    case FailingStepDisk::Failing::Rename: return "its rename refused";
    }
    return "";
}

void SlowDisk::Sync(const std::string& path) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Disk::Sync(path);
}

bool FillingDisk::IsFull() {
    // Turns true with the first refused write, not when the last free one is used.
    const std::lock_guard lock(_countMutex);
    return _isFull;
}

std::vector<NotingDisk::Step> NotingDisk::Steps() {
    const std::lock_guard lock(_mutex);
    return _steps;
}

void NotingDisk::Note(Step step) {
    const std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
}

FolderAtStep::FolderAtStep(const std::string& folder) : _folders{folder} {
    // The store's record folder joins the picture only if a process exists to ask and the folder
    // is already there.
    if (Engine::Process::Exists()) {
        const std::string& store = Engine::Outside<Engine::StoreStandIn>().RecordFolder();
        if (!store.empty() && fs::is_directory(store)) _folders.push_back(store);
    }
    for (const std::string& each : _folders) {
        for (const auto& entry : fs::recursive_directory_iterator(each)) {
            // Only files are recorded, so an empty folder is not remembered.
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            _before[entry.path().string()] = bytes.str();
        }
    }
}

FailingStepDisk::Failing FailingStepDisk::InTurn(int number) {
    constexpr Failing steps[] = {Failing::Write, Failing::Sync, Failing::Rename};
    // 0 is a write, 1 a sync, 2 a rename, and 3 a write again.
    return steps[number % 3];
}

List<std::string> NamesPutInPlace(const std::vector<NotingDisk::Step>& steps) {
    List<std::string> names;
    for (const NotingDisk::Step& step : steps) {
        const std::string name = step.Path.substr(step.Path.rfind('/') + 1);
        // Counts only files that a rename put in place. Each name appears once, in the order of
        // its first rename.
        if (step.From && !step.IsFolder && !names.Contains(name)) names.Add(name);
    }
    return names;
}

bool IsBetweenAFileAndItsCopy(const std::vector<NotingDisk::Step>& steps, size_t count,
                              const std::string& name) {
    // Zero is turned away first, because `count - 1` would wrap around.
    if (count == 0 || count > steps.size()) return false;
    const NotingDisk::Step& last = steps[count - 1];
    // The slash makes the whole file name match: "old-save.json" does not pass for "save.json".
    return last.From && !last.IsFolder && last.Path.ends_with("/" + name);
}

void FolderAtStep::PutBack(const std::vector<NotingDisk::Step>& steps, size_t count) const {
    // Maps each path to the bytes it should hold; none marks a path that must not exist, which the
    // last loop then removes.
    std::map<std::string, std::optional<std::string>> files(_before.begin(), _before.end());
    // A `count` beyond the recorded steps replays them all.
    for (size_t i = 0; i < count && i < steps.size(); ++i) {
        const NotingDisk::Step& step = steps[i];
        if (step.From && step.IsFolder) {
            // A folder that is renamed takes what it holds along.
            const std::string inside = *step.From + "/";
            // Walks a copy, because the body adds entries to `files`.
            for (const auto& [path, bytes] : std::map(files)) {
                if (!path.starts_with(inside) || !bytes) continue;
                // Renaming /d/new to /d/cur moves /d/new/a to /d/cur/a: the part after the old
                // folder name, slash included, is kept.
                files[step.Path + path.substr(step.From->size())] = bytes;
                files[path] = std::nullopt;
            }
        } else if (step.From) {
            files[step.Path] = files[*step.From];
            // The old name stays in the map without bytes, so a file still lying there is deleted.
            files[*step.From] = std::nullopt;
        } else {
            // For a removal this stores none.
            files[step.Path] = step.Bytes;
            // A folder that is removed takes what it holds along.
            if (!step.Bytes)
                for (auto& [path, bytes] : files)
                    if (path.starts_with(step.Path + "/")) bytes = std::nullopt;
        }
    }
    // Files that exist now but are unknown to the replay, such as those written after the chosen
    // step, are marked for removal.
    for (const std::string& each : _folders) {
        for (const auto& entry : fs::recursive_directory_iterator(each)) {
            if (entry.is_regular_file() && !files.contains(entry.path().string()))
                files[entry.path().string()] = std::nullopt;
        }
    }
    for (const auto& [path, bytes] : files) {
        // What it held comes after it, and is written again if it is to be there. A file of a
        // folder that a file of its name has replaced is gone with the folder.
        std::error_code noFolder;
        if (fs::is_directory(fs::symlink_status(path)))
            fs::remove_all(path);
        else
            fs::remove(path, noFolder);
        if (!bytes) continue;
        // The parent may be missing, removed by a later step or by the loop above.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream file(path, std::ios::binary);
        file << *bytes;
        file.close();
        // A folder put back short, on a disk that the machine's other work filled for a moment,
        // would pass for a kill that lost what it held.
        if (!file) throw std::runtime_error("Cannot put back " + path);
    }
}

} // namespace Testing
