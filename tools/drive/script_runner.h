// Plays scripts against the game on the headless host. docs/driving.md lists the commands.
#pragma once

#include "engine/base/list.h"
#include "engine/base/math.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace Host {
class HeadlessHost;
}

namespace Drive {

using namespace Engine;

class Arguments;

class ScriptRunner {
public:
    ScriptRunner(Host::HeadlessHost& host, std::ostream& output) : _host(host), _output(output) {}

    // Stops at the first command that fails, with an error that names its line.
    void Play(std::istream& script);

    // Told the number of each line before it is played.
    std::function<void(int)> OnLine;

private:
    void Execute(const std::string& line);

    void Wait(const Arguments& arguments);
    void Pace(const Arguments& arguments);
    void UntilWindow(const Arguments& arguments);
    void WaitForWindow(const Arguments& arguments);
    // Waits for the window of that name, then for it to finish opening and to take taps; false
    // when it did not show within that time.
    bool AwaitWindow(const std::string& name, float seconds);
    void Settle(const Arguments& arguments);
    void IfWindow(const Arguments& arguments);
    void IfShown(const Arguments& arguments);
    // The rest of the line, a command of its own.
    void ExecuteAfterFirstWord(const Arguments& arguments);
    void Tap(const Arguments& arguments);
    void Hold(const Arguments& arguments);
    void Drag(const Arguments& arguments);
    void Zoom(const Arguments& arguments);
    void Type(const Arguments& arguments);
    void Back(const Arguments& arguments);
    void PassTutorial(const Arguments& arguments);
    void Away(const Arguments& arguments);
    void ExpectText(const Arguments& arguments);
    void Screenshot(const Arguments& arguments);
    void Tree(const Arguments& arguments);
    void Save(const Arguments& arguments);

    void Touch(Vec2 point, float seconds);
    void LetInputLand();

    Host::HeadlessHost& _host;
    std::ostream& _output;
};

} // namespace Drive
