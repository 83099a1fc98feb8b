/*
 * Reads a script line by line, looks up each line's first word in a command table and hands the
 * rest of the line to the matching handler. Handlers that touch the game put input into
 * Input::Feed and then run frames on the headless host, so that the game takes the input in. The
 * conditional commands pass the remainder of their line back to Execute, so conditions can be
 * nested. Failures are exceptions that rise to Play, which adds the line number and thereby ends
 * the script.
 */
#include "drive/script_runner.h"

#include "app/game.h"
#include "drive/arguments.h"
#include "drive/sight.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/input/tap_guard.h"
#include "host/drawing/painter.h"
#include "host/headless/headless_host.h"
#include "online/api_progress_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "state/progress/progress_storage_service.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

namespace Drive {

namespace {

// Used by until-window when the script gives no time of its own.
constexpr float UsualWindowWait = 30;
// Long enough for a window to finish opening.
constexpr float WindowSettleSeconds = 0.6f;
// The most that a window that popped up by itself goes on ignoring taps after that.
constexpr float WindowGuardWait = 3;
constexpr int DragFrames = 10;
// A drag rests before it lets go, so that nothing is flung.
constexpr float DragRestSeconds = 0.2f;
// How long the game must stay settled: what one answer sets off starts within it.
constexpr float SettledSeconds = 1;

} // namespace

void ScriptRunner::Play(std::istream& script) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        line = Trim(line);
        if (line.empty() || line.starts_with('#')) continue;
        if (OnLine) OnLine(number);
        // A command nested in a condition runs through Execute, not Play, so its failure also
        // passes here once and gets a single line prefix.
        try {
            Execute(line);
        } catch (const std::exception& failure) {
            throw Error(Format("line {0}: {1}: {2}", number, line, failure.what()));
        }
    }
}

// Expects a line without blanks at its start, since the name is whatever stands before the first
// blank; both callers trim.
void ScriptRunner::Execute(const std::string& line) {
    struct Command {
        std::string_view Name;
        std::string_view Usage;
        void (ScriptRunner::*Run)(const Arguments&);
    };
    // A new command needs a row here and a method of the same signature. The usage text goes to
    // Arguments along with the rest of the line.
    static constexpr Command commands[] = {
        {"wait", "SECONDS", &ScriptRunner::Wait},
        {"pace", "SECONDS", &ScriptRunner::Pace},
        {"until-window", "POPUPTYPE [SECONDS]", &ScriptRunner::UntilWindow},
        {"wait-for-window", "POPUPTYPE SECONDS", &ScriptRunner::WaitForWindow},
        {"settle", "SECONDS", &ScriptRunner::Settle},
        {"if-window", "POPUPTYPE COMMAND", &ScriptRunner::IfWindow},
        {"if-shown", "NODE COMMAND", &ScriptRunner::IfShown},
        {"tap", "NODE or X Y", &ScriptRunner::Tap},
        {"hold", "NODE SECONDS", &ScriptRunner::Hold},
        {"drag", "X Y X Y", &ScriptRunner::Drag},
        {"zoom", "STEPS", &ScriptRunner::Zoom},
        {"type", "TEXT", &ScriptRunner::Type},
        {"back", "no arguments", &ScriptRunner::Back},
        {"skip-tutorial", "no arguments", &ScriptRunner::PassTutorial},
        {"away", "SECONDS", &ScriptRunner::Away},
        {"expect-text", "TEXT", &ScriptRunner::ExpectText},
        {"screenshot", "FILE", &ScriptRunner::Screenshot},
        {"tree", "no arguments", &ScriptRunner::Tree},
        {"save", "no arguments", &ScriptRunner::Save},
    };

    // For "wait 2" the name is "wait" and " 2" is left for the arguments. With no blank,
    // find_first_of gives npos and substr takes the whole line, as for "back".
    const std::string name = line.substr(0, line.find_first_of(" \t"));
    const Command* command = std::ranges::find(commands, name, &Command::Name);
    if (command == std::end(commands)) throw ArgumentError("there is no such command");
    // Asked before each command, because an earlier one may have made the game quit. It comes
    // after the lookup, so a misspelled name is reported as such even then.
    if (!FrameLoop::Current().IsPlaying()) throw StateError("the game has quit");
    (this->*command->Run)(Arguments(line.substr(name.size()), command->Usage));
}

