#include "backend_client/encoding/encoders.h"

#include <array>

namespace ApiClientSdk::Extensions::Converters {
namespace {

// Logins and user ids that were handed out depend on these three.
constexpr std::string_view NumberAlphabet = "k3x9dq0fvb7mzh1ty5rc8wje2lsa6ngu4poi";
constexpr std::string_view UserIdAlphabet = "7gwa2ryk5ucm9hzd0tqe4bxn8jvf1ols6pi3";
constexpr std::uint64_t UserIdOffset = 4'718'263;

constexpr std::string_view HexDigits = "0123456789abcdef";
constexpr std::size_t GuidTextLength = 36;
constexpr std::size_t GuidByteCount = 16;
// Where in a GUID's text each of its bytes stands. The first three fields run backwards.
constexpr std::array<std::size_t, GuidByteCount> GuidBytePositions{6,  4,  2,  0,  11, 9,  16, 14,
                                                                   19, 21, 24, 26, 28, 30, 32, 34};

std::vector<std::uint8_t> GuidBytes(std::string_view guid) {
    const std::string text = ToLower(guid);
    if (text.size() != GuidTextLength) throw ArgumentError("guid");
    std::vector<std::uint8_t> bytes;
    for (const std::size_t position : GuidBytePositions) {
        const std::size_t high = HexDigits.find(text[position]);
        const std::size_t low = HexDigits.find(text[position + 1]);
        if (high == HexDigits.npos || low == HexDigits.npos) throw ArgumentError("guid");
        bytes.push_back(static_cast<std::uint8_t>(high * HexDigits.size() + low));
    }
    return bytes;
}

std::string GuidText(const std::vector<std::uint8_t>& bytes) {
    std::string text(GuidTextLength, '-');
    for (std::size_t i = 0; i < GuidByteCount; ++i) {
        text[GuidBytePositions[i]] = HexDigits[bytes[i] / HexDigits.size()];
        text[GuidBytePositions[i] + 1] = HexDigits[bytes[i] % HexDigits.size()];
    }
    return text;
}

std::int64_t ReadBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return static_cast<std::int64_t>(value);
}

} // namespace

int EncoderBase::ToInt(char c) const {
    const std::size_t position = _symbols.find(c);
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

std::string UInt64Encoder::GetString(std::uint64_t value) const {
    std::string text;
    for (; value > 0; value /= Radix()) text += ToChar(value % Radix());
    return text;
}

std::uint64_t UInt64Encoder::GetValue(std::string_view value) const {
    std::uint64_t sum = 0;
    std::uint64_t weight = 1;
    for (const char symbol : value) {
        const int digit = ToInt(symbol);
        if (digit < 0) throw ArgumentError("value");
        sum += static_cast<std::uint64_t>(digit) * weight;
        weight *= Radix();
    }
    return sum;
}

std::string Int64Encoder::GetString(std::int64_t value) const {
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? _encoder.GetString(-bits) + 'n' : _encoder.GetString(bits) + 'p';
}

std::int64_t Int64Encoder::GetValue(std::string_view value) const {
    const bool isNegative = value.ends_with('n');
    if (!isNegative && !value.ends_with('p')) throw ArgumentError("value");
    const std::uint64_t magnitude = _encoder.GetValue(value.substr(0, value.size() - 1));
    return static_cast<std::int64_t>(isNegative ? -magnitude : magnitude);
}

std::string UserIdEncoder::GetString(std::uint64_t value) const {
    return _encoder.GetString(value + _offset);
}

std::uint64_t UserIdEncoder::GetValue(std::string_view value) const {
    return _encoder.GetValue(value) - _offset;
}

const UInt64Encoder& Encoding::UInt64() {
    static const UInt64Encoder encoder(NumberAlphabet);
    return encoder;
}

const Int64Encoder& Encoding::Int64() {
    static const Int64Encoder encoder(NumberAlphabet);
    return encoder;
}

const UserIdEncoder& Encoding::UserId() {
    static const UserIdEncoder encoder(UserIdAlphabet, UserIdOffset);
    return encoder;
}

namespace GuidToLoginConverter {

std::string ToLogin(std::string_view guid) {
    const auto [a, b] = ToLongPair(GuidBytes(guid));
    if (a == 0 && b == 0) throw ArgumentError("guid");
    return Encoding::Int64().GetString(a) + "." + Encoding::Int64().GetString(b);
}

std::string ToGuid(std::string_view login) {
    const auto parts =
        Split(login, '.').Where([](const std::string& part) { return !part.empty(); });
    if (parts.Count() != 2) throw ArgumentError("login");
    const Int64Encoder& encoder = Encoding::Int64();
    return GuidText(ToByteArray(encoder.GetValue(parts[0]), encoder.GetValue(parts[1])));
}

std::pair<std::int64_t, std::int64_t> ToLongPair(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != GuidByteCount) throw ArgumentError("bytes");
    return {ReadBigEndian(bytes.first(GuidByteCount / 2)),
            ReadBigEndian(bytes.last(GuidByteCount / 2))};
}

std::vector<std::uint8_t> ToByteArray(std::int64_t a, std::int64_t b) {
    std::vector<std::uint8_t> bytes;
    for (const std::int64_t value : {a, b}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return bytes;
}

} // namespace GuidToLoginConverter

} // namespace ApiClientSdk::Extensions::Converters
