/*
 * Runs a test's processes one after another, each as a headless host built by BeginProcess. The
 * folders, the settings and the clock belong to the fixture and are handed to each new host, which
 * is how files and time carry over a Quit. Waiting is done by stepping frames on the test's own
 * thread of control, and Await brings a task's exception back to its caller.
 */
#include "support/host_test.h"

#include "app/class_registration.h"
#include "app/kept_files.h"
#include "engine/widgets/input/screen.h"
#include "host/headless/headless_host.h"
#include "host/headless/virtual_clock.h"

#include <cstdio>

namespace Testing {

namespace {

constexpr float LongestAwaitSeconds = 300;

const Host::Package& SharedPackage() {
    static const Host::Package package = Host::Package::BesideProgram();
    return package;
}

// Takes both arguments by value, since the coroutine can outlive the call that made it: when Await
// gives up after its time limit, the routine may still hold `failure`. Catching here lets Await
// rethrow to the test instead of the exception surfacing in a frame.
Routine KeepFailure(Task<> task, std::shared_ptr<std::exception_ptr> failure) {
    try {
        co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
}

// HARTHOLD_SCREEN=1080x2400 starts the game on a display of that many pixels, and
// HARTHOLD_SCREEN=1080x2400:TOP:BOTTOM also keeps that many off the top and the bottom edge, as a
// notch and a home bar do. Tests that tap points expect the usual 1080 x 1920.
void FitScreenToEnvironment() {
    const char* screen = std::getenv("HARTHOLD_SCREEN");
    if (!screen) return;
    int width = 0, height = 0, top = 0, bottom = 0;
    // 1080x2400 reads two numbers and 1080x2400:90:60 four; three, a top without a bottom, is
    // refused. With 90 and 60 the safe area starts at 60, counted from the bottom edge, and is
    // 2250 high.
    const int count = std::sscanf(screen, "%dx%d:%d:%d", &width, &height, &top, &bottom);
    if ((count != 2 && count != 4) || width <= 0 || height <= top + bottom) {
        throw ArgumentError(
            Format("HARTHOLD_SCREEN is {0}, not WIDTHxHEIGHT[:TOP:BOTTOM]", screen));
    }
    std::optional<Rect> safeArea;
    if (count == 4) {
        safeArea = Rect{0, static_cast<float>(bottom), static_cast<float>(width),
                        static_cast<float>(height - top - bottom)};
    }
    Screen::SetDisplay({width, height}, 0, safeArea);
}

} // namespace

HostTest::HostTest()
    : _settings(std::make_shared<DeploymentSettings>()),
      _clock(std::make_shared<Host::VirtualClock>()) {
    // `FileSystem` is still empty here, so a disk that a test sets there first serves after the
    // next Quit.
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

void HostTest::SetLocalOffset(TimeSpan offset) { _clock->SetLocalOffset(offset); }

void HostTest::Quit(const std::function<void()>& meanwhile) {
    _host.reset();
    if (meanwhile) meanwhile();
    BeginProcess();
}

// Leaves `_host` null: stepping or asking for the device needs a Quit first, which begins a new
// process.
void HostTest::EndProcess() { _host.reset(); }

std::string HostTest::DataPath(std::string_view name) const {
    return Outside<Application>().DataFolder + "/" + std::string(name);
}

std::string HostTest::StorePath(std::string_view name) const {
    return Files::Combine(_storeFolder.Path(), std::string(name));
}

Host::RecordingDevice& HostTest::Device() { return _host->Device(); }

Host::NotificationCentre& HostTest::Notifications() { return _host->Notifications(); }

// Callers leave `_host` empty first, because the assignment builds the new host before it would
// destroy an old one, and two would stand at once.
void HostTest::BeginProcess() {
    _host = std::make_unique<Host::HeadlessHost>(
        Host::HostSetup{
            .DataFolder = _folder.Path(),
            .StoreFolder = _storeFolder.Path(),
            .Packaged = SharedPackage(),
            .Settings = _settings,
            .FileSystem = FileSystem,
            .GameFiles = Source::KeptFiles(),
        },
        _clock);
    FitScreenToEnvironment();
    RegisterClasses();
}

} // namespace Testing
