#include "backend_client/encoding/encryptor.h"

#include "backend_client/encoding/base64.h"
#include "backend_client/logging/logger_service.h"
#include "backend_client/results/api_response_extensions.h"

namespace ApiClientSdk {
namespace {

// Every existing save file depends on these two.
constexpr auto StartMarker = u"<H[";
constexpr auto EndMarker = u"]h>";

template <class Transform>
std::string TransformOrKeep(const std::string& source, ILogger& logger, Transform transform) {
    if (IsBlank(source)) return source;
    try {
        return transform();
    } catch (const std::exception& failure) {
        logger.LogError(ApiResponseExtensions::ExceptionToString(failure),
                        std::current_exception());
        return source;
    }
}

} // namespace

Encryptor::Encryptor(const std::string& encryptionKey)
    : _logger(ClientServices::Logging::Logger()), _encryptionKey(ToUtf16(encryptionKey)) {
    if (_encryptionKey.empty()) throw ArgumentError("encryptionKey");
    _encryptionPrefix = XOREncrypt(StartMarker);
    _encryptionPostfix = XOREncrypt(EndMarker);
}

std::string Encryptor::Encrypt(const std::string& source) const {
    return TransformOrKeep(source, *_logger, [&] {
        return ToBase64(
            ToUtf8(_encryptionPrefix + XOREncrypt(ToUtf16(source)) + _encryptionPostfix));
    });
}

std::string Encryptor::Decrypt(const std::string& source) const {
    return TransformOrKeep(source, *_logger, [&] {
        return ToUtf8(XOREncrypt(WithoutMarkers(ToUtf16(FromBase64(source)))));
    });
}

bool Encryptor::Opens(const std::string& source) const {
    if (IsBlank(source)) return false;
    try {
        WithoutMarkers(ToUtf16(FromBase64(source)));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::u16string Encryptor::XOREncrypt(std::u16string text) const {
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] ^= _encryptionKey[i % _encryptionKey.size()];
    return text;
}

std::u16string Encryptor::WithoutMarkers(std::u16string text) const {
    if (!text.starts_with(_encryptionPrefix)) throw FormatError("Unexpected prefix");
    text.erase(0, _encryptionPrefix.size());
    if (!text.ends_with(_encryptionPostfix)) throw FormatError("Unexpected postfix");
    text.resize(text.size() - _encryptionPostfix.size());
    return text;
}

Shared<IEncryptor> Encryption::CreateEncryptor(const std::string& encryptionKey) {
    return Make<Encryptor>(encryptionKey);
}

} // namespace ApiClientSdk
