/*
 * Checks the texts that numbers, prices, dates, durations and coloured labels turn into, by
 * comparing whole strings. Tables of cases drive several tests: a loop feeds a row to the
 * formatters and compares its columns. The device's language is shared state,
 * `Outside<Application>().Locale`, so a test sets it first and then calls the formatters.
 * Non-breaking spaces are written as escapes, since in an expectation they would look like plain
 * ones.
 */
#include "core/text/big_numbers_utils.h"
#include "core/text/string_utils.h"
#include "core/text/time_span_utils.h"
#include "core/utilities/misc_extensions.h"
#include "support/host_test.h"

namespace Testing {

using TextUtilsTest = HostTest;

TEST_F(TextUtilsTest, ShortensByTheLengthOfTheText) {
    // The digits are cut, not rounded: 2147483647 keeps six of them and gives 2.14748B, though the
    // next one is a 3, and 12345678 gives 12.3456M, though the next one is a 7. The minus counts
    // towards the length, so -1234 is shortened and 1234 is not.
    const Map<std::string, std::string> cases = {{"1234", "1234"},
                                                 {"12345", "12.345K"},
                                                 {"123456", "123.456K"},
                                                 {"1000000", "1M"},
                                                 {"1234567", "1.23456M"},
                                                 {"12345678", "12.3456M"},
                                                 {"2147483647", "2.14748B"},
                                                 {"-12345", "-12.345K"},
                                                 {"-1234", "-1.234K"},
                                                 {"1234567890123", "1.23456Q"},
                                                 {"1234567890123456789", "1.23456aa"},
                                                 {"12345678901234567890123", "12.3456bb"},
                                                 {"123456789012345678901234", "123.456cc"},
                                                 {"123456789012345678901234567890", "123.456cc"}};
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(BigNumbersUtils::GetConvertedNumberString(number), shown);

    // The number is rounded to a whole one before it is shortened: 99999.6 becomes 100000, and its
    // zeros after the mark are dropped.
    EXPECT_EQ(BigNumbersUtils::GetNumberWithLiteralAppendix(99999.6f), "100K");
    // A small negative number rounds to a zero without a minus.
    EXPECT_EQ(BigNumbersUtils::GetNumberWithLiteralAppendix(-0.3f), "0");
    // Grouped text is refused, so numbers must be shortened before they get their marks.
    EXPECT_THROW(BigNumbersUtils::GetConvertedNumberString("12,345"), FormatError);
}

// A number grouped in thousands takes the marks of the device's language, as a shortened one does:
// "4,000" coins read as four in German, beside its own "12,345K".
TEST_F(TextUtilsTest, GroupedNumbersFollowTheDeviceLanguageAsShortenedOnesDo) {
    Outside<Application>().Locale = "de-DE";

    // The comma here is the German decimal mark, so this reads as 12.345 thousand.
    EXPECT_EQ(BigNumbersUtils::GetNumberWithLiteralAppendix(12345), "12,345K");
    // The second argument is the number of decimals; a whole number fills them with zeros.
    EXPECT_EQ(StringUtils::GetNumberWithCommas(1234567, 2), "1.234.567,00");
    EXPECT_EQ(StringUtils::GetNumberWithCommas(-1234), "-1.234");
    // The sign is no digit: counting it would put a mark between the minus and the 1.
    EXPECT_EQ(StringUtils::GetNumberWithCommas(-123), "-123");
    // The English grouping stays for texts that keep English marks.
    EXPECT_EQ(StringUtils::WithThousands("-1234567.50"), "-1,234,567.50");
    // Grouping stops at the decimal point, so four digits after it stay together.
    EXPECT_EQ(StringUtils::WithThousands("123.4567"), "123.4567");
}

// The numbers, prices and dates that follow the device's culture, for a device in each language
// that the game speaks, and for one that names no culture.
TEST_F(TextUtilsTest, DeviceCulturesGiveTheirSeparatorsAndShortDates) {
    // A day and a month below ten show which cultures pad with zeros, and an evening hour shows
    // which ones count to twelve.
    const DateTime evening(2026, 3, 7, 21, 5, 0);
    const struct {
        const char *Locale, *Shortened, *Number, *Grouped, *Percent, *Date;
    } cases[] = {
        {"en-US", "12.345K", "1,234.5", "-1,234,567", "12.5%", "3/7/26 9:05\u00A0PM"},
        {"de-DE", "12,345K", "1.234,5", "-1.234.567", "12,5\u00A0%", "07.03.26 21:05"},
        {"fr-FR", "12,345K", "1\u00A0234,5", "-1\u00A0234\u00A0567", "12,5\u00A0%",
         "07/03/2026 21:05"},
        {"it-IT", "12,345K", "1.234,5", "-1.234.567", "12,5%", "07/03/26 21:05"},
        {"es-ES", "12,345K", "1.234,5", "-1.234.567", "12,5\u00A0%", "7/3/26 21:05"},
        {"pl-PL", "12,345K", "1\u00A0234,5", "-1\u00A0234\u00A0567", "12,5%", "7.03.2026 21:05"},
        {"pt-BR", "12,345K", "1.234,5", "-1.234.567", "12,5%", "07/03/2026 21:05"},
        {"ru-RU", "12,345K", "1\u00A0234,5", "-1\u00A0234\u00A0567", "12,5\u00A0%",
         "07.03.2026 21:05"},
        {"ja-JP", "12.345K", "1,234.5", "-1,234,567", "12.5%", "2026/03/07 21:05"},
        {"ko-KR", "12.345K", "1,234.5", "-1,234,567", "12.5%", "26. 3. 7. 오후 9:05"},
        {"", "12.345K", "1,234.5", "-1,234,567", "12.5%", "03/07/2026 21:05"}};
    for (const auto& each : cases) {
        Outside<Application>().Locale = each.Locale;
        EXPECT_EQ(BigNumbersUtils::GetNumberWithLiteralAppendix(12345), each.Shortened)
            << each.Locale;
        // The input has English marks. In German the comma and the point trade places, so
        // replacing one and then the other over the whole text would merge them.
        EXPECT_EQ(Outside<Application>().LocalNumber("1,234.5"), each.Number) << each.Locale;
        EXPECT_EQ(Outside<Application>().LocalPercent("12.5"), each.Percent) << each.Locale;
        EXPECT_EQ(Outside<Application>().ShortDateAndTime(evening), each.Date) << each.Locale;
        EXPECT_EQ(StringUtils::GetNumberWithCommas(-1234567), each.Grouped) << each.Locale;
        // The English grouping stays English wherever it is asked for.
        EXPECT_EQ(StringUtils::WithThousands("1234567.00"), "1,234,567.00") << each.Locale;
    }
}

TEST_F(TextUtilsTest, ColoursAndTruncates) {
    EXPECT_EQ(StringUtils::AddColorTag("x", "#00FF00"), "<color=#00FF00>x</color>");
    // A channel is scaled to 255 and cut: 0.5 gives 127.5, hence 7F. The alpha of 0.2 leaves no
    // trace in the tag.
    EXPECT_EQ(StringUtils::AddColorTag(7, Color{1, 0.5f, 0, 0.2f}), "<color=#FF7F00>7</color>");
    // An empty text stays empty, so a check for emptiness still works after colouring.
    EXPECT_EQ(MiscExtensions::SetColorTag("", "red"), "");
    // The length counts characters, not bytes: each of these letters takes two bytes in UTF-8, and
    // a cut after two bytes would leave one letter.
    EXPECT_EQ(MiscExtensions::Truncate("Żółć", 2), "Żó");
}

TEST_F(TextUtilsTest, DurationsShowTheirLargestUnits) {
    const struct {
        TimeSpan Span;
        // `Full` goes down to the seconds, while the other two stop after the two largest units. A
        // zero span still shows its seconds, so no column is ever empty.
        const char *Full, *Short, *Localized;
    } cases[] = {{TimeSpan::Of(1, 2, 3, 4), "1d 02:03:04", "1d 02h", "1d\u00a002h"},
                 {TimeSpan::Of(0, 2, 3, 4), "2h:03m:04s", "2h 03m", "02h\u00a003m"},
                 {TimeSpan::Of(0, 0, 3, 4), "03m:04s", "03m 04s", "03m\u00a004s"},
                 {TimeSpan{}, "00m:00s", "00s", "00s"}};
    for (const auto& each : cases) {
        EXPECT_EQ(TimeSpanUtils::TimeSpanToString(each.Span), each.Full);
        EXPECT_EQ(TimeSpanUtils::TimeSpanToHhMm(each.Span), each.Short);
        EXPECT_EQ(TimeSpanUtils::TimeSpanToHhMmLocalized(each.Span), each.Localized);
    }

    using TimeSpanUtils::TimeSpanToShortFormatLocalized;
    // Half a minute lies below the smallest unit of the short format. The flag chooses between an
    // empty text and "less than one minute".
    const TimeSpan halfMinute = TimeSpan::FromSeconds(30);
    EXPECT_EQ(TimeSpanToShortFormatLocalized(halfMinute, false), "");
    EXPECT_EQ(TimeSpanToShortFormatLocalized(halfMinute, true),
              "<\u00a0" + TimeSpanToShortFormatLocalized(TimeSpan::FromMinutes(1)));
    // Days are folded into hours: one day and two hours give 26. The pattern leaves the unit words
    // open but lets no further digit or # through.
    EXPECT_THAT(TimeSpanToShortFormatLocalized(TimeSpan::Of(1, 2, 5, 0)),
                testing::MatchesRegex("26[^0-9#]+5[^0-9#]+"));
    // Whole hours end without the space that joins them to the minutes.
    EXPECT_EQ(TimeSpanToShortFormatLocalized(TimeSpan::FromHours(1)), "1h");
    EXPECT_EQ(TimeSpanToShortFormatLocalized(TimeSpan::Of(0, 1, 30, 0)), "1h\u00a030m");
    // A tile too narrow for both may lay the hours over the minutes.
    EXPECT_EQ(TimeSpanUtils::TimeSpanToShortFormatOverTwoLines(TimeSpan::Of(0, 1, 30, 0)),
              "1h 30m");
    EXPECT_EQ(TimeSpanUtils::TimeSpanToShortFormatOverTwoLines(TimeSpan::FromHours(2)), "2h");
}

} // namespace Testing
