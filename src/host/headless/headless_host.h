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
    // How much of a frame's length each frame waits on the real clock for an answer that is not
    // prompt. 1, unless set, keeps the game's clock with the real one while it waits, so that a
    // request is given up after as long as a player would wait; less runs the game's clock ahead,
    // so that an answer held back on purpose is given up sooner.
    void SetSlowAnswerWait(float share) { _slowAnswerWait = share; }

    VirtualClock& GetClock() { return *_clock; }
    RecordingDevice& Device() { return *_device; }

private:
    std::shared_ptr<VirtualClock> _clock;
    std::shared_ptr<RecordingDevice> _device;
    std::int64_t _frameCount = 0;
    float _slowAnswerWait = 1;
};

} // namespace Host
