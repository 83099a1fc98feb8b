// The settings of a player with an account at the backend: it adds the user id, the platforms'
// sign-ins and the deletion of the account.
#pragma once

#include "screens/windows/settings/settings_window.h"

namespace Source {

class CopyButton;

class SettingsWindowWithBackend : public SettingsWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SettingsWindowWithBackend; }

    static bool IsAppleSignedIn();
    // Wipes the device and quits when the backend has deleted the account; otherwise play goes on.
    static void FinishAccountDeletion(bool isDeleted);
    // Unlinks the provider accounts at the backend for good, then forgets the credentials.
    void Btn_ClearProgress();

private:
    Routine ClearProgress();
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void OnFacebookLoginStatus() override;
    void ShowUserInfo();
    void ShowGameServicesState(bool isSignedIn);
    void ShowAppleState(bool isLoggedIn);
    void UpdateDeleteButton(bool isAppleSignedIn);
    void OnGameServicesButton();
    void OnAppleButton();
    void AskToDeleteAccount();
    void AskAgainToDeleteAccount();
    void DeleteAccount();

    Handle<Text> _redeemButtonText;
    Handle<Text> _userIdText;
    Handle<Text> _appVersionText2;
    Handle<CopyButton> _copyUserInfoButton;
    Handle<Button> _googlePlayLoginButton;
    Handle<Text> _googlePlayLoginButtonText;
    Handle<Button> _appleSignInButton;
    Handle<Text> _appleSignInButtonText;
    Handle<Button> _deleteAccount;
};

} // namespace Source
