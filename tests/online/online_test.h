// The real game against a backend on this machine. The identity host answers sign-ups and logins
// as a healthy backend does until a test changes its routes.
#pragma once

#include "backend_client/fake_backend.h"
#include "core/events/buses.h"
#include "support/game_test.h"

namespace Testing {

inline constexpr const char* SignUpPath = "/id/connect/signup";
inline constexpr const char* TokenPath = "/id/connect/token";
inline constexpr const char* WorkerPath = "/w";
inline constexpr const char* VersionsPath = "/w/api/v1/versions";
inline constexpr const char* TimePath = "/w/api/v1/currentTime";

class OnlineTest : public GameTest {
protected:
    OnlineTest();

    // Keeps every publication of that event on the service bus from now on. Call after `Launch`.
    template <class E> std::shared_ptr<List<E>> Record() {
        auto seen = std::make_shared<List<E>>();
        ServiceEventBus::Subscribe(Action<E>{this, [seen](const E& e) { seen->Add(e); }});
        return seen;
    }
    // Launches and steps until the install has logged in.
    void LaunchAndLogIn();
    static std::string TokenAnswer(const std::string& token,
                                   const std::string& appVersion = "1.4.0");

    FakeBackend Backend;
};

} // namespace Testing
