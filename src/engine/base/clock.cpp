/*
 * Keeps a scaled and an unscaled frame clock in one shared record. BeginFrame advances both, and
 * the frame getters return what its last call left, so they hold still between frames. Uptime and
 * RealtimeSinceStartup ask the host clock instead and move on within a frame.
 */
#include "engine/base/clock.h"

#include "engine/base/process.h"

#include <algorithm>

namespace Engine::Clock {

namespace {

struct Clocks {
    double Time = 0;
    double UnscaledTime = 0;
    float DeltaTime = 0;
    float UnscaledDeltaTime = 0;
    float TimeScale = 1;
    int FrameCount = 0;
    TimeSpan UptimeAtStart = Uptime();
};

Clocks& Now() { return Global<Clocks>(); }

} // namespace

float DeltaTime() { return Now().DeltaTime; }
float Time() { return static_cast<float>(Now().Time); }
double PreciseTime() { return Now().Time; }
float UnscaledDeltaTime() { return Now().UnscaledDeltaTime; }
float UnscaledTime() { return static_cast<float>(Now().UnscaledTime); }
double PreciseUnscaledTime() { return Now().UnscaledTime; }
float TimeScale() { return Now().TimeScale; }
// Negative scales become 0, which stops the scaled clock. A new scale first counts in the next
// BeginFrame.
void SetTimeScale(float scale) { Now().TimeScale = std::max(0.0f, scale); }
int FrameCount() { return Now().FrameCount; }
TimeSpan Uptime() { return Outside<IHostClock>().Uptime(); }

float RealtimeSinceStartup() {
    const TimeSpan start = Now().UptimeAtStart;
    return static_cast<float>((Uptime() - start).TotalSeconds());
}

// The cap comes before the scale: at scale 2, a frame of 0.5 s adds 0.5 to the unscaled clock and
// 1/3 * 2, about 0.67, to the scaled one.
void BeginFrame(float realSeconds) {
    Clocks& now = Now();
    now.UnscaledDeltaTime = realSeconds;
    now.DeltaTime = std::min(realSeconds, MaximumDeltaTime) * now.TimeScale;
    now.UnscaledTime += static_cast<double>(now.UnscaledDeltaTime);
    now.Time += static_cast<double>(now.DeltaTime);
    ++now.FrameCount;
}

} // namespace Engine::Clock
