// Base-36 texts for 64-bit numbers, user ids and GUIDs. The least significant digit comes first,
// and a text that cannot be read throws an ArgumentError.
#pragma once

#include "core/prelude.h"

#include <span>

namespace ApiClientSdk::Extensions::Converters {

template <class T> class IEncoder {
public:
    virtual ~IEncoder() = default;
    virtual std::string GetString(T value) const = 0;
    virtual T GetValue(std::string_view value) const = 0;
};

class EncoderBase {
public:
    explicit EncoderBase(std::string_view symbols) : _symbols(symbols) {}

    std::uint64_t Radix() const { return _symbols.size(); }
    char ToChar(std::uint64_t n) const { return _symbols.at(n); }
    // -1 for a character outside the alphabet.
    int ToInt(char c) const;

private:
    std::string _symbols;
};

// 0 is the empty text.
class UInt64Encoder final : public EncoderBase, public IEncoder<std::uint64_t> {
public:
    using EncoderBase::EncoderBase;
    std::string GetString(std::uint64_t value) const override;
    std::uint64_t GetValue(std::string_view value) const override;
};

// The magnitude, followed by "n" for a negative number and "p" for any other.
class Int64Encoder final : public IEncoder<std::int64_t> {
public:
    explicit Int64Encoder(std::string_view symbols) : _encoder(symbols) {}
    std::string GetString(std::int64_t value) const override;
    std::int64_t GetValue(std::string_view value) const override;

private:
    UInt64Encoder _encoder;
};

class UserIdEncoder final : public IEncoder<std::uint64_t> {
public:
    UserIdEncoder(std::string_view symbols, std::uint64_t offset)
        : _encoder(symbols), _offset(offset) {}
    std::string GetString(std::uint64_t value) const override;
    std::uint64_t GetValue(std::string_view value) const override;

private:
    UInt64Encoder _encoder;
    std::uint64_t _offset;
};

namespace Encoding {
const UInt64Encoder& UInt64();
const Int64Encoder& Int64();
const UserIdEncoder& UserId();
} // namespace Encoding

// A GUID is its usual text of 36 characters.
namespace GuidToLoginConverter {
std::string ToLogin(std::string_view guid);
std::string ToGuid(std::string_view login);
// Sixteen bytes and two numbers, each with its most significant byte first.
std::pair<std::int64_t, std::int64_t> ToLongPair(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ToByteArray(std::int64_t a, std::int64_t b);
} // namespace GuidToLoginConverter

} // namespace ApiClientSdk::Extensions::Converters
