// The real file system.
#pragma once

#include "engine/platform/files.h"

namespace Host {

using namespace Engine;

class Disk : public IFileSystem {
public:
    bool Exists(const std::string& path) override;
    bool HasEntry(const std::string& path) override;
    bool IsLink(const std::string& path) override;
    std::optional<std::string> Read(const std::string& path, std::size_t mostBytes) override;
    std::optional<std::string> Read(const std::string& path) {
        return Read(path, Files::MostFileBytes);
    }
    void Write(const std::string& path, std::string_view bytes) override;
    void Sync(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    void Remove(const std::string& path) override;
    void CreateFolder(const std::string& path) override;
    List<std::string> NamesIn(const std::string& folder) override;
};

// A new file in the place of whatever is there, never waiting for a reader or writing through a
// link: its descriptor, or -1 with errno set.
int OpenForWriting(const std::string& path);

// "Cannot <verb> <path>: <reason>", with the reason that errno gives; a StorageError when the disk
// is full or refuses to be written.
// A full disk, a read-only one, or a folder that may not be written.
bool IsStorageRefusal(int errorNumber);
[[noreturn]] void ThrowFileError(const std::string& verb, const std::string& path);

} // namespace Host
