/*
 * Runs the game without a window from a script and turns logged errors into a failed run. The
 * command line fills the options as text; Play converts them, builds the headless host, launches
 * the game and feeds the script to the runner. Meanwhile the error watch listens to the log and
 * notes the script line being played. An error does not stop the script: the first one is thrown
 * once the script has ended.
 */
#include "app/game.h"
#include "app/kept_files.h"
#include "drive/script_runner.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/application.h"
#include "engine/widgets/input/screen.h"
#include "host/command_line.h"
#include "host/headless/headless_host.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/disk.h"
#include "host/storage/temporary_folder.h"

#include <iostream>
#include <mutex>
#include <sstream>

namespace {

using namespace Host;

// Mostly the texts as typed, where an empty one means that the option was not given. They are
// checked in Play, so a bad value is reported from there.
struct Options {
    std::string DataFolder;
    std::string StoreFolder;
    std::string SettingsFile;
    std::string PlatformAccount;
    std::string Seed = "0";
    std::string Now;
    std::string Consent;
    std::string Size;
    std::string Locale;
    std::string SlowAnswerWait = "1";
    std::string Script;
};

// Passes the log on to standard error, and keeps the first error.
class ErrorWatch {
public:
    // The sink holds a pointer to this object, which is why the destructor must take it away again
    // and why the watch must not be moved or copied.
    ErrorWatch() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            Log::WriteToStandardError(level, message);
            if (level == LogLevel::Error) Note(message);
        });
    }
    ~ErrorWatch() { Log::SetSink({}); }

    // Meant for after the run. The message already names the line, so the error needs nothing
    // added.
    void ThrowIfAny() const {
        if (_first) throw Error(*_first);
    }

    // The script line being played, or 0 before the first. It is atomic because it is set from the
    // runner's callback while a message may be logged on another thread.
    std::atomic<int> Line = 0;

private:
    void Note(std::string_view message) {
        const std::scoped_lock lock(_mutex);
        // Later errors are still printed, but often only follow from the first, so they do not
        // replace it.
        if (_first) return;
        const std::string place = Line > 0 ? Format("line {0}", Line.load()) : "at the start";
        _first = place + ": an error was logged: " + Split(message, '\n').First();
    }

    std::mutex _mutex;
    std::optional<std::string> _first;
};

std::uint64_t ParseSeed(const std::string& text) {
    const std::optional<std::int64_t> seed = ParseLong(text);
    if (!seed) throw ArgumentError("--seed takes a whole number, not \"" + text + "\"");
    // A negative seed is accepted and wraps around: -1 becomes 18446744073709551615.
    return static_cast<std::uint64_t>(*seed);
}

float ParseShare(const std::string& text) {
    const std::optional<float> share = ParseFloat(text);
    // Written as a negation so that NaN is refused too: it fails both comparisons, while a plain
    // test for below 0 or above 1 would let it through.
    if (!share || !(*share >= 0 && *share <= 1))
        throw ArgumentError("--slow-answer-wait takes a share from 0 to 1, not \"" + text + "\"");
    return *share;
}

// With no time given, the clock keeps the start it was constructed with.
std::shared_ptr<VirtualClock> ClockAt(const std::string& now) {
    auto clock = std::make_shared<VirtualClock>();
    if (now.empty()) return clock;
    // Reading an offset asks the host for its zone.
    Process process;
    process.Provide<IHostClock>(clock);
    const std::optional<DateTime> time = DateTime::Parse(now);
    if (!time) throw ArgumentError("--now takes an ISO 8601 time, not \"" + now + "\"");
    // Many timers keep 32-bit Unix seconds, and the game's clocks must be able to run on from the
    // start.
    const DateTime utc = time->ToUniversalTime();
    // The largest signed 32-bit number, 2147483647 seconds after the epoch, is
    // 2038-01-19T03:14:07Z. Both ends of the range are allowed.
    const DateTime last = DateTime::UnixEpoch().AddSeconds(INT32_MAX);
    // Compared in UTC, so the offset counts: 1970-01-01T01:00:00+02:00 is an hour before the epoch
    // and is refused.
    if (utc < DateTime::UnixEpoch() || utc > last)
        throw ArgumentError("--now takes a time from 1970-01-01T00:00:00Z to 2038-01-19T03:14:07Z, "
                            "not \"" +
                            now + "\"");
    clock->SetUtcNow(utc);
    return clock;
}