void ScriptRunner::Wait(const Arguments& arguments) {
    arguments.RequireCount(1);
    _host.RunFor(arguments.Seconds(0));
}

// Each frame starts no sooner than its moment on the real clock, counted from the command's start;
// after a slow one, the next follow at once until the game has caught up.
void ScriptRunner::Pace(const Arguments& arguments) {
    using namespace std::chrono;
    arguments.RequireCount(1);
    const int frames = RoundToInt(arguments.Seconds(0) * Host::HeadlessHost::FramesPerSecond);
    const auto start = steady_clock::now();
    for (int frame = 0; frame < frames && FrameLoop::Current().IsPlaying(); ++frame) {
        // The moment is counted from the start, not from the previous frame, and multiplied before
        // it is divided, so rounding does not add up. At a rate of 60, frame 90 would be due 1.5 s
        // after the start.
        std::this_thread::sleep_until(start + frame * nanoseconds(seconds(1)) /
                                                  Host::HeadlessHost::FramesPerSecond);
        _host.Step();
    }
}

namespace {

Source::PopupType WindowNamed(const std::string& name) {
    const std::optional<Source::PopupType> type = ParseEnum<Source::PopupType>(name);
    if (!type || !IsDefined(*type)) throw ArgumentError("there is no such window");
    return *type;
}

// False also while the world has no PopupManager, so a wait goes on instead of failing. The
// manager is looked up at each call, and no handle is kept across frames.
bool IsShowing(Source::PopupType type) {
    const Handle<Source::PopupManager> windows = World::Current().FindFirst<Source::PopupManager>();
    return windows && windows->IsPopupShowed(type);
}

} // namespace

// Waits until nothing is under way any more, or until the time is up. Running out of time is only
// logged, so the script goes on either way.
void ScriptRunner::Settle(const Arguments& arguments) {
    using namespace Source;
    arguments.RequireCount(1);
    const auto isSettled = [&] {
        // A missing coins service counts as not settled, while a missing cloud service counts as
        // idle.
        const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>();
        const Handle<BackendApi::ApiProgressService> cloud =
            Get::Service<BackendApi::ApiProgressService>();
        // A window that a feature asked for comes out only once the screen is free, at the next
        // minute of game time: until then it is still to come.
        const Handle<PopupQueueService> queue = Get::Service<PopupQueueService>();
        const Handle<PopupManager> windows = World::Current().FindFirst<PopupManager>();
        // A filled queue holds settling back only when a PopupManager is there and the screen is
        // free. Behind an open window the queue could not move on by itself, and waiting for it
        // would use up the whole time.
        const bool isWindowToCome =
            queue && !queue->IsQueueEmpty() && windows &&
            !windows->IsAnyPopupShowed({PopupType::IngameHud, PopupType::RewardClaimEffectsOverlay,
                                        PopupType::QuestCompletionNotificationPopup});
        return !_host.HasRequestsRunning() && ledger && ledger->IsAtRest() &&
               (!cloud || cloud->IsIdle()) && !isWindowToCome;
    };
    // A cloud copy's decision that waits for the player goes no further by itself.
    const auto asksThePlayer = [] {
        const Handle<BackendApi::ApiProgressService> cloud =
            Get::Service<BackendApi::ApiProgressService>();
        // ConfirmWindow serves other questions too, so a running sync is required as well.
        return cloud && cloud->IsProgressSyncing() &&
               (IsShowing(PopupType::ChooseSaveWindow) || IsShowing(PopupType::ConfirmWindow));
    };
    const int settledFrames = RoundToInt(SettledSeconds * Host::HeadlessHost::FramesPerSecond);
    int settled = 0;
    int frames = 0;
    // The condition counts its own calls and treats each as one frame; the logged time comes from
    // that count.
    const bool hasSettled = _host.RunUntil(
        [&] {
            ++frames;
            // One busy frame sets the count back to zero, so the quiet must be unbroken. At a rate
            // of 60, settledFrames would be 60 and the 61st quiet check in a row would end the
            // wait.
            settled = isSettled() || asksThePlayer() ? settled + 1 : 0;
            return settled > settledFrames;
        },
        arguments.Seconds(0));
    Log::Info(hasSettled ? Format("settle: settled after {0} s",
                                  static_cast<float>(frames) / Host::HeadlessHost::FramesPerSecond)
                         : Format("settle: not settled within {0} s", arguments.Seconds(0)));
}

