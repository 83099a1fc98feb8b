// The headless host in a temporary data folder, with the packed resources, real files and a real
// network, but no game. A test fails on any logged error that it did not expect.
#pragma once

#include "core/prelude.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/files.h"
#include "host/storage/temporary_folder.h"
#include "support/log_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Host {
class HeadlessHost;
class NotificationCentre;
class RecordingDevice;
class VirtualClock;
} // namespace Host

namespace Testing {

using namespace Source;
using Host::TemporaryFolder;

// An `Object`, so that a test can own listeners and routines.
class HostTest : public testing::Test, public Object {
protected:
    HostTest();
    ~HostTest() override;

    // A frame lasts a thirtieth of a second.
    void Step(int frames = 1);
    void RunFor(float seconds);
    // Steps until the condition holds; false when it still does not after that much game time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 30);
    // Steps until the task has ended, and gives its result or rethrows its failure.
    template <class T> T Await(Task<T> task) {
        const auto result = std::make_shared<std::optional<T>>();
        Await(Keep(std::move(task), result));
        return std::move(result->value());
    }
    void Await(Task<> task);

    // Moves the clocks without a frame. They start on Monday 2025-03-03 at 12:00 UTC, which is also
    // the local zone, and run on across restarts.
    void Pass(TimeSpan span);
    // Changes the device's date and time, but not its uptime.
    void SetUtcNow(DateTime now);
    // Moves the device into another zone: its local time is UTC plus the offset.
    void SetLocalOffset(TimeSpan offset);

    // Ends the process, and begins a new one on the same data folder with no game running.
    // `meanwhile` runs while no process does.
    void Quit(const std::function<void()>& meanwhile = {});
    // Ends the process for good: for a test whose servers must still answer the game as it quits.
    void EndProcess();

    // The path of a file in the data folder.
    std::string DataPath(std::string_view name) const;
    // The path of a file in the store's own folder, which every process of the test shares, as
    // the data folders of one user of a machine share its store.
    std::string StorePath(std::string_view name) const;
    Host::HeadlessHost& GetHost() { return *_host; }
    // The device's clocks, which outlive the processes of a test.
    std::shared_ptr<const Host::VirtualClock> DeviceClock() const { return _clock; }
    // What was played, opened and copied; see host/headless/recording_device.h.
    Host::RecordingDevice& Device();
    // See host/notification_centre.h.
    Host::NotificationCentre& Notifications();

    LogWatch Logged;

private:
    template <class T> static Task<> Keep(Task<T> task, std::shared_ptr<std::optional<T>> result) {
        *result = co_await task;
    }
    void BeginProcess();

    TemporaryFolder _folder;
    TemporaryFolder _storeFolder;
    std::shared_ptr<DeploymentSettings> _settings;
    std::shared_ptr<Host::VirtualClock> _clock;
    std::unique_ptr<Host::HeadlessHost> _host;

protected:
    // What `Outside<DeploymentSettings>()` gives, in this process and the next.
    DeploymentSettings& Settings = *_settings;
    // The disk of the processes begun from now on; the real one when empty.
    std::shared_ptr<IFileSystem> FileSystem;
};

} // namespace Testing
