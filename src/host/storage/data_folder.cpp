#include "host/storage/data_folder.h"

#include "host/storage/disk.h"

#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>

namespace Host {

namespace {

constexpr const char* HostFolderName = ".harthold";

std::string CreatedFolder(const std::string& path) {
    Disk().CreateFolder(path);
    return std::filesystem::canonical(path);
}

// The XDG rules treat a relative path as not set.
std::optional<std::string> PathInEnvironment(const char* variable) {
    const char* path = std::getenv(variable);
    return path && *path == '/' ? std::optional<std::string>(path) : std::nullopt;
}

// A name in the data folder itself that one of the files or folders the game keeps goes by: its
// own, or one that its copy, a write under way or a damaged one set aside gives it.
bool IsNameOf(const KeptFile& file, const std::string& name) {
    const std::string first = Split(file.Pattern, '/')[0];
    return name == first || name.starts_with(first + ".");
}

// Only the game's files, its save among them.
bool IsTheGamesWithoutItsHostFolder(const List<std::string>& names,
                                    const List<KeptFile>& gameFiles) {
    const auto isGames = [&](const std::string& name) {
        return gameFiles.Any([&](const KeptFile& file) { return IsNameOf(file, name); });
    };
    const auto isOfTheSave = [&](const std::string& name) {
        return gameFiles.Any([&](const KeptFile& file) {
            return file.Holds == Holding::Progress && IsNameOf(file, name);
        });
    };
    return names.All(isGames) && names.Any(isOfTheSave);
}

} // namespace

std::string DataFolder::DefaultPath() {
    if (const auto dataHome = PathInEnvironment("XDG_DATA_HOME")) return *dataHome + "/harthold";
    if (const auto home = PathInEnvironment("HOME")) return *home + "/.local/share/harthold";
    throw FileError("There is no home folder; name a data folder with --data-dir");
}

std::string DataFolder::DefaultStorePath() {
    if (const auto dataHome = PathInEnvironment("XDG_DATA_HOME"))
        return *dataHome + "/harthold-store";
    if (const auto home = PathInEnvironment("HOME")) return *home + "/.local/share/harthold-store";
    throw FileError("There is no home folder; name the store's folder with --store-dir");
}

DataFolder::DataFolder(const std::string& path, const List<KeptFile>& gameFiles)
    : _path(CreatedFolder(path)), _lock(open(_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!_lock) ThrowFileError("open", _path);
    if (flock(_lock.Number(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) ThrowFileError("lock", _path);
        throw FileError("The data folder " + _path + " is in use by another instance of the game");
    }

    Disk disk;
    const List<std::string> names = disk.NamesIn(_path);
    if (!names.IsEmpty() && !names.Contains(HostFolderName) &&
        !IsTheGamesWithoutItsHostFolder(names, gameFiles)) {
        throw FileError("The data folder " + _path + " holds files that are not the game's");
    }
    // Something that is no folder where the host keeps its files (a file, a pipe, a link to a
    // device) would stop every start: it goes aside, as a damaged file does. The game's own files
    // cannot be read without the key kept there, and say so. A link to a folder is the player's
    // own doing, and is followed.
    const std::string hostFolder = Files::Combine(_path, HostFolderName);
    if (const auto aside = Files::SetAsideUnlessFolder(disk, hostFolder, true))
        Log::Error(Format("{0} is no folder ({1}); it is set aside as {2}", hostFolder, aside->Why,
                          aside->KeptAs));
    disk.CreateFolder(Files::Combine(_path, HostFolderName));
}

const List<KeptFile>& DataFolder::KeptFiles() {
    const auto inHostFolder = [](const std::string& name) {
        return Files::Combine(HostFolderName, name);
    };
    static const List<KeptFile> files{
        {inHostFolder(PreferencesName), Holding::Settings},
        {inHostFolder(Files::Combine(ApartName, "*")), Holding::Key, true},
        {inHostFolder(Files::Combine(ApartCopyName, "*")), Holding::Key, true},
        {inHostFolder(SecretsName), Holding::Login, true},
        {inHostFolder(SecretsKeyName), Holding::Key, true},
        {inHostFolder(DeviceIdName), Holding::Other},
        {inHostFolder(NotificationsName), Holding::Other},
        // The folders themselves: the host's holds the key of every save, in two folders of
        // their own.
        {inHostFolder(""), Holding::Key},
        {inHostFolder(Files::Combine(ApartName, "")), Holding::Key, true},
        {inHostFolder(Files::Combine(ApartCopyName, "")), Holding::Key, true},
    };
    return files;
}

std::string DataFolder::HostFile(const std::string& name) const {
    return Files::Combine(Files::Combine(_path, HostFolderName), name);
}

} // namespace Host
