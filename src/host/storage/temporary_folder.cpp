#include "host/storage/temporary_folder.h"

#include "engine/platform/files.h"
#include "host/storage/disk.h"

#include <cstdlib>
#include <filesystem>

namespace Host {

TemporaryFolder::TemporaryFolder()
    : _path(std::filesystem::temp_directory_path() / "harthold-XXXXXX") {
    if (!mkdtemp(_path.data())) ThrowFileError("create", _path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TemporaryFolder::Add(const std::string& name, const std::string& content) const {
    const std::string path = Files::Combine(_path, name);
    Disk disk;
    disk.CreateFolder(Files::FolderOf(path));
    disk.Write(path, content);
    return path;
}

} // namespace Host
