#include "host/storage/protected_file.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/data/codec.h"
#include "engine/platform/files.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Host {

namespace {

constexpr int CipherKeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

enum class Direction { Open, Seal };

unsigned char* BytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string RandomBytes(int count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(BytesOf(bytes), count) != 1) throw FileError("No random bytes are to be had");
    return bytes;
}

// Turns `text` in place. Sealing fills `tag`, and opening checks it.
bool RunCipher(Direction direction, std::string key, std::string nonce, std::string& text,
               std::string& tag) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = owner.get();
    const bool seals = direction == Direction::Seal;
    const int size = static_cast<int>(text.size());
    int written = 0;
    return cipher &&
           EVP_CipherInit(cipher, EVP_aes_256_gcm(), BytesOf(key), BytesOf(nonce), seals) &&
           EVP_CipherUpdate(cipher, BytesOf(text), &written, BytesOf(text), size) &&
           (seals || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, TagSize, tag.data())) &&
           EVP_CipherFinal(cipher, BytesOf(text) + written, &written) &&
           (!seals || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()));
}

// The nonce, the tag, then the text.
std::string Sealed(const std::string& key, std::string text) {
    const std::string nonce = RandomBytes(NonceSize);
    std::string tag(TagSize, '\0');
    if (!RunCipher(Direction::Seal, key, nonce, text, tag)) throw FileError("Encryption failed");
    return nonce + tag + text;
}

std::optional<std::string> Unsealed(const std::string& key, const std::string& sealed) {
    if (key.size() != CipherKeySize || sealed.size() < NonceSize + TagSize) return std::nullopt;
    std::string tag = sealed.substr(NonceSize, TagSize);
    std::string text = sealed.substr(NonceSize + TagSize);
    if (!RunCipher(Direction::Open, key, sealed.substr(0, NonceSize), text, tag)) return {};
    return text;
}

// The key with its sum, or as an older install wrote it: the bare bytes.
std::optional<std::string> CipherKeyIn(const std::string& bytes) {
    std::optional<std::string> key = Files::WithoutCheckSum(bytes);
    if (!key && bytes.size() == CipherKeySize) key = bytes;
    return key && key->size() == CipherKeySize ? key : std::nullopt;
}

// The count of writes, kept in the sealed text beside the secrets and never among them.
constexpr const char* WritesKey = "Writes";

} // namespace

// Opens one copy with the first of `keys` that opens it; throws a FileError for one that none does,
// or whose text is no storage.
ProtectedFile::Opened ProtectedFile::Open(const std::string& sealed,
                                          const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const std::optional<std::string> text = Unsealed(key, sealed);
        if (!text) continue;
        Opened opened{.Sealed = sealed, .Values = FromJsonText<Secrets>(*text), .CipherKey = key};
        if (const std::string* writes = opened.Values.Find(WritesKey))
            opened.Writes = ParseLong(*writes).value_or(0);
        opened.Values.Remove(WritesKey);
        return opened;
    }
    throw FileError("it does not open with the key");
}

