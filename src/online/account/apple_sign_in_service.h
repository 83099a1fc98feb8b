// Sign in with Apple, where the platform has it: a quick login at start unless the player declined
// one, the settings' sign-in button, and the check that a stored Apple account is still valid.
// Sign-ins and sign-outs go to the backend link as provider events.
#pragma once

#include "core/services/service.h"
#include "online/online_events.h"

namespace Engine {
struct AppleCredential;
struct AppleSignInError;
class IAppleSignIn;
} // namespace Engine

namespace BackendApi {

class AppleSignInService : public Source::Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // False while the platform offers no Sign in with Apple.
    bool IsAvailable() const { return _manager != nullptr; }
    // `resultCallback` hears whether the player is signed in afterwards.
    void SignInWithApple(Engine::Action<bool> resultCallback);

private:
    void InitializeAppleSignIn();
    void AttemptQuickLogin();
    void CheckCredentials(const std::string& appleId);
    void SignIn(const Engine::AppleCredential& credential);
    void SignOut();
    void OnError(const Engine::AppleSignInError& error, const std::string& source, bool quickLogin);

    Engine::IAppleSignIn* _manager = nullptr;
    Shared<UserCredentials> _userCredentials;
    bool _enabled = false;
};

} // namespace BackendApi
