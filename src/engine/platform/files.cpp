#include "engine/platform/files.h"

#include "engine/base/process.h"
#include "engine/base/text.h"

namespace Engine::Files {

namespace {

constexpr std::string_view TemporarySuffix = ".writing";
constexpr std::string_view SetAsideSuffix = ".unreadable";

IFileSystem& Disk() { return Outside<IFileSystem>(); }

void RemoveIfPossible(const std::string& path) {
    try {
        Disk().Remove(path);
    } catch (const FileError&) {
        // The failure that led here is the one to report, and the next write truncates the file.
    }
}

} // namespace

std::string Combine(std::string_view folder, std::string_view name) {
    const bool needsSlash = !folder.empty() && !folder.ends_with('/');
    return std::string(folder).append(needsSlash ? "/" : "").append(name);
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

bool StaysInside(std::string_view relativePath) {
    return !relativePath.starts_with('/') && relativePath.find('\0') == std::string_view::npos &&
           !Split(relativePath, '/').Contains("..");
}

bool Exists(const std::string& path) { return Disk().Exists(path); }

std::optional<std::string> Read(const std::string& path) { return Disk().Read(path); }

void Write(const std::string& path, std::string_view bytes) {
    const std::string temporaryPath = path + std::string(TemporarySuffix);
    CreateFolder(FolderOf(path));
    try {
        Disk().Write(temporaryPath, bytes);
        MoveIntoPlace(temporaryPath, path);
    } catch (const FileError&) {
        RemoveIfPossible(temporaryPath);
        throw;
    }
}

void MoveIntoPlace(const std::string& temporaryPath, const std::string& path) {
    Disk().Sync(temporaryPath);
    Disk().Rename(temporaryPath, path);
    Disk().Sync(FolderOf(path));
}

std::string SetAside(const std::string& path) {
    const std::string stem = path + std::string(SetAsideSuffix);
    std::string freePath = stem;
    for (int number = 2; Exists(freePath); ++number) freePath = stem + ToText(number);
    Disk().Rename(path, freePath);
    return freePath;
}

void CreateFolder(const std::string& path) { Disk().CreateFolder(path); }

void Delete(const std::string& path) { Disk().Remove(path); }

void EmptyFolder(const std::string& folder) {
    for (const std::string& name : Disk().NamesIn(folder)) {
        if (!name.starts_with('.')) Delete(Combine(folder, name));
    }
}

} // namespace Engine::Files
