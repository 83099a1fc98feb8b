// The real game on the headless host. Nothing runs until the test starts it, so the settings, the
// files and the kits' stand-ins can be prepared first:
//
//     StartGame();
//     Play("tap SettingsButton \n until-window SettingsWindow");
//     Restart();
#pragma once

#include "core/services/get.h"
#include "support/file_steps.h"
#include "support/host_test.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Testing {

class GameTest : public HostTest {
protected:
    // Loads the first scene and creates the services, but runs no frame.
    void Launch();
    // Launches, and steps until the location stands and the loading window is gone; `launched`
    // runs before the first frame, as the services stand.
    void StartGame(const std::function<void()>& launched = {});
    // Quits properly, lets the time pass, and starts the game again on the same data folder.
    void Restart(TimeSpan away = {});

    // Steps until the game clock has moved on by that much. Throws when the clock is blocked.
    void RunGameMinutes(int minutes);
    // Jumps to the next occurrence of that time of day.
    void JumpTo(int hour, int minute = 0);
    // Buys every location without a check, and steps until the player stands in that one.
    void TravelTo(const std::string& locationId);
    // An event's inn as the player finds it on the first visit, loaded as the travel would load
    // it (without asking the backend for the event's board), with its greeting windows closed.
    void VisitEventInn(const std::string& locationId);

    // Runs commands of harthold-drive (docs/driving.md) and returns what they print. A failed
    // command throws, which fails the test.
    std::string Play(std::string_view script);
    // Closes the windows that the live events open by themselves when they start, so that the
    // HUD can be tapped.
    void CloseEventWindows();
    // Runs `act` and two seconds of play after it on a disk that notes every change of a file,
    // and gives those changes once all of them have reached the disk; the real disk is back after.
    // `disk` may note more beside each change.
    std::vector<NotingDisk::Step>
    DiskStepsOf(const std::function<void()>& act,
                std::shared_ptr<NotingDisk> disk = std::make_shared<NotingDisk>());

    // When false, the consent window covers the game as it does on a fresh device.
    bool HasConsented = true;
    // When false, the tutorial runs and the quest button is pointed at, as for a new player.
    bool HasPassedTutorial = true;
};

// The seeds that a seeded sequence plays: 1 to `count`, or those that the environment variable of
// that name gives as FIRST[:COUNT].
List<std::uint32_t> SeedsToPlay(const char* variable, int count);

} // namespace Testing
