/*
 * Reads and writes save texts whole, and turns an absent read into a FileError, so callers need
 * not check for one.
 */
#include "state/serialization/data_providers.h"

#include "engine/assets/asset_library.h"
#include "engine/platform/files.h"

namespace Data::Serialization::DataProviders {

std::string FileGameDataReader::ReadAll() const {
    std::optional<std::string> text = Files::Read(_path, Files::MostKeptFileBytes);
    if (!text) throw FileError("File doesn't exist: " + _path);
    return std::move(*text);
}

void FileGameDataWriter::WriteAll(const std::string& data) const { Files::Write(_path, data); }

std::string ResourceGameDataReader::ReadAll() const {
    // The extension is added here: "a/b" opens "a/b.json", while the error names the path without
    // it.
    std::optional<std::string> text = Resources().ReadFile(_path + ".json");
    if (!text) throw FileError("Resource doesn't exist: " + _path);
    return std::move(*text);
}

} // namespace Data::Serialization::DataProviders
