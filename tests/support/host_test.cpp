#include "support/host_test.h"

#include "app/class_registration.h"
#include "host/headless/headless_host.h"
#include "host/headless/virtual_clock.h"

namespace Testing {

namespace {

constexpr float LongestAwaitSeconds = 300;

const Host::Package& SharedPackage() {
    static const Host::Package package = Host::Package::BesideProgram();
    return package;
}

Routine KeepFailure(Task<> task, std::shared_ptr<std::exception_ptr> failure) {
    try {
        co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
}

} // namespace

HostTest::HostTest()
    : _settings(std::make_shared<DeploymentSettings>()),
      _clock(std::make_shared<Host::VirtualClock>()) {
    BeginProcess();
}

// The derived fixture is gone by now, so what the test owns must not hear the game quit.
HostTest::~HostTest() { Expire(); }

void HostTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) _host->Step();
}

void HostTest::RunFor(float seconds) { _host->RunFor(seconds); }

bool HostTest::RunUntil(const std::function<bool()>& condition, float seconds) {
    return _host->RunUntil(condition, seconds);
}

void HostTest::Await(Task<> task) {
    const auto failure = std::make_shared<std::exception_ptr>();
    const RoutineHandle routine = Engine::Run(this, KeepFailure(std::move(task), failure));
    if (!RunUntil([&] { return !routine.IsRunning(); }, LongestAwaitSeconds)) {
        throw StateError("The awaited task did not end");
    }
    if (*failure) std::rethrow_exception(*failure);
}

void HostTest::Pass(TimeSpan span) { _clock->Advance(span); }

void HostTest::SetUtcNow(DateTime now) { _clock->SetUtcNow(now); }

void HostTest::Quit() {
    _host.reset();
    BeginProcess();
}

std::string HostTest::DataPath(std::string_view name) const {
    return Outside<Application>().DataFolder + "/" + std::string(name);
}

Host::RecordingDevice& HostTest::Device() { return _host->Device(); }

Host::NotificationCentre& HostTest::Notifications() { return _host->Notifications(); }

void HostTest::BeginProcess() {
    _host = std::make_unique<Host::HeadlessHost>(
        Host::HostSetup{_folder.Path(), SharedPackage(), _settings}, _clock);
    RegisterClasses();
}

} // namespace Testing
