// Sign in with Apple.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class AppleSignInService : public Source::Service {
public:
    // False while the platform offers no Sign in with Apple.
    bool IsAvailable() const;
    // `resultCallback` hears whether the player is signed in afterwards.
    void SignInWithApple(Engine::Action<bool> resultCallback);
};

} // namespace BackendApi
