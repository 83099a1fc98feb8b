// One of the scrambled files in the player's data folder.
#pragma once

#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "state/serialization/serialization_factory.h"

namespace Source {

template <class T> class SaveFile {
public:
    explicit SaveFile(std::string_view name)
        : _path(Files::Combine(CorvaneConstants::PersistentDataPath(), name)) {}

    // Empty when the file is missing, or was unreadable and has been set aside.
    Shared<T> Load() const {
        Shared<T> record;
        Utils::TryLoadData(_path, record, Extension, SerializationFactory::IsEncryptionEnabled);
        return record;
    }

    // `written` is told on the main thread whether the write reached the disk.
    void Save(const Shared<T>& record, Action<bool> written = {}) const {
        Utils::Save(_path, record, Extension, SerializationFactory::IsEncryptionEnabled,
                    std::move(written));
    }

    // With its extension.
    std::string FilePath() const { return _path + Extension; }

private:
    static constexpr const char* Extension = ".bin";

    std::string _path;
};

} // namespace Source
