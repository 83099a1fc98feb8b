// One of the scrambled files in the player's data folder.
#pragma once

#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "state/serialization/serialization_factory.h"

namespace Source {

template <class T> class SaveFile {
public:
    // How many times a record had been written when it was (see `Utils::TryLoadNewerData`).
    using WritesOf = std::function<std::int64_t(const T&)>;

    explicit SaveFile(std::string_view name)
        : _path(Files::Combine(CorvaneConstants::PersistentDataPath(), name)) {}
    // Kept twice, the file and its copy beside it (`CopyPath`), so that one damaged file loses
    // nothing.
    SaveFile(std::string_view name, WritesOf writesOf) : SaveFile(name) {
        _writesOf = std::move(writesOf);
    }

    // Empty when the file is missing, or was unreadable and has been set aside. Where it is kept
    // twice, `other` is given the one of the two that was not read, where it was sound too.
    Shared<T> Load(Shared<T>* other = nullptr) const {
        Shared<T> record;
        const bool encoded = SerializationFactory::IsEncryptionEnabled;
        if (_writesOf)
            Utils::TryLoadNewerData(_path, record, Extension, encoded, _writesOf, other);
        else
            Utils::TryLoadData(_path, record, Extension, encoded);
        return record;
    }

    // `written` is told on the main thread whether the write reached the disk.
    void Save(const Shared<T>& record, Action<bool> written = {}) const {
        Utils::Save(_path, record, Extension, SerializationFactory::IsEncryptionEnabled,
                    std::move(written), IsKeptTwice());
    }

    // With its extension.
    std::string FilePath() const { return _path + Extension; }
    bool IsKeptTwice() const { return static_cast<bool>(_writesOf); }
    std::string CopyPath() const { return Utils::CopyOf(FilePath()); }
    // The file, or its copy where it is kept twice.
    bool Exists() const {
        return Files::Exists(FilePath()) || (IsKeptTwice() && Files::Exists(CopyPath()));
    }

private:
    static constexpr const char* Extension = ".bin";

    std::string _path;
    WritesOf _writesOf;
};

} // namespace Source
