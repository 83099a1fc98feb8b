/*
 * Fits the settings window to the device it runs on and hands its buttons over to the services
 * that do the work. Showing it first drops old subscriptions, then writes the login state and
 * version, hides what cannot be offered here and fills the language list. While it is open,
 * signals for the Facebook login, the dropdown and the language switch keep it current, and hiding
 * drops them. Repeated taps on the version reveal the developer tools.
 */
#include "screens/windows/settings/settings_window.h"

#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/assets/asset_library.h"
#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/kits/share_sheet.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/text.h"
#include "online/api_service.h"
#include "screens/debug/developer_tools.h"
#include "screens/windows/notices/redeem_window.h"
#include "services/bridges/facebook_service.h"
#include "services/bridges/support_service.h"
#include "services/kit/fennow_kit.h"
#include "services/prompts/app_rating_service.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void SettingsWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Optional("_debugPunel", _debugPunel);
    fields.Optional("_developerButtons", _developerButtons);
    HARTHOLD_FIELDS(fields.Required, _shareButton, _discordButton, _fbLoginButton, _supportButton,
                    _redeemButton, _faqButton, _gdprButton, _languageDropdown, _fbLoginButtonText,
                    _appVersionText);
    fields.Handler("DebugShowFBAnalyticsWindow", &SettingsWindow::DebugShowFBAnalyticsWindow);
    fields.Handler("OnVersionTapped", &SettingsWindow::OnVersionTapped);
    fields.Handler("OpenDeveloperMenu", &SettingsWindow::OpenDeveloperMenu);
}

void SettingsWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // If the window is shown again without a hiding in between, the handlers added below would
    // otherwise be there twice.
    StopListening();
    Get::Service<FacebookService>()->LoginStatusChanged.Add(this,
                                                            &SettingsWindow::OnFacebookLoginStatus);
    // The signal tells of later changes only, so the button's first text is set by a direct call.
    OnFacebookLoginStatus();
    // Version 1.2 with build 34 is put into the sentence as "1.2(34)".
    Get::LocalizationUtils().SetLocalizeText(
        _appVersionText, {"Settings.BuildVersion", ESheet::Interface,
                          Format("{0}({1})", Outside<Application>().Version, BuildNumber())});
    // The debug panel starts hidden at each showing and needs the taps again, while the developer
    // buttons follow the state that `DeveloperTools` keeps.
    SetActiveSafe(_debugPunel, false);
    SetActiveSafe(_developerButtons, DeveloperTools::AreShown());
    _versionTaps = 0;
    ShowWhatThisDeviceOffers();
    // Has to come after the line above, since it looks at which buttons that line left active.
    ShowActionsIfAny();
    FillLanguages();
    _languageDropdown->ValueChanged.Add(this, &SettingsWindow::OnLanguageChosen);
    // The developer's language bar switches too, while this window stays open.
    Lang::OnSuccessSwitch().Add(this, &SettingsWindow::FillLanguages);
}

void SettingsWindow::ShowWhatThisDeviceOffers() {
    // The kit may have no answer yet. That counts as not applicable, and the button is decided
    // anew at the next showing.
    SetActiveSafe(_gdprButton, FennowKit().IsGdprApplicable().value_or(false));
    SetActiveSafe(_redeemButton, IsAndroid() && RedeemWindow::CanRedeem());
    // Sharing needs both a share sheet on the device and a store page to send, as `Share` passes
    // that page on.
    SetActiveSafe(_shareButton, Outside<IShareSheet>().IsAvailable() &&
                                    !Outside<DeploymentSettings>().StorePageUrl.empty());
    SetActiveSafe(_discordButton, AppRatingService::HasDiscordInvite());
    SetActiveSafe(_supportButton, SupportService::IsAvailable());
    SetActiveSafe(_faqButton, SupportService::IsAvailable());
    SetActiveSafe(_fbLoginButton, Get::Service<FacebookService>()->IsAvailable());
}

void SettingsWindow::ShowActionsIfAny() {
    // An empty row of buttons would leave a gap.
    const Handle<Node> actions = _shareButton->GetNode().Parent();
    // The row is found as the share button's parent. `IsActiveSelf` asks for a button's own
    // switch; a test that took the parents into account would find nothing active in a hidden row,
    // and the row could never come back.
    SetActiveSafe(actions, actions->Children().Any(
                               [](const Handle<Node>& button) { return button->IsActiveSelf(); }));
}

void SettingsWindow::OnHide() {
    AbstractPopupBase::OnHide();
    StopListening();
}

// Every signal that `OnShow` subscribes to needs its line here, or the window goes on hearing it
// while closed.
void SettingsWindow::StopListening() {
    Get::Service<FacebookService>()->LoginStatusChanged.RemoveAllOf(this);
    _languageDropdown->ValueChanged.RemoveAllOf(this);
    Lang::OnSuccessSwitch().RemoveAllOf(this);
}

