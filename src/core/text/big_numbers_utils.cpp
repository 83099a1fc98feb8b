/*
 * Shortens a number by the length of its text instead of by comparing its value. The numeric
 * overloads write their value as text for GetConvertedNumberString, which picks a table row by the
 * count of characters, divides the leading ones by that row's denominator and adds its suffix.
 * Texts under five characters come back unchanged.
 */
#include "core/text/big_numbers_utils.h"

#include "engine/base/process.h"
#include "engine/platform/application.h"

namespace Source::BigNumbersUtils {

namespace {

struct ConversionData {
    float Denominator;
    const char* Appendix;
};

constexpr std::size_t ShortestConverted = 5;
constexpr std::size_t KeptCharacters = 6;

// One row for each length of text, from `ShortestConverted` on. The last serves all longer ones.
// clang-format off
constexpr ConversionData ConversionDatas[] = {
    {1000, "K"}, {1000, "K"},
    {100000, "M"}, {10000, "M"}, {1000, "M"},
    {100000, "B"}, {10000, "B"}, {1000, "B"},
    {100000, "Q"}, {10000, "Q"}, {1000, "Q"},
    {100000, "A"}, {10000, "A"}, {1000, "A"},
    {100000, "aa"}, {10000, "aa"}, {1000, "aa"},
    {100000, "bb"}, {10000, "bb"},
    {1000, "cc"}};
// clang-format on

} // namespace

std::string GetNumberWithLiteralAppendix(float value) {
    // Infinity and NaN have no whole digits to shorten.
    if (!std::isfinite(value)) return ToText(value);
    const std::string whole = ToFixed(static_cast<double>(value), 0);
    // A value such as -0.3 rounds to "-0", which must not reach the player with its sign.
    return whole == "-0" ? "0" : GetConvertedNumberString(whole);
}

std::string GetNumberWithLiteralAppendix(int value) {
    return GetConvertedNumberString(ToText(value));
}

std::string GetNumberWithLiteralAppendix(std::int64_t value) {
    return GetConvertedNumberString(ToText(value));
}

std::string GetConvertedNumberString(const std::string& numberString) {
    if (numberString.size() < ShortestConverted) return numberString;
    // Six characters fit an int however long the whole text is.
    const std::optional<int> leading = ParseInt(numberString.substr(0, KeptCharacters));
    if (!leading) throw FormatError("Not a whole number: " + numberString);

    // 1234567 has seven characters, so row 2 applies: 123456 / 100000 gives "1.23456M". A minus
    // sign counts as a character too.
    const ConversionData& row = ConversionDatas[std::min(numberString.size() - ShortestConverted,
                                                         std::size(ConversionDatas) - 1)];
    const std::string quotient = ToText(static_cast<float>(*leading) / row.Denominator);
    return Replace(quotient, ".", Outside<Application>().DecimalSeparator()) + row.Appendix;
}

} // namespace Source::BigNumbersUtils
