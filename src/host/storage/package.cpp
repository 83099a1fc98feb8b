/*
 * Finds the resources archive in a folder beside the running executable, reads it whole and unzips
 * it.
 */
#include "host/storage/package.h"

#include "engine/platform/bundle.h"
#include "host/storage/disk.h"

#include <filesystem>

namespace Host {

Package Package::BesideProgram() {
    // The link leads to the executable itself, so the working directory does not matter.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    const std::string folder = Files::Combine(Files::FolderOf(program), FolderName);
    const std::string path = Files::Combine(folder, ResourcesFileName);
    const std::optional<std::string> bytes = Disk().Read(path);
    if (!bytes) throw FileError("The game's resources are missing: " + path);
    return {folder, Unzip(*bytes)};
}

} // namespace Host