void ScriptRunner::IfWindow(const Arguments& arguments) {
    if (arguments.Count() < 2) throw ArgumentError("usage: if-window POPUPTYPE COMMAND");
    // An unknown window name is an error even though a known window that is not showing merely
    // skips the command.
    const Source::PopupType type = WindowNamed(arguments.Word(0));
    if (IsShowing(type)) ExecuteAfterFirstWord(arguments);
}

// Cuts the raw text instead of joining words again, so the spacing inside the nested command
// survives: "ConfirmWindow tap Yes" leaves "tap Yes".
void ScriptRunner::ExecuteAfterFirstWord(const Arguments& arguments) {
    const std::string& text = arguments.Text();
    const std::size_t name = text.find(arguments.Word(0));
    Execute(Trim(text.substr(name + arguments.Word(0).size())));
}

// For a choice that only some windows of a kind offer, such as the second button of a confirmation.
void ScriptRunner::IfShown(const Arguments& arguments) {
    if (arguments.Count() < 2) throw ArgumentError("usage: if-shown NODE COMMAND");
    // TouchPointOf serves as a yes-or-no question here: its StateError means that the node cannot
    // be reached, and the point itself is dropped.
    try {
        TouchPointOf(arguments.Word(0));
    } catch (const StateError&) {
        return;
    }
    // Outside the try block, so that a StateError from the nested command fails the line instead
    // of passing for a node that is not shown.
    ExecuteAfterFirstWord(arguments);
}

void ScriptRunner::UntilWindow(const Arguments& arguments) {
    arguments.RequireCount(1, 2);
    const float seconds = arguments.Count() == 2 ? arguments.Seconds(1) : UsualWindowWait;
    if (!AwaitWindow(arguments.Word(0), seconds))
        throw StateError(Format("the window did not show within {0} seconds", seconds));
}

// For a window that shows only in some states of the game, such as a confirmation that a purchase
// asks for only when the gems suffice.
void ScriptRunner::WaitForWindow(const Arguments& arguments) {
    arguments.RequireCount(2);
    // The result is dropped on purpose: a window that never shows costs the waiting time but does
    // not fail the script.
    AwaitWindow(arguments.Word(0), arguments.Seconds(1));
}

// The given time limits only the first of three waits. With the default, until-window can take 30
// + 0.6 + 3 = 33.6 s of game time.
bool ScriptRunner::AwaitWindow(const std::string& name, float seconds) {
    using namespace Source;
    const PopupType type = WindowNamed(name);
    const auto isShowing = [&] { return IsShowing(type); };
    if (!_host.RunUntil(isShowing, seconds)) return false;
    _host.RunFor(WindowSettleSeconds);
    // Until it takes taps.
    const auto isTakingTaps = [&] {
        const Handle<PopupManager> windows = World::Current().FindFirst<PopupManager>();
        const Handle<IPopup> window = windows ? windows->GetPopupByType(type) : nullptr;
        // A window that has closed again ends the wait too, since there is nothing left to guard.
        return !window || !TapGuard::IsGuarded(window->Root());
    };
    _host.RunUntil(isTakingTaps, WindowGuardWait);
    // True says that the window did show, even if it has closed since or still ignores taps.
    return true;
}

void ScriptRunner::Tap(const Arguments& arguments) {
    // Two numbers are a point, as in "tap 120 300". Anything else is taken as one node name, so
    // names may contain spaces.
    const bool isPoint = arguments.Count() == 2 && arguments.AreNumbers();
    Touch(isPoint ? arguments.Point(0) : TouchPointOf(arguments.Name(arguments.Count())), 0);
}

void ScriptRunner::Hold(const Arguments& arguments) {
    // The last argument is the time, and the ones before it form the node name.
    const int last = arguments.Count() - 1;
    const float seconds = arguments.Seconds(last);
    Touch(TouchPointOf(arguments.Name(last)), seconds);
}

