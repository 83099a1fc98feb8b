#include "online/coins/transaction_storage.h"

#include "core/storage/corvane_constants.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "state/serialization/serialization_factory.h"

namespace BackendApi::Detail {
namespace {

constexpr const char* Extension = ".dat";
constexpr int IndentWidth = 2;

void WriteIndented(const Json& json, int depth, std::string& text) {
    const std::string inner((depth + 1) * IndentWidth, ' ');
    const std::string outer(depth * IndentWidth, ' ');
    if (json.IsObject() && !json.GetMembers().IsEmpty()) {
        text += "{\n";
        const Json::Members& members = json.GetMembers();
        for (int i = 0; i < members.Count(); ++i) {
            text += inner + Json(members[i].Key).ToString() + ": ";
            WriteIndented(members[i].Value, depth + 1, text);
            text += i + 1 < members.Count() ? ",\n" : "\n";
        }
        text += outer + "}";
    } else if (json.IsArray() && !json.Items().IsEmpty()) {
        text += "[\n";
        for (int i = 0; i < json.Items().Count(); ++i) {
            text += inner;
            WriteIndented(json.Items()[i], depth + 1, text);
            text += i + 1 < json.Items().Count() ? ",\n" : "\n";
        }
        text += outer + "]";
    } else {
        text += json.ToString();
    }
}

} // namespace

TransactionFile::TransactionFile(const std::optional<std::string>& name)
    : _name(name.value_or("")), _path(GetFilePath() + Extension) {}

std::string TransactionFile::GetFilePath() const {
    return Files::Combine(Source::CorvaneConstants::PersistentDataPath(), _name);
}

std::optional<Json> TransactionFile::Read() const {
    std::optional<std::string> text = Files::Read(_path);
    if (!text) return std::nullopt;
    if (Source::SerializationFactory::IsEncryptionEnabled)
        text = Source::SerializationFactory::Encoder()->Decrypt(*text);
    return Json::Parse(*text);
}

void TransactionFile::Write(const Json& json) const {
    std::string text;
    WriteIndented(json, 0, text);
    if (Source::SerializationFactory::IsEncryptionEnabled)
        text = Source::SerializationFactory::EncoderForWriting()->Encrypt(text);
    Files::Write(_path, text);
}

void TransactionFile::BackupFile() const {
    Guarded([&] {
        const std::string backup = Format("{0}.{1}.bak", GetFilePath(), Random::NewGuid());
        Files::MoveIntoPlace(_path, backup);
    });
}

} // namespace BackendApi::Detail
