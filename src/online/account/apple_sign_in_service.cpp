/*
 * Connects the platform's Apple sign-in to the backend account link through events. Nothing starts
 * until the API SDK reports itself initialized, which supplies the credentials that the other
 * methods read and write. From there a stored Apple id is checked for revocation, or a quick login
 * is tried; both quick and explicit logins end in `SignIn`, which publishes the login for others
 * to act on.
 */
#include "online/account/apple_sign_in_service.h"

#include "backend_client/encoding/base64.h"
#include "engine/platform/kits/apple_sign_in.h"
#include "online/settings/user_credentials.h"

namespace BackendApi {

using Engine::AppleAuthorizationErrorCode;
using Engine::AppleCredential;
using Engine::AppleCredentialState;
using Engine::AppleSignInError;

void AppleSignInService::Init() {
    Service::Init();
    Subscribe<Events::EventApiSdkInitialized>([this](const Events::EventApiSdkInitialized& e) {
        _userCredentials = e.UserCredentials;
        _enabled = true;
        InitializeAppleSignIn();
    });
}

// Does nothing until a supported platform has been found, since `_manager` is set only then.
void AppleSignInService::Update(float /*deltaTime*/, float /*totalTime*/) {
    if (_manager) _manager->Update();
}

void AppleSignInService::InitializeAppleSignIn() {
    Engine::IAppleSignIn& platform = Outside<Engine::IAppleSignIn>();
    if (!platform.IsSupported()) return;
    _manager = &platform;
    _manager->SetCredentialsRevokedCallback({this, [this](const std::string& reason) {
                                                 Log::Info("Received revoked callback " + reason);
                                                 SignOut();
                                             }});
    // With an id stored, only its state is checked and no login is started. With none, quick login
    // runs unless the player cancelled one before; after that, only `SignInWithApple` starts a
    // login.
    const std::string appleId = _userCredentials->AppleSignInId.Value();
    if (!IsBlank(appleId)) return CheckCredentials(appleId);
    if (!_userCredentials->IsAppleSignInRejectedByUser.Value()) AttemptQuickLogin();
}

void AppleSignInService::AttemptQuickLogin() {
    _manager->QuickLogin(
        {this, &AppleSignInService::SignIn},
        {this, [this](const AppleSignInError& error) { OnError(error, "Quick login", true); }});
}

void AppleSignInService::CheckCredentials(const std::string& appleId) {
    _manager->GetCredentialState(
        appleId,
        {this,
         [this](AppleCredentialState state) {
             // Other states keep the link, and so does a failed check, whose error is only logged:
             // being unable to ask is not taken for a revocation.
             if (state == AppleCredentialState::Revoked || state == AppleCredentialState::NotFound)
                 SignOut();
         }},
        {this,
         [this](const AppleSignInError& error) { OnError(error, "Get credentials", false); }});
}

void AppleSignInService::SignInWithApple(Engine::Action<bool> resultCallback) {
    if (!_enabled || !_manager) return resultCallback(false);
    _manager->LoginWithAppleId(true,
                               {this,
                                [this, resultCallback](const AppleCredential& credential) {
                                    SignIn(credential);
                                    resultCallback(true);
                                }},
                               {this, [this, resultCallback](const AppleSignInError& error) {
                                    OnError(error, "Sign in", false);
                                    resultCallback(false);
                                }});
}

void AppleSignInService::SignIn(const AppleCredential& credential) {
    if (IsBlank(credential.UserId) || !credential.IsAppleIdCredential) return;
    // A successful login lifts the earlier refusal, so quick login may be tried again at a later
    // start with no id stored.
    _userCredentials->IsAppleSignInRejectedByUser.SetValue(false);
    // Holds the identity token in Base64, despite the field's name. It is stored before the event
    // is published, so that handlers find it in place.
    _userCredentials->AppleRefreshToken.SetValue(ApiClientSdk::ToBase64(credential.IdentityToken));
    Publish(Events::EventProviderLoggedIn{.ProviderAccountType = ProviderAccountType::AppleSignIn,
                                          .ProviderId = credential.UserId,
                                          .PlayerName = credential.Nickname});
}

void AppleSignInService::SignOut() {
    // Without a stored id there is no link to end, so a repeated revocation publishes nothing.
    if (IsBlank(_userCredentials->AppleSignInId.Value())) return;
    Publish(
        Events::EventProviderLoggedOut{.ProviderAccountType = ProviderAccountType::AppleSignIn});
}

void AppleSignInService::OnError(const AppleSignInError& error, const std::string& source,
                                 bool quickLogin) {
    Log::Error(Format("{0} failed. ErrorCode: {1}. Error: {2}", source, ToText(error.Code),
                      error.Description));
    // Only a cancelled quick login counts as a refusal. Cancelling the explicit "Sign in" passes
    // false here and leaves the flag as it was.
    if (quickLogin && error.Code == AppleAuthorizationErrorCode::Canceled)
        _userCredentials->IsAppleSignInRejectedByUser.SetValue(true);
}

} // namespace BackendApi
