// The game's connection to its backend. It makes the backend client once per process, right after
// every service has started, and announces it with `EventApiSdkInitialized`, on which every other
// online service begins. While the deployment names no backend host, nothing starts.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"

namespace ApiClientSdk::Interfaces {
class IApiCredential;
}

namespace BackendApi {

class BackendApiSettings;
class InternetReachabilityProvider;
class UserCredentials;

class ApiService : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // While it is false, callers skip backend work or use their local replacements.
    bool IsApiEnabled() const { return _credential != nullptr; }
    // The backend login, which the settings show as the user id. Empty while there is none.
    std::string UserId() const { return Login(); }
    std::string Login() const;
    // Empty while the player has no such account.
    std::string GoogleAppleId() const;
    std::string FacebookId() const;
    std::string AppleSignInId() const;
    // Of the last token and of the client: "0.0.0.0_1.6.7" until the first login.
    std::string Version() const;
    const Shared<BackendApi::InternetReachabilityProvider>& InternetReachabilityProvider() const {
        return _internetReachabilityProvider;
    }
    // Forgets the stored credentials: the next start signs up anew. The backend keeps the
    // account.
    void DeleteUser();
    // As `DeleteUser`, once the gems ledger has named the login on its own account for the
    // player's other devices, while the requests still speak for it (see
    // `ApiCoinsTransactionsService::NameOwnLoginOnItself`), and taken this device's gems off
    // that account where the link still hands it to them (see
    // `ApiCoinsTransactionsService::TakeOwnShareAlongFromClearedLogin`).
    Task<> DeleteUserAsync();

private:
    void Initialize();
    void InitializeSdk();

    Shared<BackendApi::InternetReachabilityProvider> _internetReachabilityProvider;
    Shared<BackendApiSettings> _settings;
    Shared<UserCredentials> _userCredentials;
    Shared<ApiClientSdk::Interfaces::IApiCredential> _credential;
};

} // namespace BackendApi
