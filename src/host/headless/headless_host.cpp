/*
 * Runs the game frame by frame on a virtual clock, with one recording device provided for five
 * platform services. Step is where a frame runs: it joins background jobs, lets network answers
 * settle, moves the clock and then runs the frame. RunFor and RunUntil repeat it, while StayAway
 * moves the same clock between a pause and a resume without a Step.
 */
#include "host/headless/headless_host.h"

#include "engine/async/threads.h"
#include "engine/scene/frame_loop.h"
#include "host/headless/recording_device.h"
#include "host/headless/virtual_clock.h"
#include "host/network/network_threads.h"

namespace Host {

namespace {

constexpr float HeadlessFrameSeconds = 1.0f / HeadlessHost::FramesPerSecond;

// Rounds to whole frames: 0.51 seconds is 15.3 frames and runs 15, and 0.01 seconds runs none.
int FramesIn(float seconds) { return RoundToInt(seconds * HeadlessHost::FramesPerSecond); }

// Counted from the start, because one frame is no whole number of ticks.
TimeSpan LengthOfFrames(std::int64_t count) {
    // Multiplying before dividing rounds the total, not each frame, so 30 frames come to exactly
    // one second.
    return {count * TimeSpan::TicksPerSecond / HeadlessHost::FramesPerSecond};
}

} // namespace

HeadlessHost::HeadlessHost(const HostSetup& setup, std::shared_ptr<VirtualClock> clock)
    : GameHost(setup, clock), _clock(std::move(clock)),
      _device(std::make_shared<RecordingDevice>()) {
    Process& process = Process::Current();
    process.Provide<IClipboard>(_device);
    process.Provide<IBrowser>(_device);
    process.Provide<IVibration>(_device);
    process.Provide<IAudioOutput>(_device);
    process.Provide<IScreenOrientation>(_device);
}

void HeadlessHost::Step() {
    const FrameLoop& loop = FrameLoop::Current();
    if (!loop.IsPlaying()) return;
    WaitForBackgroundJobs();
    Network().Settle(std::chrono::duration<float>(HeadlessFrameSeconds * _slowAnswerWait));

    ++_frameCount;
    _clock->Advance(LengthOfFrames(_frameCount) - LengthOfFrames(_frameCount - 1));
    RunFrame(HeadlessFrameSeconds);
    if (loop.IsQuitRequested()) Quit();
}

void HeadlessHost::RunFor(float seconds) {
    for (int frames = FramesIn(seconds); frames > 0; --frames) Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is also checked before the first frame and after the last, so a span of zero
    // still checks it once.
    for (int frames = FramesIn(seconds); !condition(); --frames) {
        if (frames <= 0) return false;
        Step();
    }
    return true;
}

bool HeadlessHost::HasRequestsRunning() { return Network().IsBusy(); }

void HeadlessHost::StayAway(TimeSpan span) {
    SetPaused(true);
    WaitForBackgroundJobs();
    // Runs what the joined jobs posted before the clock moves, so that it does not see the later
    // time.
    MainThread::Current().Pump();
    _clock->Advance(span);
    SetPaused(false);
}

} // namespace Host
