// A process with a frame loop, a virtual clock and in-memory resources, but no host and no game. A
// test fails on any logged error that it did not expect.
#pragma once

#include "core/prelude.h"
#include "engine/assets/asset_library.h"
#include "engine/base/process.h"
#include "support/log_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Testing {

using namespace Source;

// An `Object`, so that a test can own listeners: `signal.Add(this, [&] { ++calls; })`.
class EngineTest : public testing::Test, public Object {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    EngineTest();
    ~EngineTest() override;

    void Step(int frames = 1);
    void RunFor(float seconds);
    // Moves the host's clocks without a frame.
    void Pass(TimeSpan span);

    // `path` has no extension. Add a file before anything has asked for it.
    void AddResource(const std::string& path, std::string json);
    // Loads a template from its text and instantiates it.
    Handle<Node> Build(std::string json);

    LogWatch Logged;

private:
    class VirtualClock;

    Process _process;
    std::shared_ptr<VirtualClock> _clock;
    std::shared_ptr<MemoryFileSource> _files;
};

} // namespace Testing
