// Scrambles the text of save files with a key, so that they cannot be edited by hand. It is no
// protection for secrets.
#pragma once

#include "core/prelude.h"

namespace ApiClientSdk::Interfaces {

// Any thread may call it. A failure is logged and gives the input back, as does a blank input.
class IEncryptor {
public:
    virtual ~IEncryptor() = default;
    virtual std::string Encrypt(const std::string& source) const = 0;
    virtual std::string Decrypt(const std::string& source) const = 0;
    // Whether a text that is not blank was scrambled with this key, without logging.
    virtual bool Opens(const std::string& source) const = 0;
};

} // namespace ApiClientSdk::Interfaces

namespace ApiClientSdk {

using Interfaces::IEncryptor;
class ILogger;

class Encryptor final : public IEncryptor {
public:
    // Throws an ArgumentError for an empty key.
    explicit Encryptor(const std::string& encryptionKey);

    std::string Encrypt(const std::string& source) const override;
    std::string Decrypt(const std::string& source) const override;
    bool Opens(const std::string& source) const override;

private:
    std::u16string XOREncrypt(std::u16string text) const;
    std::u16string WithoutMarkers(std::u16string text) const;

    Shared<ILogger> _logger;
    std::u16string _encryptionKey;
    std::u16string _encryptionPrefix;
    std::u16string _encryptionPostfix;
};

namespace Encryption {
Shared<IEncryptor> CreateEncryptor(const std::string& encryptionKey);
}

} // namespace ApiClientSdk
