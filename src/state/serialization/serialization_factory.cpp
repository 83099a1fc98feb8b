#include "state/serialization/serialization_factory.h"

#include "core/storage/corvane_constants.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "online/preferences/player_pref_wrapper.h"

namespace Data::Serialization::SerializationFactory {
namespace {

constexpr const char* KeyName = "EncryptionKey";

// Every save file depends on the key: it is kept apart from the settings, which may be damaged or
// pruned without costing the inn.
const char* KeptApart(const char* key) {
    Outside<IPreferences>().KeepApart(key);
    return key;
}

// How many of the save files in the data folder the key opens.
int SavesOpenedBy(const std::string& key) {
    const Shared<ApiClientSdk::IEncryptor> encryptor =
        ApiClientSdk::Encryption::CreateEncryptor(key);
    int opened = 0;
    Guarded([&] {
        const std::string& folder = CorvaneConstants::PersistentDataPath();
        for (const std::string& name : Outside<IFileSystem>().NamesIn(folder)) {
            if (!name.ends_with(".bin") && !name.ends_with(".dat")) continue;
            Guarded([&] {
                const std::optional<std::string> text =
                    Files::Read(Files::Combine(folder, name), Files::MostKeptFileBytes);
                if (text && encryptor->Opens(*text)) ++opened;
            });
        }
    });
    return opened;
}

struct InstallKey {
    InstallKey() {
        if (IsBlank(Key.Value())) {
            Key.SetValue(Random::NewGuid());
            IsOnDisk = Outside<IPreferences>().Save();
            IsMadeThisRun = true;
        } else if (const std::optional<std::string> other =
                       Outside<IPreferences>().OtherCopyOf(KeyName)) {
            // The two copies of the key differ, as where one was put back from another install:
            // the one that opens the saves is the key, and both copies take it, so that a later
            // damage of the one that holds it does not leave the other to be read alone.
            const bool isOtherTaken =
                !IsBlank(*other) && SavesOpenedBy(*other) > SavesOpenedBy(Key.Value());
            Log::Warning("The two copies of the saves' key differ; the one that opens the saves is "
                         "taken");
            Key.SetValue(isOtherTaken ? *other : Key.Value());
            IsOnDisk = Outside<IPreferences>().Save();
        }
        Encoder = ApiClientSdk::Encryption::CreateEncryptor(Key.Value());
    }

    BackendApi::StringPlayerPrefWrapper Key{KeptApart(KeyName)};
    Shared<ApiClientSdk::IEncryptor> Encoder;
    bool IsOnDisk = true;
    bool IsMadeThisRun = false;
};

} // namespace

std::string EncryptionKey() { return Global<InstallKey>().Key.Value(); }

bool IsKeyMadeThisRun() { return Global<InstallKey>().IsMadeThisRun; }

Shared<ApiClientSdk::IEncryptor> Encoder() { return Global<InstallKey>().Encoder; }

Shared<ApiClientSdk::IEncryptor> EncoderForWriting() {
    InstallKey& key = Global<InstallKey>();
    if (!key.IsOnDisk) key.IsOnDisk = Outside<IPreferences>().Save();
    if (!key.IsOnDisk) throw FileError("The key of the save files could not be stored");
    return key.Encoder;
}

std::string Scrambled(const std::string& text, const ApiClientSdk::IEncryptor& encoder) {
    return encoder.Encrypt(Files::WithCheckSum(text));
}

std::string Unscrambled(const std::string& stored) {
    std::string text = Encoder()->Decrypt(stored);
    // A text whose sum does not hold goes on with its sum line, which no record reads: a record
    // ends where its JSON does.
    if (std::optional<std::string> summed = Files::WithoutCheckSum(text)) return std::move(*summed);
    return text;
}

std::string ReadText(const DataProviders::IGameDataReader& reader, bool encoded) {
    const std::string text = reader.ReadAll();
    return encoded ? Unscrambled(text) : text;
}

void WriteText(const std::string& text, const DataProviders::IGameDataWriter& writer,
               bool encoded) {
    writer.WriteAll(encoded ? Scrambled(text, *EncoderForWriting()) : text);
}

} // namespace Data::Serialization::SerializationFactory
