/*
 * Adds to the settings what depends on a backend account: the user id to copy, platform sign-ins
 * and the deletion of the account. OnShow lets the base window set itself up, then picks the
 * buttons for this device, paints the sign-in states and listens to the game services until
 * OnHide. An Apple or Facebook sign-in change ends in UpdateDeleteButton, since that button
 * depends on both. Deletion is a chain of two questions, a stop to saving and a request, after
 * which FinishAccountDeletion either wipes and quits or restores play.
 */
#include "screens/windows/settings/settings_window_with_backend.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/storage/utils.h"
#include "engine/data/codec.h"
#include "engine/platform/kits/game_services.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "online/account/api_authorization_service.h"
#include "online/account/api_provider_login_service.h"
#include "online/account/apple_sign_in_service.h"
#include "online/api_service.h"
#include "screens/windows/settings/settings_widgets.h"
#include "services/bridges/facebook_service.h"
#include "state/progress/progress_storage_service.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {

using BackendApi::ApiService;
using Corvane::Domain::Identity::ProviderAccountType;

void SettingsWindowWithBackend::Describe(Fields& fields) {
    SettingsWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _redeemButtonText, _userIdText, _appVersionText2,
                    _copyUserInfoButton, _googlePlayLoginButton, _googlePlayLoginButtonText,
                    _appleSignInButton, _appleSignInButtonText, _deleteAccount);
    // Bound by name, unlike the buttons wired in MapButtonClickCallbacks, so whatever refers to
    // this handler does so through the string.
    fields.Handler("Btn_ClearProgress", &SettingsWindowWithBackend::Btn_ClearProgress);
}

void SettingsWindowWithBackend::OnShow(const PopupArgument& args) {
    SettingsWindow::OnShow(args);
    IGameServices& gameServices = Outside<IGameServices>();
    const bool isApiEnabled = Get::Service<ApiService>()->IsApiEnabled();
    SetActiveSafe(_redeemButtonText, IsAndroid());
    SetActiveSafe(_googlePlayLoginButton, IsAndroid() && gameServices.IsAvailable());
    SetActiveSafe(_appleSignInButton,
                  !IsAndroid() && Get::Service<BackendApi::AppleSignInService>()->IsAvailable());
    SetActiveSafe(_copyUserInfoButton, isApiEnabled);

    ShowGameServicesState(gameServices.IsSignedIn());
    ShowAppleState(IsAppleSignedIn());
    if (isApiEnabled) ShowUserInfo();
    ShowActionsIfAny();
    // Removing first leaves one handler even if the window is shown twice with no OnHide between;
    // otherwise one change would be handled twice.
    gameServices.SignedInChanged.RemoveAllOf(this);
    gameServices.SignedInChanged.Add(this, &SettingsWindowWithBackend::ShowGameServicesState);
}

void SettingsWindowWithBackend::OnHide() {
    SettingsWindow::OnHide();
    Outside<IGameServices>().SignedInChanged.RemoveAllOf(this);
}

void SettingsWindowWithBackend::MapButtonClickCallbacks() {
    SettingsWindow::MapButtonClickCallbacks();
    MapButton(_googlePlayLoginButton, {this, &SettingsWindowWithBackend::OnGameServicesButton});
    MapButton(_appleSignInButton, {this, &SettingsWindowWithBackend::OnAppleButton});
    MapButton(_deleteAccount, {this, &SettingsWindowWithBackend::AskToDeleteAccount});
}

// The state is read from the Apple id that ApiService holds: a blank id means not signed in.
bool SettingsWindowWithBackend::IsAppleSignedIn() {
    return !IsBlank(Get::Service<ApiService>()->AppleSignInId());
}

// The delete button also counts a Facebook login, so it is worked out again whenever the base
// reports that status.
void SettingsWindowWithBackend::OnFacebookLoginStatus() {
    SettingsWindow::OnFacebookLoginStatus();
    UpdateDeleteButton(IsAppleSignedIn());
}

void SettingsWindowWithBackend::ShowUserInfo() {
    const auto api = Get::Service<ApiService>();
    const std::string& version = Outside<Application>().Version;
    _userIdText->SetText("UserID:\n" + api->Login());
    // With version 1.4, API version 7 and build 210, the argument put into the localized text is
    // "1.4_7 (210)". The text for copying below carries only the user id and the plain version.
    Get::LocalizationUtils().SetLocalizeText(
        _appVersionText2, {"Settings.BuildVersion", ESheet::Interface,
                           Format("{0}_{1} ({2})", version, api->Version(), BuildNumber())});
    _copyUserInfoButton->Set(Format("UserID: {0}\nAppVersion: {1}", api->Login(), version));
}

// Serves both as the first painting in OnShow and as the handler of SignedInChanged, so its
// signature has to fit that event.
void SettingsWindowWithBackend::ShowGameServicesState(bool isSignedIn) {
    OnLoginStatus(_googlePlayLoginButtonText, isSignedIn);
}

