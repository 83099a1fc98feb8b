// Clocks that move only when they are told to.
#pragma once

#include "engine/base/clock.h"

#include <atomic>

namespace Host {

using namespace Engine;

class VirtualClock final : public IHostClock {
public:
    DateTime UtcNow() const override { return DateTime(_utcTicks, DateTimeKind::Utc); }
    TimeSpan LocalOffsetAt(DateTime) const override { return {_offsetTicks}; }
    TimeSpan Uptime() const override { return {_uptimeTicks}; }

    void Advance(TimeSpan span) {
        _utcTicks += span.Ticks;
        _uptimeTicks += span.Ticks;
    }
    // As when the player changes the device's date: the uptime stays.
    void SetUtcNow(DateTime now) { _utcTicks = now.Ticks(); }
    void SetLocalOffset(TimeSpan offset) { _offsetTicks = offset.Ticks; }

private:
    std::atomic<std::int64_t> _utcTicks = DateTime(2025, 3, 3, 12).Ticks();
    std::atomic<std::int64_t> _uptimeTicks = TimeSpan::TicksPerHour;
    std::atomic<std::int64_t> _offsetTicks = 0;
};

} // namespace Host
