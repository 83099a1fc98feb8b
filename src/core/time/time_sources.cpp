/*
 * Reads the current time out of two kinds of answer: a world-clock service's JSON and a time
 * server's binary packet. Both readers return UTC, or nothing when the answer cannot be used, so a
 * caller can move on to another source. Request builds the packet to send, and TransmitTimeIn
 * decodes the reply to it.
 */
#include "core/time/time_sources.h"

#include "engine/data/codec.h"

namespace Source {

namespace {

constexpr std::size_t SntpPacketSize = 48;
// No leap warning, version 4, client.
constexpr char SntpClientHeader = 0x23;
constexpr std::size_t SntpSecondsOffset = 40;
constexpr std::size_t SntpFractionOffset = 44;

std::int64_t BigEndian32At(std::string_view bytes, std::size_t offset) {
    std::int64_t value = 0;
    // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and overwrite the
    // higher bytes already read.
    for (const char byte : bytes.substr(offset, 4))
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

} // namespace

void WorldClockTime::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, currentDateTime, utcOffset, isDayLightSavingsTime, dayOfTheWeek,
                    timeZoneName, currentFileTime);
}

std::optional<DateTime> WorldClockTime::TimeIn(std::string_view body) {
    try {
        const std::optional<DateTime> time = FromJsonText<WorldClockTime>(body).currentDateTime;
        if (!time) return std::nullopt;
        // A local time is converted; one without a stated zone is taken to be UTC already, its
        // digits unchanged.
        return time->Kind() == DateTimeKind::Local ? time->ToUniversalTime()
                                                   : time->WithKind(DateTimeKind::Utc);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string Sntp::Request() {
    std::string request(SntpPacketSize, '\0');
    request.front() = SntpClientHeader;
    return request;
}

std::optional<DateTime> Sntp::TransmitTimeIn(std::string_view answer) {
    // This check keeps both four-byte reads, which end at byte 48, inside the answer.
    if (answer.size() < SntpPacketSize) return std::nullopt;
    const std::int64_t seconds = BigEndian32At(answer, SntpSecondsOffset);
    const std::int64_t fraction = BigEndian32At(answer, SntpFractionOffset);
    if (seconds == 0 && fraction == 0) return std::nullopt;

    const DateTime epoch(1900, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // The fraction counts 2^32nds of a second, so 0x80000000 adds half of TicksPerSecond.
    // Multiplying before the shift keeps the part that shifting first would lose.
    return epoch + TimeSpan{seconds * TimeSpan::TicksPerSecond +
                            (fraction * TimeSpan::TicksPerSecond >> 32)};
}

} // namespace Source
