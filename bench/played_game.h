// The real game on the headless host, and the states in which it is measured.
#pragma once

#include "core/prelude.h"
#include "host/headless/headless_host.h"

namespace Bench {

using namespace Source;

Host::HostSetup SetupIn(const std::string& dataFolder);

class PlayedGame {
public:
    // Returns once the HUD shows.
    explicit PlayedGame(const std::string& dataFolder);

    // Every building bought, upgraded and staffed.
    void CompleteInn();
    // Adds guests until there are that many characters, staff included.
    void FillWith(int characterCount);
    void TravelTo(const std::string& locationId);
    void RunGameHours(int hours);

    Host::HeadlessHost& GetHost() { return _host; }

private:
    void RunUntil(const std::function<bool()>& condition, float seconds);

    Host::HeadlessHost _host;
};

} // namespace Bench
