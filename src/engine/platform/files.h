// Files on the device. There is one way of writing: temporary file, sync, rename, so a file is
// always the old one or the new one. Any thread may call these; a failure throws a FileError.
#pragma once

#include "engine/base/list.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The single steps, which the host provides and a test can make fail one by one.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    // Empty when there is no such file.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    // Creates or truncates. The file is for its owner's eyes only.
    virtual void Write(const std::string& path, std::string_view bytes) = 0;
    // Of a file or a folder.
    virtual void Sync(const std::string& path) = 0;
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    // A file, or a folder with all it holds. What is missing is no failure.
    virtual void Remove(const std::string& path) = 0;
    // With the folders above it.
    virtual void CreateFolder(const std::string& path) = 0;
    // Ordered; none for a missing folder.
    virtual List<std::string> NamesIn(const std::string& folder) = 0;
};

namespace Files {

// "a" and "b" give "a/b".
std::string Combine(std::string_view folder, std::string_view name);
std::string FolderOf(std::string_view path);
// True for a name from outside that stays below the folder it is combined with: not absolute, and
// without a ".." step.
bool StaysInside(std::string_view relativePath);

// A file or a folder.
bool Exists(const std::string& path);
// Empty when there is no such file.
std::optional<std::string> Read(const std::string& path);
// Creates the folder when it is missing.
void Write(const std::string& path, std::string_view bytes);
// The last two steps of `Write`, for a temporary file that was filled some other way.
void MoveIntoPlace(const std::string& temporaryPath, const std::string& path);
// Renames a file that cannot be read to a free name beside it, and returns that path.
std::string SetAside(const std::string& path);

void CreateFolder(const std::string& path);
// A file, or a folder with all it holds. What is missing is no failure.
void Delete(const std::string& path);
// Spares the names that start with a dot: the host keeps the preferences under one.
void EmptyFolder(const std::string& folder);

} // namespace Files

} // namespace Engine
