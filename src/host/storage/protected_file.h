// Secrets in a file sealed with AES-256-GCM. A desktop has no key store to rely on, so the random
// key lies in a file of its own that only its owner can read, in two copies. The sealed secrets are
// kept twice as well: each write puts the same bytes in the file and then in `NAME.copy`, counted,
// and a start reads the sound one written later and makes both again from it, so that one damaged
// or removed costs nothing and a game ended between the two writes never brings back the secrets
// that the first replaced. Safe to use from several threads: a new account's secrets are kept on
// the thread that receives them.
#pragma once

#include "engine/base/map.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"

#include <cstdint>
#include <mutex>

namespace Host {

using namespace Engine;

class ProtectedFile final : public IProtectedStorage {
public:
    // A copy that does not open with the key is set aside; only when neither does are the secrets
    // kept unreadable.
    ProtectedFile(std::string path, std::string keyPath);

    std::optional<std::string> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::string& secret) override;
    void WriteTogether(const std::vector<std::pair<std::string, std::string>>& secrets) override;
    void Delete(const std::string& key) override;
    std::optional<std::string> KeptUnreadable() const override { return _keptAs; }
    // The key is made with the first secret kept, and the file is never removed once written: both
    // copies gone while the key is kept twice.
    bool IsLost() const override { return _isLost; }
    // Both copies of the file go aside, and the next secret kept takes a new key, in both copies.
    void SetAside() override;

private:
    using Secrets = Map<std::string, std::string>;
    // One copy of the file as a start read it.
    struct Opened {
        std::string Sealed;
        Secrets Values;
        std::int64_t Writes = 0;
        std::string CipherKey;
    };

    static Opened Open(const std::string& sealed, const std::vector<std::string>& keys);
    void Commit(Secrets secrets);

    std::string _path;
    std::string _copyPath;
    Files::TwoCopies _keyFile;
    std::string _cipherKey;
    std::optional<std::string> _keptAs;
    bool _isLost = false;
    Secrets _secrets;
    // Of the file: the copy read at the start, then each commit.
    std::int64_t _writes = 0;
    mutable std::mutex _mutex;
};

} // namespace Host
