#include "online/account/apple_sign_in_service.h"

namespace BackendApi {

// TODO(online): answer whether the platform signs in with Apple.
bool AppleSignInService::IsAvailable() const { return false; }

// TODO(online): sign in through the platform, and link the account.
void AppleSignInService::SignInWithApple(Engine::Action<bool> resultCallback) {
    resultCallback(false);
}

} // namespace BackendApi
