#include "host/storage/disk.h"

#include "host/descriptor.h"

#include <array>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace Host {

namespace {

constexpr std::size_t ReadChunkSize = 64 * 1024;

[[noreturn]] void Throw(int number, const std::string& verb, const std::string& path) {
    const std::string message =
        "Cannot " + verb + " " + path + ": " + std::generic_category().message(number);
    // Reading a file that may not be read is no matter of storage.
    if (verb != "read" && IsStorageRefusal(number)) throw StorageError(message);
    throw FileError(message);
}

void ThrowIfFailed(const std::error_code& error, const std::string& verb, const std::string& path) {
    if (error) Throw(error.value(), verb, path);
}

} // namespace

bool IsStorageRefusal(int number) {
    return number == ENOSPC || number == EDQUOT || number == EROFS || number == EACCES ||
           number == EPERM;
}

void ThrowFileError(const std::string& verb, const std::string& path) { Throw(errno, verb, path); }

bool Disk::Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool Disk::HasEntry(const std::string& path) {
    struct stat status{};
    return lstat(path.c_str(), &status) == 0;
}

bool Disk::IsLink(const std::string& path) {
    struct stat status{};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::optional<std::string> Disk::Read(const std::string& path, std::size_t mostBytes) {
    // Not blocking: a pipe in the place of a file must not hold the game before it is refused.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    if (!file) ThrowFileError("read", path);
    struct stat status{};
    if (fstat(file.Number(), &status) != 0) ThrowFileError("read", path);
    if (!S_ISREG(status.st_mode)) throw FileError("Cannot read " + path + ": it is no file");
    const auto tooLong = [&] {
        return FileError(Format("Cannot read {0}: it is longer than {1} bytes", path, mostBytes));
    };
    if (static_cast<std::size_t>(status.st_size) > mostBytes) throw tooLong();

    // A file that grows while it is read is still read only so far.
    std::string bytes;
    std::array<char, ReadChunkSize> chunk;
    while (const ssize_t count =
               TEMP_FAILURE_RETRY(read(file.Number(), chunk.data(), chunk.size()))) {
        if (count < 0) ThrowFileError("read", path);
        bytes.append(chunk.data(), count);
        if (bytes.size() > mostBytes) throw tooLong();
    }
    return bytes;
}

int OpenForWriting(const std::string& path) {
    // What stands in the place of the file and is none goes first: a pipe, whose opening would
    // wait for a reader for ever; a link, which would be written through; a folder.
    struct stat status{};
    if (lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                S_IRUSR | S_IWUSR);
}

void Disk::Write(const std::string& path, std::string_view bytes) {
    const Descriptor file(OpenForWriting(path));
    if (!file) ThrowFileError("write", path);
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(file.Number(), bytes.data(), bytes.size()));
        if (count < 0) ThrowFileError("write", path);
        bytes.remove_prefix(count);
    }
}

void Disk::Sync(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file || fsync(file.Number()) != 0) ThrowFileError("sync", path);
}

void Disk::Rename(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) ThrowFileError("rename", from);
}

void Disk::Remove(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    ThrowIfFailed(error, "delete", path);
}

void Disk::CreateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    ThrowIfFailed(error, "create", path);
}

List<std::string> Disk::NamesIn(const std::string& folder) {
    List<std::string> names;
    if (!Exists(folder)) return names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.Add(entry.path().filename());
    }
    ThrowIfFailed(error, "list", folder);
    names.Sort(std::less());
    return names;
}

} // namespace Host
