#include "online/account/apple_sign_in_service.h"

namespace BackendApi {

// TODO(online): sign in through the platform, and link the account.
void AppleSignInService::SignInWithApple(Engine::Action<bool> resultCallback) {
    resultCallback(false);
}

} // namespace BackendApi
