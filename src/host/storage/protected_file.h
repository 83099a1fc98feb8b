// Secrets in a file sealed with AES-256-GCM. A desktop has no key store to rely on, so the random
// key lies in a file of its own that only its owner can read, in two copies. Safe to use from
// several threads: a new account's secrets are kept on the thread that receives them.
#pragma once

#include "engine/base/map.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"

#include <mutex>

namespace Host {

using namespace Engine;

class ProtectedFile final : public IProtectedStorage {
public:
    // A file that does not open with the key is set aside.
    ProtectedFile(std::string path, std::string keyPath);

    std::optional<std::string> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::string& secret) override;
    void WriteTogether(const std::vector<std::pair<std::string, std::string>>& secrets) override;
    void Delete(const std::string& key) override;
    std::optional<std::string> KeptUnreadable() const override { return _keptAs; }
    // The key is made with the first secret kept, and the file is never removed once written.
    bool IsLost() const override { return _isLost; }
    // The next secret kept takes a new key, in both copies.
    void SetAside() override;

private:
    using Secrets = Map<std::string, std::string>;

    void Commit(Secrets secrets);

    std::string _path;
    Files::TwoCopies _keyFile;
    std::string _cipherKey;
    std::optional<std::string> _keptAs;
    bool _isLost = false;
    Secrets _secrets;
    mutable std::mutex _mutex;
};

} // namespace Host
