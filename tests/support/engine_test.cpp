/*
 * Sets up a process whose time moves only when a test moves it and whose resources live in memory.
 * Stepping advances the clock and then runs a frame, so each frame sees the time it stands for.
 */
#include "support/engine_test.h"

#include "app/class_registration.h"
#include "engine/base/clock.h"
#include "engine/platform/application.h"
#include "engine/scene/frame_loop.h"

#include <atomic>

namespace Testing {

class EngineTest::VirtualClock final : public IHostClock {
public:
    // Built on Uptime, so the date and the uptime move together.
    DateTime UtcNow() const override {
        return DateTime(2024, 5, 15, 12, 0, 0, DateTimeKind::Utc) + Uptime();
    }
    TimeSpan LocalOffsetAt(DateTime) const override { return TimeSpan::FromHours(2); }
    TimeSpan Uptime() const override { return {Ticks}; }

    // Atomic, so another thread may read the time while the test advances it.
    std::atomic<std::int64_t> Ticks = 0;
};

EngineTest::EngineTest()
    : _clock(std::make_shared<VirtualClock>()), _files(std::make_shared<MemoryFileSource>()) {
    _process.Provide<IHostClock>(_clock);
    _process.Provide(std::make_shared<BuiltInFiles>(BuiltInFiles{_files}));
    _process.Provide(std::make_shared<Application>());
    RegisterClasses();
}

EngineTest::~EngineTest() {
    // The test's own members are gone by now, so its listeners must not run.
    Expire();
    FrameLoop::Current().Quit();
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Pass({TimeSpan::TicksPerSecond / 60});
        FrameLoop::Current().Step(FrameSeconds);
    }
}

// Rounded rather than cut off, so a float quotient just under 30 still gives 30 frames for half a
// second.
void EngineTest::RunFor(float seconds) { Step(RoundToInt(seconds / FrameSeconds)); }

void EngineTest::Pass(TimeSpan span) { _clock->Ticks += span.Ticks; }

void EngineTest::AddResource(const std::string& path, std::string json) {
    _files->Files.Set(path + ".json", std::move(json));
}

Handle<Node> EngineTest::Build(std::string json) {
    // The file count makes the name, and adding the file raises the count, so the next call gets
    // another path.
    const std::string path = Format("Built{0}", _files->Files.Count());
    AddResource(path, std::move(json));
    return Instantiate(Resources().LoadTemplate(path));
}

} // namespace Testing
