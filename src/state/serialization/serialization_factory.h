// Turns save records into compact JSON and back, scrambled with the key of this install if asked.
// Everything here belongs to the main thread, and failures reach the caller.
#pragma once

#include "backend_client/encoding/encryptor.h"
#include "engine/data/codec.h"
#include "state/serialization/data_providers.h"

namespace Data::Serialization::SerializationFactory {

inline constexpr bool IsEncryptionEnabled = true;

// The key is made on first use and kept in the preference store.
std::string EncryptionKey();
// Whether this run found no key and made a new one: every file scrambled with the lost key, if
// there was one, cannot be read.
bool IsKeyMadeThisRun();
// Any thread may use the result.
Shared<ApiClientSdk::IEncryptor> Encoder();
// The same, but it throws a FileError unless the key is safely on disk: a file that is written
// with a key that then gets lost could never be read again.
Shared<ApiClientSdk::IEncryptor> EncoderForWriting();

// A save file's text as it is stored: summed, then scrambled, so that a change anywhere in it, a
// single bit, is told from a sound file as a change of its markers is.
std::string Scrambled(const std::string& text, const ApiClientSdk::IEncryptor& encoder);
// Back from `Scrambled`. A file of an older version, which carries no sum, reads as before; one
// whose sum does not hold keeps its sum line, and reads as no record.
std::string Unscrambled(const std::string& stored);

std::string ReadText(const DataProviders::IGameDataReader& reader, bool encoded);
void WriteText(const std::string& text, const DataProviders::IGameDataWriter& writer, bool encoded);

template <class T> std::string SerializeWithSettings(const T& instance) {
    return ToJsonText(instance);
}

// Empty for the text "null".
template <class T> Shared<T> DeserializeWithSettings(std::string_view json) {
    return FromJsonText<Shared<T>>(json);
}

template <class T>
void SaveToJson(const T& instance, const DataProviders::IGameDataWriter& writer, bool encoded) {
    WriteText(SerializeWithSettings(instance), writer, encoded);
}

template <class T>
Shared<T> CreateFromJson(const DataProviders::IGameDataReader& reader, bool encoded) {
    return DeserializeWithSettings<T>(ReadText(reader, encoded));
}

template <class T>
void PopulateFromJson(T& instance, const DataProviders::IGameDataReader& reader, bool encoded) {
    FillFromJson(instance, Json::Parse(ReadText(reader, encoded)));
}

} // namespace Data::Serialization::SerializationFactory

namespace Source {
namespace SerializationFactory = ::Data::Serialization::SerializationFactory;
}
