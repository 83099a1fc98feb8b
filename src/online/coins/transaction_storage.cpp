/*
 * Turns one JSON value into scrambled text kept in a file and its copy, and back. Reading
 * unscrambles and parses each copy before `take` judges it, and writing runs those steps in
 * reverse. Both test the same encryption flag, so a change to one needs its match in the other.
 */
#include "online/coins/transaction_storage.h"

#include "core/storage/corvane_constants.h"
#include "engine/base/process.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "state/serialization/serialization_factory.h"

namespace BackendApi::Detail {
namespace {

constexpr const char* Extension = ".dat";
} // namespace

// The members are built in the order of their declaration: `_path` needs `_name`, and `_copies`
// needs `_path`. The callback renames the main file itself and leaves any other path to
// `Files::SetAside`.
TransactionFile::TransactionFile(const std::optional<std::string>& name)
    : _name(name.value_or("")), _path(GetFilePath() + Extension),
      _copies(_path, Files::MostKeptFileBytes, [this](const std::string& path) {
          if (path != _path) return Files::SetAside(path);
          const std::string backup = BackupPath();
          Outside<IFileSystem>().Rename(path, backup);
          return backup;
      }) {}

std::string TransactionFile::GetFilePath() const {
    return Files::Combine(Source::CorvaneConstants::PersistentDataPath(), _name);
}

bool TransactionFile::Read(const std::function<void(const Json&)>& take) {
    const std::optional<std::string> taken = _copies.Read([&](std::string text) {
        if (Source::SerializationFactory::IsEncryptionEnabled)
            text = Source::SerializationFactory::Unscrambled(text);
        take(Json::Parse(text));
        return true;
    });
    // Taking nothing counts as a loss only if something was set aside.
    _isLost = !taken && !_copies.KeptAs().IsEmpty();
    if (_isLost)
        Log::Error("The gems file and its copy are damaged: the changes not yet sent in them are "
                   "lost");
    return taken.has_value();
}

void TransactionFile::Write(const Json& json) const {
    std::string text = json.ToIndentedString();
    if (Source::SerializationFactory::IsEncryptionEnabled)
        text = Source::SerializationFactory::Scrambled(
            text, *Source::SerializationFactory::EncoderForWriting());
    _copies.Write(text);
}

std::string TransactionFile::BackupPath() const {
    // The name "gems" gives "gems.", a new GUID and ".bak": `GetFilePath` leaves out ".dat".
    return Format("{0}.{1}.bak", GetFilePath(), Random::NewGuid());
}

void TransactionFile::BackupFile() const {
    Guarded([&] { Outside<IFileSystem>().Rename(_path, BackupPath()); });
}

} // namespace BackendApi::Detail