// Once signed in, the button becomes a plain label: it takes no taps, its image is off and the
// text turns from white to black. It is also the callback of the Apple sign-in, so a false result
// leaves the button ready for another try.
void SettingsWindowWithBackend::ShowAppleState(bool isLoggedIn) {
    _appleSignInButton->SetInteractable(!isLoggedIn);
    _appleSignInButton->GetNode().GetComponent<Image>()->SetEnabled(!isLoggedIn);
    _appleSignInButtonText->SetColor(isLoggedIn ? Color::Black() : Color::White());
    Get::LocalizationUtils().SetLocalizeText(
        _appleSignInButtonText,
        {isLoggedIn ? "Apple.LoggedIn" : "Apple.SignIn", ESheet::Interface});
    UpdateDeleteButton(isLoggedIn);
}

// Takes the Apple state as an argument, so the sign-in callback can pass its own result. The
// button needs the API, a device other than Android, and at least one of the Apple and Facebook
// logins: Facebook alone is enough on an Apple device, while on Android neither helps. The grid is
// checked again afterwards, as this may have been its last visible button.
void SettingsWindowWithBackend::UpdateDeleteButton(bool isAppleSignedIn) {
    // Only the backend can delete the account.
    SetActiveSafe(_deleteAccount,
                  Get::Service<ApiService>()->IsApiEnabled() && !IsAndroid() &&
                      (isAppleSignedIn || Get::Service<FacebookService>()->IsLoggedIn()));
    ShowActionsIfAny();
}

// Signing in starts at once, but signing out is confirmed first. The label is not touched here; it
// changes when SignedInChanged reports the new state.
void SettingsWindowWithBackend::OnGameServicesButton() {
    if (!Outside<IGameServices>().IsSignedIn()) return Outside<IGameServices>().SignIn();
    PopupManager::Instance()->ShowPopup(PopupType::ConfirmWindow,
                                        Warning("GooglePlayLogout.Title",
                                                "GooglePlayLogout.Description", "Global.Confirm",
                                                [] { Outside<IGameServices>().SignOut(); }));
}

void SettingsWindowWithBackend::OnAppleButton() {
    // There is no sign-out here: a tap while already signed in merely repaints the button.
    if (IsAppleSignedIn()) return ShowAppleState(true);
    Get::Service<BackendApi::AppleSignInService>()->SignInWithApple(
        {this, &SettingsWindowWithBackend::ShowAppleState});
}

void SettingsWindowWithBackend::AskToDeleteAccount() {
    // Both questions use the same ConfirmWindow type, so the second is put off to the next update,
    // when the first one's confirm handler has returned.
    const Action<> askAgain{this, [this] {
                                CoroutineHelper::NextUpdate(
                                    {this, &SettingsWindowWithBackend::AskAgainToDeleteAccount});
                            }};
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        Warning("AccountDelete.Title", "AccountDelete.Subtitle", "Global.Delete", askAgain));
}

// The last point at which the player can back out: confirming here goes straight to DeleteAccount.
void SettingsWindowWithBackend::AskAgainToDeleteAccount() {
    constexpr int TallPanel = 800;
    ConfirmWindowArgs question =
        Warning("Global.Warning", "AccountDelete.Description", "Global.Delete",
                {this, &SettingsWindowWithBackend::DeleteAccount});
    question.Size = TallPanel;
    PopupManager::Instance()->ShowPopup(PopupType::ConfirmWindow, question);
}

void SettingsWindowWithBackend::DeleteAccount() {
    // Saving stops before the request goes out, so it is already off when the result arrives.
    // FinishAccountDeletion turns it on again only after a failure.
    Get::Service<ProgressStorageService>()->ToggleSaving(false);
    PopupManager::Instance()->ShowPopup(PopupType::LoadingScreenWindow);
    // The callback captures nothing and calls a static method, so handling the result needs no
    // member of this window.
    Run(this, Get::Service<BackendApi::ApiAuthorizationService>()->DeleteAccount(
                  [](bool isDeleted) { FinishAccountDeletion(isDeleted); }));
}

void SettingsWindowWithBackend::FinishAccountDeletion(bool isDeleted) {
    // On success saving stays off and the loading screen stays up until the game quits, so play
    // doesn't resume on a wiped user.
    if (isDeleted) {
        Utils::DeleteUser();
        return FrameLoop::Current().RequestQuit();
    }
    // Undoes both preparations of DeleteAccount, and takes the loading screen away before the
    // failure message is shown.
    Get::Service<ProgressStorageService>()->ToggleSaving(true);
    PopupManager::Instance()->HidePopupByType(PopupType::LoadingScreenWindow);
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = Lang::Get("AccountDelete.Title", ESheet::Interface),
                          .Description = Lang::Get("AccountDelete.Failed", ESheet::Interface),
                          .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
                          .CanCanceled = false,
                          .IsForceTop = true,
                          .CatType = CatType::SadCat});
}

void SettingsWindowWithBackend::Btn_ClearProgress() { Run(this, ClearProgress()); }

// Each request is awaited before the next starts, so the user is deleted only after both provider
// requests have finished.
Routine SettingsWindowWithBackend::ClearProgress() {
    const auto providers = Get::Service<BackendApi::ApiProviderLoginService>();
    co_await providers->DeleteAccountAsync(ProviderAccountType::Google);
    co_await providers->DeleteAccountAsync(ProviderAccountType::Facebook);
    co_await Get::Service<ApiService>()->DeleteUserAsync();
}

} // namespace Source