std::string ReadScript(const std::string& path) {
    const std::optional<std::string> script = Disk().Read(path);
    if (!script) throw FileError("There is no script " + path);
    return *script;
}

void Play(const Options& options, ErrorWatch& errors) {
    const bool readsInput = options.Script == "-";
    // A script file is read whole before the host is built, so a wrong path fails before anything
    // starts. With "-" this stream stays empty and unused.
    std::istringstream file(readsInput ? "" : ReadScript(options.Script));
    // Both folders are declared before the host and so outlive it, which lets the game write to
    // them until the host is gone. They are made even when the options name other folders.
    const TemporaryFolder scratch;
    const TemporaryFolder scratchStore;
    HeadlessHost host(
        {.DataFolder = options.DataFolder.empty() ? scratch.Path() : options.DataFolder,
         .StoreFolder = options.StoreFolder.empty() ? scratchStore.Path() : options.StoreFolder,
         .Packaged = Package::BesideProgram(),
         .Settings = LoadSettings(options.SettingsFile, options.PlatformAccount),
         .Seed = ParseSeed(options.Seed),
         .GameFiles = Source::KeptFiles()},
        ClockAt(options.Now));
    // This and the settings below need the host in place and must come before the launch, so that
    // the game starts with the right size, locale and consent.
    host.SetSlowAnswerWait(ParseShare(options.SlowAnswerWait));
    if (!options.Size.empty()) Screen::SetDisplay(ParseSize(options.Size));
    if (!options.Locale.empty()) Outside<Application>().Locale = options.Locale;
    if (options.Consent != "ask") Source::ConsentInAdvance();
    Source::LaunchGame();

    Drive::ScriptRunner runner(host, std::cout);
    // Tells the watch which line is running, so that a logged error can be placed in the script.
    runner.OnLine = [&](int line) { errors.Line = line; };
    runner.Play(readsInput ? std::cin : file);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CommandLine commandLine("harthold-drive", "Plays the game from a script, without a window.");
    // Each option is bound to its field by reference. The defaults in the help texts are written
    // out by hand, so a default changed in Options must be changed here too.
    commandLine.AddOption("--data-dir", "DIR", options.DataFolder,
                          "Where the game is saved (default: a temporary folder)");
    commandLine.AddOption("--store-dir", "DIR", options.StoreFolder,
                          "Where the store keeps its record of sales (default: a temporary "
                          "folder)");
    commandLine.AddOption("--config", "FILE", options.SettingsFile, "The deployment settings");
    commandLine.AddOption("--seed", "N", options.Seed, "Seeds the game's chance (default: 0)");
    commandLine.AddOption("--now", "ISO8601", options.Now,
                          "When the run starts (default: 2025-03-03T12:00:00Z)");
    commandLine.AddChoice("--consent", options.Consent, {"ask"},
                          "Shows the consent window (default: it counts as answered)");
    commandLine.AddOption("--size", "WxH", options.Size,
                          "The screen's size in pixels (default: 1080x1920)");
    commandLine.AddOption("--platform-account", "NAME", options.PlatformAccount,
                          "The platform account to sign in to, as on a phone");
    commandLine.AddOption("--locale", "LOCALE", options.Locale,
                          "The device's language and culture, such as de-DE (default: en-US)");
    commandLine.AddOption("--slow-answer-wait", "SHARE", options.SlowAnswerWait,
                          "How much of a frame a frame waits on the real clock for an answer "
                          "slower than a second (default 1: the game's clock keeps with the real "
                          "one, and gives a request up after its real time)");
    commandLine.AddArgument("SCRIPT", options.Script, "One command a line; - is standard input");

    return commandLine.Run(argc, argv, [&] {
        // Made before Play and destroyed after it, so errors logged while the host starts or shuts
        // down count as well. If Play itself throws, that exception leaves first and the noted
        // error is not thrown.
        ErrorWatch errors;
        Play(options, errors);
        errors.ThrowIfAny();
        return EXIT_SUCCESS;
    });
}
