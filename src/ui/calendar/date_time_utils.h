// Conversions between dates and the Unix seconds that the game state stores, and the calendar rules
// of weekly content. Only the operations that say so convert between zones.
#pragma once

#include "core/prelude.h"

namespace Source {

namespace DateTimeUtils {

ENGINE_ENUM(TimeOfDay, Day, Night, Morning, Evening);

// The device's UTC clock. The int stands still from 2038-01-19T03:14:07Z on; the save's own
// stamps take the whole number.
int GetCurrentTime();
std::int64_t GetCurrentUnixTime();
DateTime GetCurrentDateTime();
std::int64_t GetCurrentTimeInMs();
double GetCurrentTimeDouble();

DateTime UnixTimeToDateTime(std::int64_t unixTime);
DateTime UnixTimeMsToDateTime(std::int64_t unixTimeMs);
// A time too far away for an int gives the nearest one (`ToUnixTime32`).
int DateTimeToUnixTime(DateTime dateTime);
std::int64_t TotalSeconds(DateTime dateTime);

// Both take a time that is not local already to be UTC, and move it to the device's zone.
int UnixTimeToLocalUnixTime(std::int64_t value, bool isLocalTime);
DateTime GetLocalDateTime(DateTime time, bool isLocalTime);

DateTime StartOfWeek(DateTime dt, DayOfWeek startOfWeek);
// Counts weeks from 1 at `startRotationDate`, and starts again after `rotationLength`.
int GetWeekRotationNumber(DateTime dt, DateTime startRotationDate, int rotationLength);
// By the network's local time. Weeks begin on Sunday, and week 1 holds 1 January.
int GetNumberOfWeek();
bool IsTimeOfDay(TimeOfDay timeOfDay);

// 20231225 is 25 December 2023; 0 is the epoch.
DateTime ParseIntDate(int date);
// Exactly "yyyy-MM-dd", to the Unix time of that midnight; 0 for anything else.
int ParseDateString(std::string_view value);

} // namespace DateTimeUtils

} // namespace Source
