// Sign in with Apple. The kit holds its answers until `Update`, which the game calls every frame,
// so that every callback comes on the main thread.
#pragma once

#include "engine/base/action.h"
#include "engine/base/enum.h"

#include <optional>
#include <string>

namespace Engine {

ENGINE_ENUM(AppleCredentialState, Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3);
// The platform's reasons for a failed authorisation.
ENGINE_ENUM(AppleAuthorizationErrorCode, Unknown = 1000, Canceled = 1001, InvalidResponse = 1002,
            NotHandled = 1003, Failed = 1004);

struct AppleCredential {
    // Empty for a credential without a user.
    std::string UserId;
    // False for a saved password, which is no Apple ID.
    bool IsAppleIdCredential = true;
    // The identity token's bytes: a secret, never to be logged.
    std::string IdentityToken;
    // Of the full name, when the player shared one.
    std::optional<std::string> Nickname;
};

struct AppleSignInError {
    AppleAuthorizationErrorCode Code = AppleAuthorizationErrorCode::Unknown;
    std::string Description;
};

class IAppleSignIn {
public:
    virtual ~IAppleSignIn() = default;

    // False where the platform has no Sign in with Apple; nothing else may then be called.
    virtual bool IsSupported() const = 0;
    // Delivers the answers that have come in.
    virtual void Update() = 0;
    // Hears the reason when the player withdraws the game's access.
    virtual void SetCredentialsRevokedCallback(Action<std::string> onRevoked) = 0;
    // Without asking the player, when the game was authorised before.
    virtual void QuickLogin(Action<AppleCredential> onSuccess,
                            Action<AppleSignInError> onError) = 0;
    virtual void LoginWithAppleId(bool askFullName, Action<AppleCredential> onSuccess,
                                  Action<AppleSignInError> onError) = 0;
    virtual void GetCredentialState(const std::string& userId, Action<AppleCredentialState> onState,
                                    Action<AppleSignInError> onError) = 0;
};

} // namespace Engine
