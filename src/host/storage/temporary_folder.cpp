#include "host/storage/temporary_folder.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>

namespace Host {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view NamePrefix = "harthold-";
// What `mkdtemp` puts in the place of "XXXXXX".
constexpr std::size_t NameRandomLength = 6;
constexpr std::time_t YoungestLeftOverSeconds = 60;

bool IsNamedAsOurs(std::string_view name) {
    return name.size() == NamePrefix.size() + NameRandomLength && name.starts_with(NamePrefix);
}

// A lock of the whole folder, for reading: a data folder within it, or the folder itself serving
// as one, takes a lock of another kind.
struct flock WholeFolder(short type) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Held for as long as the descriptor is open, and let go by the system when its run ends however
// it ends.
bool Hold(const Descriptor& folder) {
    struct flock lock = WholeFolder(F_RDLCK);
    return folder && fcntl(folder.Number(), F_OFD_SETLK, &lock) == 0;
}

// Another descriptor holds it, in this run or another.
bool IsHeld(const Descriptor& folder) {
    struct flock lock = WholeFolder(F_WRLCK);
    return !folder || fcntl(folder.Number(), F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

Descriptor Opened(const std::string& folder) {
    return Descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

TemporaryFolder::TemporaryFolder()
    : _path(fs::temp_directory_path() / (std::string(NamePrefix) + "XXXXXX")) {
    static std::once_flag leftOversRemoved;
    std::call_once(leftOversRemoved, [] {
        Guarded([] {
            if (const int removed = RemoveLeftOvers(fs::temp_directory_path()))
                Log::Info(Format("Removed {0} temporary folders that ended runs left", removed));
        });
    });
    if (!mkdtemp(_path.data())) ThrowFileError("create", _path);
    _hold = Opened(_path);
    if (!Hold(_hold)) ThrowFileError("hold", _path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

std::string TemporaryFolder::Add(const std::string& name, const std::string& content) const {
    const std::string path = Files::Combine(_path, name);
    Disk disk;
    disk.CreateFolder(Files::FolderOf(path));
    disk.Write(path, content);
    return path;
}

int TemporaryFolder::RemoveLeftOvers(const std::string& parent) {
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
        const std::string path = entry.path().string();
        struct stat status{};
        if (!IsNamedAsOurs(entry.path().filename().string()) || lstat(path.c_str(), &status) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != getuid() ||
            std::time(nullptr) - status.st_mtime < YoungestLeftOverSeconds)
            continue;
        if (IsHeld(Opened(path))) continue;
        std::error_code notRemoved;
        fs::remove_all(path, notRemoved);
        removed += !notRemoved;
    }
    return removed;
}

} // namespace Host
