// Language, sound, the social network, help and the build's version.
#pragma once

#include "ui/model/confirm_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Dropdown;
class Text;
} // namespace Engine

namespace Source {

class SettingsWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SettingsWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void DebugShowFBAnalyticsWindow();
    // The fifth tap in a row reveals the developer's panel, and the developer's tools elsewhere.
    void OnVersionTapped();
    void OpenDeveloperMenu();

    static constexpr int TapsToRevealDeveloperTools = 5;

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    virtual void OnFacebookLoginStatus();
    // Labels a button with the way out of the present state.
    static void OnLoginStatus(const Handle<Text>& text, bool isLoggedIn);

    // The question before a step that cannot be taken back; the texts are Interface keys.
    static ConfirmWindowArgs Warning(const char* title, const char* description, const char* yes,
                                     Action<> onConfirmed);
    // Hides the buttons' grid while none of them shows.
    void ShowActionsIfAny();
    static std::string BuildNumber();
    static bool IsAndroid();

private:
    // A button shows only where what it opens is there.
    void ShowWhatThisDeviceOffers();
    void StopListening();
    void FillLanguages();
    void OnLanguageChosen(int index);
    void OnFacebookButton();
    void Share();

    Handle<Node> _debugPunel;
    // The developer's buttons: once revealed they stay for the run, as the building menus' cheat
    // buttons do. The panel above is hidden at every showing, so the template keeps them apart.
    Handle<Node> _developerButtons;
    Handle<Button> _shareButton, _discordButton, _fbLoginButton, _supportButton, _redeemButton,
        _faqButton, _gdprButton;
    Handle<Dropdown> _languageDropdown;
    Handle<Text> _fbLoginButtonText;
    Handle<Text> _appVersionText;
    int _versionTaps = 0;
};

} // namespace Source
