// The clocks. The host supplies the outside ones, and the frame loop advances the rest.
#pragma once

#include "engine/base/time.h"

namespace Engine {

// Any thread may read it.
class IHostClock {
public:
    virtual ~IHostClock() = default;
    virtual DateTime UtcNow() const = 0;
    virtual TimeSpan LocalOffsetAt(DateTime utc) const = 0;
    // Time since the device started. It never goes back, and runs on while the game is paused.
    virtual TimeSpan Uptime() const = 0;
};

namespace Clock {

inline constexpr float FixedDeltaTime = 0.02f;
// A longer frame counts as this long on the scaled clock.
inline constexpr float MaximumDeltaTime = 1.0f / 3.0f;

// Scaled seconds.
float DeltaTime();
float Time();
double PreciseTime();

float UnscaledDeltaTime();
float UnscaledTime();
double PreciseUnscaledTime();

float TimeScale();
void SetTimeScale(float scale);
int FrameCount();

// Read from the host at the moment of the call.
float RealtimeSinceStartup();
TimeSpan Uptime();

// The frame loop's step.
void BeginFrame(float realSeconds);

} // namespace Clock

// Runs from its construction, on the host's uptime.
class Stopwatch {
public:
    void Restart() { _start = Clock::Uptime(); }
    TimeSpan Elapsed() const { return Clock::Uptime() - _start; }
    std::int64_t ElapsedMilliseconds() const {
        return Elapsed().Ticks / TimeSpan::TicksPerMillisecond;
    }

private:
    TimeSpan _start = Clock::Uptime();
};

} // namespace Engine