void SettingsWindow::MapButtonClickCallbacks() {
    MapButton(_shareButton, {this, &SettingsWindow::Share});
    MapButton(_discordButton, [] { Get::Service<AppRatingService>()->JoinDiscord(true); });
    MapButton(_fbLoginButton, {this, &SettingsWindow::OnFacebookButton});
    MapButton(_supportButton, [] { SupportService::Instance()->ShowConversation(); });
    MapButton(_faqButton, [] { SupportService::Instance()->ShowFAQ(); });
    MapButton(_redeemButton, [] { PopupManager::Instance()->ShowPopup(PopupType::RedeemWindow); });
    MapButton(_gdprButton, [] { FennowKit().RevokeGdprConsent(); });
}

// Each language in its own name, the chosen one shown; filled at every showing, since the language
// may have changed elsewhere while the window was closed.
void SettingsWindow::FillLanguages() {
    const List<LanguageCode>& languages = Lang::LanguageFilter();
    // The options keep the order of `LanguageFilter`, on which `OnLanguageChosen` relies to turn
    // an index back into a language.
    _languageDropdown->SetOptions(languages.Select(
        [](LanguageCode code) { return Lang::Get("Language." + NameOf(code), ESheet::Common); }));
    // A language missing from the list gives a negative index, and the first entry is shown
    // instead. The value is set without notice because filling the list is not a choice; otherwise
    // it would set the language, and a switch leads back to this method.
    _languageDropdown->SetValueWithoutNotify(std::max(languages.IndexOf(Lang::CurrLanguage()), 0));
}

void SettingsWindow::OnLanguageChosen(int index) {
    Get::LocalizationUtils().SetLanguage(Lang::LanguageFilter()[index]);
}

void SettingsWindow::OnFacebookLoginStatus() {
    OnLoginStatus(_fbLoginButtonText, Get::Service<FacebookService>()->IsLoggedIn());
}

void SettingsWindow::OnLoginStatus(const Handle<Text>& text, bool isLoggedIn) {
    Get::LocalizationUtils().SetLocalizeText(
        text,
        {isLoggedIn ? "SettingsWindow.FB.Logout" : "SettingsWindow.FB.Login", ESheet::Interface});
}

// Logged out, a press starts the login at once. Logged in, it opens a window first: the logout
// window when the API is disabled, and otherwise a confirmation that logs out only on its Yes
// button.
void SettingsWindow::OnFacebookButton() {
    const auto network = Get::Service<FacebookService>();
    if (!network->IsLoggedIn()) return network->LoginToFacebook();
    if (!Get::Service<BackendApi::ApiService>()->IsApiEnabled())
        return PopupManager::Instance()->ShowPopup(PopupType::FacebookLogoutWindow);
    PopupManager::Instance()->ShowPopup(PopupType::ConfirmWindow,
                                        Warning("FacebookLogout.Title2",
                                                "FacebookLogout.Description2", "Global.Confirm",
                                                {network, &FacebookService::LogoutFromFacebook}));
}

void SettingsWindow::Share() {
    // The result is only logged; nothing in the window waits for it or changes with it.
    Outside<IShareSheet>().Share(
        Lang::Get("Share_Message", ESheet::Interface), Outside<DeploymentSettings>().StorePageUrl,
        [](ShareResult result, const std::string& target) {
            Log::Info(Format("Share result: {0}, selected app: {1}", result, target));
        });
}

void SettingsWindow::OnVersionTapped() {
    // The count starts from 0 at each showing, so the taps must all fall within one. If the
    // threshold were 5, the first four taps would end here and the fifth would go on; further taps
    // just repeat the steps below.
    if (++_versionTaps < TapsToRevealDeveloperTools) return;
    SetActiveSafe(_debugPunel, true);
    SetActiveSafe(_developerButtons, true);
    DeveloperTools::Show();
}

void SettingsWindow::OpenDeveloperMenu() {
    PopupManager::Instance()->ShowPopup(PopupType::DebugMenu);
}

void SettingsWindow::DebugShowFBAnalyticsWindow() {
    PopupManager::Instance()->ShowPopup(PopupType::FBAnalyticsWindow);
}

// The parameters other than the action are text keys. They are looked up while the arguments are
// built, so the warning carries finished texts in the language of that moment.
ConfirmWindowArgs SettingsWindow::Warning(const char* title, const char* description,
                                          const char* yes, Action<> onConfirmed) {
    return {.Title = Lang::Get(title, ESheet::Interface),
            .Description = Lang::Get(description, ESheet::Interface),
            .YesButtonText = Lang::Get(yes, ESheet::Interface),
            .NoButtonText = Lang::Get("Global.Cancel", ESheet::Interface),
            .ConfirmAction = std::move(onConfirmed),
            .IsForceTop = true,
            .CatType = CatType::SadCat,
            .IsSwapButton = true};
}

std::string SettingsWindow::BuildNumber() {
    return Resources().Load<BuildSettingsAsset>("Build")->BuildNumber;
}

bool SettingsWindow::IsAndroid() {
    return Outside<Application>().Platform == RuntimePlatform::Android;
}

} // namespace Source
