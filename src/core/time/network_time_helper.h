// A current time that does not follow changes of the device's clock: a base from the first source
// that answers (the backend, a world-clock service, a time server) plus the uptime since. Where no
// source is set up, the device's clock gives the base.
#pragma once

#include "core/prelude.h"

namespace Source::NetworkTimeHelper {

// A base exists, fetched or restored. Never cleared.
bool IsHaveNotCheatedTime();
// A source has answered in this run.
bool IsSync();
// Raised with `IsHaveNotCheatedTime` at the end of every attempt.
Signal<bool>& OnNetworkTimeGet();

// UTC. The device's time while there is no base.
DateTime GetTime(bool force = false);
DateTime GetLocalTime(bool force = false);

// Starts an attempt, and another every 1.5 seconds until a source has answered.
void InitNetworkTime(bool force = false);
// One attempt. Without `force` it does nothing within 1.5 seconds of the last one.
Task<> GetWorldClockApiTimeAsync(bool force = false);
// One exchange with the time server; empty when it gave no usable answer.
Task<std::optional<DateTime>> GetNTPNetworkTime();

// Carries the last run's trusted time forward, provided that the device's clock has kept step with
// its uptime since. All three are seconds, as they were saved.
bool CheckIsSystemHaveValidTime(std::int64_t unixTime, int progressDataEnvironmentTicks,
                                std::int64_t generalStatisticCurrentNetworkTime);
// The device's uptime. It wraps around after 24 days.
int GetNativeTimeSecond();

// Trusts the device's clock from now on.
void DisableNetworkTime();

} // namespace Source::NetworkTimeHelper
