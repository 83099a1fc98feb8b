// A client root on a fake backend whose map names the identity host "/id", the master "/master"
// and one worker "/w", with a signed-in user whose token is "tok-1" and then "tok-2".
#pragma once

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/fake_backend.h"
#include "support/host_test.h"

#include <atomic>

namespace Testing {

// Builds the surroundings of a client in its constructor, so a test starts with Root ready and the
// credentials set. No token is fetched by then; the first call that needs one gets tok-1.
class ClientFixture : public HostTest {
protected:
    // The default address only fills the map, for tests that open no chat; the chat tests pass the
    // address of their server.
    explicit ClientFixture(std::string chatSocket = "ws://127.0.0.1:1/chat")
        : _chatSocket(std::move(chatSocket)) {
        ApiClientSdk::ClientServices::Logging::SetLogger(Log);
        Settings.BackendTokenScope = "openid inn";
        Backend.On("/balancer/v1/apis", 200, MapText());
        Backend.On("/id/connect/token", [this](const FakeBackend::Request&) {
            // Counts up before writing, so the first answer is tok-1 and tok-2 shows that another
            // token was asked for. Doubled braces give single ones in Format.
            return FakeBackend::Answer{
                200, Format(R"({{"access_token": "tok-{0}", "EncodedUserId": 3}})", ++_tokens)};
        });
        Settings.BackendProductionApiMap = MapText();
        Root = ApiClientSdk::ClientServices::Credentials::Create(
            Corvane::Domain::Identity::ApplicationType::Quenmark,
            Corvane::Domain::Identity::Platform::Android, "1.4.0", Make<Connection>(),
            ApiClientSdk::ApiEnvironment::Production);
        Await(Root.As<ApiClientSdk::IApiCredentialExtended>()->AuthService()->SetCredentialsAsync(
            "keeper", "pw", false, false, std::nullopt, std::nullopt));
    }

    // The one request that reached the path.
    FakeBackend::Request Only(const std::string& path) const {
        const auto requests = Backend.RequestsTo(path);
        // Throws for none as well as for several, so a test can't go on with a request that was
        // sent twice.
        if (requests.Count() != 1)
            throw Engine::StateError(Format("{0} requests to {1}", requests.Count(), path));
        return requests[0];
    }
    static std::string AuthorizationOf(const FakeBackend::Request& request) {
        // The text none stands for a missing header, which lets a test check that no token was
        // sent.
        return request.Headers.GetOr("Authorization", "none");
    }

    FakeBackend Backend;
    const Shared<ClientLogRecorder> Log = Make<ClientLogRecorder>();
    Shared<ApiClientSdk::IApiCredential> Root;

private:
    struct Connection : ApiClientSdk::IInternetReachabilityProvider {
        bool HasInternet() const override { return true; }
    };

    std::string MapText() const {
        // Reads _chatSocket and the backend's addresses, so it may run only once both members are
        // built, as in the constructor's body.
        return Format(R"({{"Balancer": "{0}", "Identity": "{1}", "Master": "{2}",
                          "Workers": [{{"Uri": "{3}", "Weight": 1}}], "ChatWebApi": "{4}",
                          "ChatSocket": "{5}"}})",
                      Backend.Url("/balancer"), Backend.Url("/id"), Backend.Url("/master"),
                      Backend.Url("/w"), Backend.Url("/chat"), _chatSocket);
    }

    std::string _chatSocket;
    std::atomic<int> _tokens = 0;
};

} // namespace Testing
