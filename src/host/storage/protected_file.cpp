#include "host/storage/protected_file.h"

#include "engine/base/log.h"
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

} // namespace

ProtectedFile::ProtectedFile(std::string path, std::string keyPath)
    : _path(std::move(path)), _keyPath(std::move(keyPath)),
      _cipherKey(Files::Read(_keyPath).value_or("")) {
    const std::optional<std::string> sealed = Files::Read(_path);
    if (!sealed) return;
    if (const std::optional<std::string> text = Unsealed(_cipherKey, *sealed)) {
        _secrets = FromJsonText<Secrets>(*text);
    } else {
        Log::Warning("The protected storage cannot be read; kept as " + Files::SetAside(_path));
    }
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

void ProtectedFile::Commit(Secrets secrets) {
    if (_cipherKey.size() != CipherKeySize) {
        const std::string newKey = RandomBytes(CipherKeySize);
        Files::Write(_keyPath, newKey);
        _cipherKey = newKey;
    }
    Files::Write(_path, Sealed(_cipherKey, ToJsonText(secrets)));
    _secrets = std::move(secrets);
}

} // namespace Host
