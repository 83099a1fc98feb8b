// The real game against a backend on this machine. The identity host answers sign-ups and logins
// as a healthy backend does until a test changes its routes.
#pragma once

#include "backend_client/fake_backend.h"
#include "core/events/buses.h"
#include "support/game_test.h"

#include <atomic>

namespace Testing {

inline constexpr const char* SignUpPath = "/id/connect/signup";
inline constexpr const char* TokenPath = "/id/connect/token";
inline constexpr const char* WorkerPath = "/w";
inline constexpr const char* VersionsPath = "/w/api/v1/versions";
inline constexpr const char* TimePath = "/w/api/v1/currentTime";
inline constexpr const char* CoinsPath = "/w/api/v2/coins";
inline constexpr const char* MailboxPath = "/w/api/v1/mailbox";
inline constexpr const char* ABTestGroupsPath = "/w/api/v1/abtestgroups";
inline constexpr const char* ProgressPath = "/w/api/v1/hartholdprogress";
inline constexpr const char* UserAttributesPath = "/w/api/v1/userAttributes";
inline constexpr const char* UserAttributesBatchPath = "/w/api/v1/userAttributes/batch";
// The login that the identity host signs up, and its token.
inline constexpr const char* SignUpLogin = "keeper-9";
inline constexpr const char* SignUpToken = "tok-new";

// The backend's side of the gems: a balance that every accepted change moves. The answers to the
// changes of an amount can be scripted, one per request, after which it accepts them; a scripted
// success makes the change and answers with the scripted body. Set it up
// before the launch; only `BalanceStatus` may change while the game runs.
// Every login shares `Balance`, but for the logins kept `Apart`: each of those has an account of
// its own, spoken for by the token that `TokenOf` names and, for the login signed up, by its token.
struct CoinsBackend {
    struct Answer {
        int Status = 200;
        std::string Body;
    };

    LoopbackServer::Answer Serve(const LoopbackServer::Request& request);
    // The token that the identity host gives the login: one of its own for a login kept apart.
    std::string TokenOf(const std::string& login) const;
    int BalanceOf(const std::string& login);
    // The balance that the request's token speaks for, and the login kept apart that it is ("" for
    // the balance that the others share).
    int& AccountOf(const LoopbackServer::Request& request);
    std::string AccountKeyOf(const LoopbackServer::Request& request) const;

    std::mutex Mutex;
    int Balance = 0;
    // The balances of the logins kept apart, by login.
    Engine::Map<std::string, int> Apart;
    // The balances that a hostile backend answers for some of those logins, whatever their
    // accounts hold: another user's, or a lie. Their accounts still refuse a spend beyond what
    // they hold.
    Engine::Map<std::string, int> AnsweredAs;
    // The balance answered at the next read of some of those logins, once, as by a hostile
    // backend or one that lost the account's state for a moment.
    Engine::Map<std::string, int> AnsweredOnceAs;
    // Each change id is carried out once, as the backend does, and answered as done when it comes
    // again. Off for the tests written before it kept them.
    bool AppliesEachIdOnce = false;
    // A change is weighed by its amount alone, whatever its kind says, as a hostile backend or one
    // that checks no kinds weighs it: a spend of a positive amount is carried out as an earn.
    bool TakesTheSignAsItComes = false;
    Engine::Map<std::int64_t, Engine::List<Answer>> ChangeAnswers;
    // The ids of the changes applied, by account (see `AccountKeyOf`).
    Engine::Map<std::string, Engine::List<std::string>> Applied;
    std::atomic<int> BalanceStatus = 200;
};

class OnlineTest : public GameTest {
protected:
    OnlineTest();
    // The game quits while its backend still answers, as it does outside a test.
    ~OnlineTest() override { EndProcess(); }

    // Keeps every publication of that event on the service bus from now on. Call after `Launch`.
    template <class E> std::shared_ptr<List<E>> Record() {
        auto seen = std::make_shared<List<E>>();
        ServiceEventBus::Subscribe(Action<E>{this, [seen](const E& e) { seen->Add(e); }});
        return seen;
    }
    // Launches and steps until the install has logged in.
    void LaunchAndLogIn();
    // Those that reached the path with that method, in order.
    List<FakeBackend::Request> RequestsTo(const std::string& path, const std::string& method) const;
    static std::string TokenAnswer(const std::string& token,
                                   const std::string& appVersion = "1.4.0");
    // Logins get a token (see `CoinsBackend::TokenOf`), but `login` is refused as one that the
    // backend does not know, for as long as `refuses` holds.
    void RefuseLogin(const std::string& login, std::shared_ptr<std::atomic<bool>> refuses);
    // The login that a token request asks for.
    static std::string LoginAskedIn(const FakeBackend::Request& request);

    FakeBackend Backend;
    std::shared_ptr<CoinsBackend> Coins = std::make_shared<CoinsBackend>();
};

} // namespace Testing
