#include "backend_client/encoding/base64.h"

namespace ApiClientSdk {
namespace {

constexpr std::string_view Base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int BitsPerDigit = 6;
constexpr int BitsPerByte = 8;
constexpr unsigned DigitMask = 0x3F;
constexpr std::size_t GroupLength = 4;
constexpr int MostPadding = 2;

} // namespace

std::string ToBase64(std::string_view bytes) {
    std::string text;
    unsigned bits = 0;
    int bitCount = 0;
    for (const char byte : bytes) {
        bits = bits << BitsPerByte | static_cast<unsigned char>(byte);
        for (bitCount += BitsPerByte; bitCount >= BitsPerDigit; bitCount -= BitsPerDigit) {
            text += Base64Digits[bits >> (bitCount - BitsPerDigit) & DigitMask];
        }
    }
    if (bitCount > 0) text += Base64Digits[bits << (BitsPerDigit - bitCount) & DigitMask];
    while (text.size() % GroupLength != 0) text += '=';
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.size() % GroupLength != 0) throw FormatError("Invalid length for a Base64 text");
    for (int i = 0; i < MostPadding && digits.ends_with('='); ++i) digits.pop_back();

    std::string bytes;
    unsigned bits = 0;
    int bitCount = 0;
    for (const char digit : digits) {
        const std::size_t value = Base64Digits.find(digit);
        if (value == std::string_view::npos)
            throw FormatError("Invalid character in a Base64 text");
        bits = bits << BitsPerDigit | static_cast<unsigned>(value);
        bitCount += BitsPerDigit;
        if (bitCount < BitsPerByte) continue;
        bitCount -= BitsPerByte;
        bytes += static_cast<char>(bits >> bitCount);
    }
    return bytes;
}

} // namespace ApiClientSdk