void ScriptRunner::Drag(const Arguments& arguments) {
    arguments.RequireCount(4);
    const Vec2 from = arguments.Point(0);
    const Vec2 to = arguments.Point(2);
    Input::Feed::Press(from);
    // The press gets a frame of its own, so the game sees it at the starting point before any
    // movement.
    _host.Step();
    for (int frame = 1; frame <= DragFrames; ++frame) {
        // The cast keeps the division from being a whole-number one, which would give 0 until the
        // last frame. From x = 100 to 200 the pointer goes to 110, 120 and so on, and ends exactly
        // on 200.
        Input::Feed::Move(Lerp(from, to, static_cast<float>(frame) / DragFrames));
        _host.Step();
    }
    _host.RunFor(DragRestSeconds);
    Input::Feed::Release(to);
    LetInputLand();
}

void ScriptRunner::Zoom(const Arguments& arguments) {
    arguments.RequireCount(1);
    const int steps = RoundToInt(arguments.Number(0));
    // The wheel turns with the pointer at the middle of the screen.
    Input::Feed::Move(Screen::Size() / 2);
    // Counts towards zero from either side, one notch a frame: -3 goes to -2, -1 and 0 and sends
    // three notches of -1. Zero sends none.
    for (int left = steps; left != 0; left += steps > 0 ? -1 : 1) {
        Input::Feed::Wheel(steps > 0 ? 1 : -1);
        _host.Step();
    }
    _host.Step();
}

void ScriptRunner::Type(const Arguments& arguments) {
    // A script line cannot hold a line break, so the two characters \n stand for one, and \b
    // stands for a backspace: "ab\bc" types a, b, backspace, c.
    const std::string text = Replace(Replace(arguments.Text(), "\\b", "\b"), "\\n", "\n");
    if (!TextField::Focused()) throw StateError("no text field has the keyboard");
    Input::Feed::Type(text);
    LetInputLand();
}

void ScriptRunner::Back(const Arguments& arguments) {
    arguments.RequireCount(0);
    Input::Feed::Back();
    LetInputLand();
}

void ScriptRunner::PassTutorial(const Arguments& arguments) {
    arguments.RequireCount(0);
    Source::SkipTutorial();
}

void ScriptRunner::Away(const Arguments& arguments) {
    arguments.RequireCount(1);
    _host.StayAway(TimeSpan::FromSeconds(static_cast<double>(arguments.Seconds(0))));
    _host.Step();
}

void ScriptRunner::ExpectText(const Arguments& arguments) {
    const std::string& wanted = arguments.Text();
    // Looks for a part of a single text at this moment, without waiting. Controls have empty
    // Words, and a phrase split over two labels is not found.
    const auto showsIt = [&](const Sighting& seen) { return Contains(seen.Words, wanted); };
    if (!VisibleWidgets().Any(showsIt)) throw StateError("no visible text says that");
}

void ScriptRunner::Screenshot(const Arguments& arguments) {
    Host::SaveScreenshot(arguments.Name(arguments.Count()));
}

void ScriptRunner::Tree(const Arguments& arguments) {
    arguments.RequireCount(0);
    for (const Sighting& seen : VisibleWidgets()) _output << seen.ToString() << '\n';
    _output.flush();
}

// Prints the current progress as JSON to the output; it stores nothing.
void ScriptRunner::Save(const Arguments& arguments) {
    using namespace Source;
    arguments.RequireCount(0);
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) throw StateError("there is no progress yet");
    _output << ToJsonText(storage->ProgressData()) << std::endl;
}

void ScriptRunner::Touch(Vec2 point, float seconds) {
    Input::Feed::Press(point);
    // The frame between press and release lets the game see the pointer down, even for a tap,
    // whose holding time is 0.
    _host.Step();
    _host.RunFor(seconds);
    Input::Feed::Release(point);
    LetInputLand();
}

// One frame takes the input in, and the next starts and lays out what it brought about.
void ScriptRunner::LetInputLand() {
    _host.Step();
    _host.Step();
}

} // namespace Drive
