// Unix seconds, and the one way in which a time becomes the 32-bit number that many records and
// timers keep.
#pragma once

#include "core/prelude.h"

namespace Source {

// Whole seconds since 1970-01-01 00:00, whatever the kind of `time`.
std::int64_t UnixSecondsOf(DateTime time);
// A time past 2038-01-19T03:14:07Z stays at that second, and one before 1901-12-13T20:45:52Z at
// that one, instead of wrapping round to the other end.
int ToUnixTime32(std::int64_t unixSeconds);

} // namespace Source