ProtectedFile::ProtectedFile(std::string path, std::string keyPath)
    : _path(std::move(path)), _copyPath(_path + ".copy"), _keyFile(std::move(keyPath)) {
    // Looked at before a missing copy of the key is made again from the other.
    bool isKeyKeptTwice = false;
    Guarded([&] {
        isKeyKeptTwice = Files::Exists(_keyFile.Path()) && Files::Exists(_keyFile.CopyPath());
    });
    const std::optional<std::string> key =
        _keyFile.Read([](const std::string& bytes) { return CipherKeyIn(bytes).has_value(); });
    // Both copies sound and unlike, as where one was put back from another install: the first is
    // tried, then the second, and the one that opens the storage is its key.
    std::optional<std::string> otherKey;
    if (key) {
        _cipherKey = *CipherKeyIn(*key);
        Guarded([&] {
            const std::optional<std::string> copy =
                Files::Read(_keyFile.CopyPath(), Files::MostKeptFileBytes);
            otherKey = copy ? CipherKeyIn(*copy) : std::nullopt;
            if (otherKey == _cipherKey) otherKey.reset();
        });
        // An older install's bare key gets its sum and its second copy.
        if (!Files::WithoutCheckSum(*key) && !otherKey)
            Guarded([&] { _keyFile.Write(Files::WithCheckSum(_cipherKey)); });
    }
    const std::string paths[] = {_path, _copyPath};
    std::optional<Opened> opened[2];
    bool isThere[2] = {false, false};
    std::string failure;
    for (int copy = 0; copy < 2; ++copy) {
        try {
            const std::optional<std::string> sealed =
                Files::Read(paths[copy], Files::MostKeptFileBytes);
            isThere[copy] = sealed.has_value();
            if (sealed) opened[copy] = Open(*sealed, {_cipherKey, otherKey.value_or("")});
        } catch (const std::exception& error) {
            // A folder, a pipe or a file too long is there, though no read says so.
            isThere[copy] = true;
            Log::Warning(Format("{0} cannot be read ({1})", paths[copy], error.what()));
            if (failure.empty()) failure = error.what();
        }
    }
    if (!isThere[0] && !isThere[1]) {
        _isLost = key && isKeyKeptTwice;
        if (_isLost) Log::Warning("The protected storage is gone; its key is still there");
        // A key kept once seals nothing: a kill before the first secrets left it (see
        // `Commit`). It goes, so that no later start takes the storage for one lost.
        if (key && !isKeyKeptTwice) {
            Guarded([&] { _keyFile.Delete(); });
            _cipherKey.clear();
        }
        return;
    }
    // The one written later, the file on a tie: a game ended between the two writes left the
    // file the newer.
    int taken = -1;
    for (int copy = 0; copy < 2; ++copy)
        if (opened[copy] && (taken < 0 || opened[copy]->Writes > opened[taken]->Writes))
            taken = copy;
    for (int copy = 0; copy < 2; ++copy) {
        if (!isThere[copy] || opened[copy]) continue;
        // Where the disk takes no changes, it is kept where it lies.
        std::string keptAs = paths[copy];
        Guarded([&] { keptAs = Files::SetAside(paths[copy]); });
        Log::Warning(Format("{0} is kept as {1}", paths[copy], keptAs));
        if (taken < 0 && !_keptAs) _keptAs = keptAs;
    }
    if (taken < 0) {
        Log::Warning(Format("The protected storage cannot be read ({0})", failure));
        return;
    }
    const Opened& read = *opened[taken];
    _secrets = read.Values;
    _writes = read.Writes;
    if (read.CipherKey != _cipherKey)
        Log::Warning("The protected storage opens with the second copy of its key alone");
    _cipherKey = read.CipherKey;
    // Both copies again as the one read, the file first, as each write makes them, before
    // anything else is kept: an older one never comes back.
    for (int copy = 0; copy < 2; ++copy)
        if (!opened[copy] || opened[copy]->Sealed != read.Sealed)
            Guarded([&] { Files::Write(paths[copy], read.Sealed); });
    // Both copies take the key that opens it, so that the next damage to either keeps it.
    if (otherKey) Guarded([&] { _keyFile.Write(Files::WithCheckSum(_cipherKey)); });
}

std::optional<std::string> ProtectedFile::Read(const std::string& key) const {
    const std::lock_guard lock(_mutex);
    const std::string* secret = _secrets.Find(key);
    return secret ? std::optional(*secret) : std::nullopt;
}

void ProtectedFile::Write(const std::string& key, const std::string& secret) {
    const std::lock_guard lock(_mutex);
    Secrets secrets = _secrets;
    secrets.Set(key, secret);
    Commit(std::move(secrets));
}

void ProtectedFile::WriteTogether(const std::vector<std::pair<std::string, std::string>>& secrets) {
    const std::lock_guard lock(_mutex);
    Secrets changed = _secrets;
    for (const auto& [key, secret] : secrets) changed.Set(key, secret);
    Commit(std::move(changed));
}

void ProtectedFile::Delete(const std::string& key) {
    const std::lock_guard lock(_mutex);
    Secrets secrets = _secrets;
    if (secrets.Remove(key)) Commit(std::move(secrets));
}

void ProtectedFile::SetAside() {
    const std::lock_guard lock(_mutex);
    // Where the disk takes no changes, it is kept where it lies.
    _keptAs = _path;
    Guarded([&] { _keptAs = Files::SetAside(_path); });
    Guarded([&] {
        if (Files::Exists(_copyPath)) Files::SetAside(_copyPath);
    });
    Log::Warning("The protected storage is another install's; it is kept as " + *_keptAs);
    _secrets = {};
    _cipherKey.clear();
}

// A new key's first copy is written before the secrets that it seals, and its second copy after
// them: a key kept twice without its file shows secrets that were kept and are gone, and a key
// kept once without it, a kill before the first of them (see `IsLost`). The sealed bytes go to the
// file and then to its copy, with the count of writes that tells the later of the two.
void ProtectedFile::Commit(Secrets secrets) {
    const bool isKeyNew = _cipherKey.size() != CipherKeySize;
    if (isKeyNew) {
        const std::string newKey = RandomBytes(CipherKeySize);
        Files::Write(_keyFile.Path(), Files::WithCheckSum(newKey));
        _cipherKey = newKey;
    }
    Secrets counted = secrets;
    counted.Set(WritesKey, ToText(_writes + 1));
    const std::string sealed = Sealed(_cipherKey, ToJsonText(counted));
    Files::Write(_path, sealed);
    _secrets = std::move(secrets);
    ++_writes;
    try {
        Files::Write(_copyPath, sealed);
    } catch (const FileError& failure) {
        // The file holds the secrets; a copy left older would bring back what they replaced
        // should the file be damaged, so it goes, and a start makes it again.
        Log::Warning(
            Format("The protected storage's copy cannot be written ({0})", failure.what()));
        Guarded([&] { Files::Delete(_copyPath); });
    }
    // A start remakes a copy that is missing.
    if (isKeyNew) Guarded([&] { _keyFile.Write(Files::WithCheckSum(_cipherKey)); });
}

} // namespace Host
