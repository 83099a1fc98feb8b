// The real game against the backend stand-in.
#pragma once

#include "support/game_test.h"
#include "support/stand_in_backend.h"

namespace Testing {

// The event inns' runs begin on the Monday of the test clock's first day, 2025-03-03.
inline constexpr int EventInnRunStart = 1'740'960'000;

class BackendGameTest : public GameTest {
protected:
    // The game quits while the stand-in still answers.
    ~BackendGameTest() override { EndProcess(); }
    // Steps until the install has logged in to the stand-in.
    void WaitForLogin();
    // Logged in, travels into the event inn of that id during its run of the test's first week, as
    // the player would: the travel asks the stand-in for the event's board first.
    void EnterEventInn(const std::string& locationId);
    // The gems that the stand-in holds for its first player; -1 before it has one.
    int BackendGems();
    // The gems that the stand-in holds for the account the install logs in with; -1 for none.
    int GemsInUse();
    // Steps until the ledger has nothing left to send and the device holds the backend's count:
    // of its first player, or as `accountGems` gives it.
    bool Settled(float seconds = 30);
    bool SettledWith(const std::function<int()>& accountGems, float seconds = 30);

    StandInBackend Backend{Settings, DeviceClock()};
};

} // namespace Testing
