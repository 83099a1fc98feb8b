/*
 * Loads a folder tree into memory by walking it recursively. Each file is keyed by its path
 * relative to the root, so callers can match paths without knowing where the folder lies.
 */
#include "pack/source_folder.h"

#include "engine/platform/files.h"

#include <filesystem>

namespace Pack {

namespace {

void ReadSourcesBelow(const std::string& root, const std::string& folder, MemoryFileSource& into) {
    for (const std::string& name : Outside<IFileSystem>().NamesIn(Files::Combine(root, folder))) {
        if (name.starts_with('.') || name.ends_with(".md")) continue;
        const std::string path = Files::Combine(folder, name);
        const std::string fullPath = Files::Combine(root, path);
        if (std::filesystem::is_directory(fullPath)) {
            ReadSourcesBelow(root, path, into);
        } else {
            // A file that cannot be read is kept as an empty one, not dropped.
            into.Files.Add(path, Files::Read(fullPath).value_or(""));
        }
    }
}

} // namespace

MemoryFileSource ReadSourceFolder(const std::string& folder) {
    MemoryFileSource files;
    ReadSourcesBelow(folder, "", files);
    return files;
}

} // namespace Pack
