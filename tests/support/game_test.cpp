#include "support/game_test.h"

#include "app/game.h"
#include "drive/script_runner.h"

#include <sstream>

namespace Testing {

void GameTest::Launch() {
    if (HasConsented) ConsentInAdvance();
    LaunchGame();
}

void GameTest::StartGame() {
    Launch();
    if (!RunUntil(HasGameLoaded)) throw StateError("The game did not finish loading");
}

void GameTest::Restart(TimeSpan away) {
    Quit();
    Pass(away);
    StartGame();
}

std::string GameTest::Play(std::string_view script) {
    std::istringstream lines{std::string(script)};
    std::ostringstream printed;
    Drive::ScriptRunner(GetHost(), printed).Play(lines);
    return printed.str();
}

} // namespace Testing
