// The real game on the headless host. Nothing runs until the test starts it, so the settings, the
// files and the kits' stand-ins can be prepared first:
//
//     StartGame();
//     Play("tap SettingsButton \n until-window SettingsWindow");
//     Restart();
#pragma once

#include "core/services/get.h"
#include "support/host_test.h"

namespace Testing {

class GameTest : public HostTest {
protected:
    // Loads the first scene and creates the services, but runs no frame.
    void Launch();
    // Launches, and steps until the game has finished loading.
    void StartGame();
    // Quits properly, lets the time pass, and starts the game again on the same data folder.
    void Restart(TimeSpan away = {});

    // Runs commands of harthold-drive (docs/driving.md) and returns what they print. A failed
    // command throws, which fails the test.
    std::string Play(std::string_view script);

    // When false, the consent window covers the game as it does on a fresh device.
    bool HasConsented = true;
};

} // namespace Testing
