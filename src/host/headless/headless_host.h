// Runs the game on virtual time, without a window. Background work is joined between frames, so a
// run with the same seed repeats exactly.
#pragma once

#include "host/game_host.h"

namespace Host {

class RecordingDevice;
class VirtualClock;

class HeadlessHost final : public GameHost {
public:
    static constexpr int FramesPerSecond = 30;

    HeadlessHost(const HostSetup& setup, std::shared_ptr<VirtualClock> clock);

    // Does nothing once the game has quit, which it does after a frame that asked for it.
    void Step();
    void RunFor(float seconds);
    // False when the condition still does not hold after that much game time.
    bool RunUntil(const std::function<bool()>& condition, float seconds);
    // A request of the game is still on its way.
    bool HasRequestsRunning();
    // Pauses, moves the clocks and resumes.
    void StayAway(TimeSpan span);

    VirtualClock& GetClock() { return *_clock; }
    RecordingDevice& Device() { return *_device; }

private:
    std::shared_ptr<VirtualClock> _clock;
    std::shared_ptr<RecordingDevice> _device;
    std::int64_t _frameCount = 0;
};

} // namespace Host
