#include "core/storage/utils.h"
#include "core/text/string_utils.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/text.h"
#include "host/headless/recording_device.h"
#include "presentation/audio/audio_service.h"
#include "screens/model/screen_events.h"
#include "screens/screen_test.h"
#include "screens/windows/settings/settings_widgets.h"
#include "screens/windows/settings/settings_window_with_backend.h"
#include "services/bridges/facebook_service.h"
#include "services/device/vibration_manager.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

#include <filesystem>

namespace Testing {
namespace {

using testing::ElementsAre;

class SettingsWindowTest : public ScreenTest {
protected:
    static constexpr PopupType Plain = PopupType::SettingsWindow;
    static constexpr PopupType WithBackend = PopupType::SettingsWindowWithBackend;

    SettingsWindowTest() { StartGame(); }

    // Takes the player's way through the HUD button and waits for the window; tests that need the
    // backend form open it directly instead.
    void OpenFromHud() { Play("tap SettingsButton \n until-window SettingsWindow"); }
    static bool IsMuted(AudioGroup group) { return Get::Service<AudioService>()->GetMute(group); }
    // Needs a settings window that is open and shows SocialLogin, so OfferTheKits has to come
    // before the window is opened. The default result lets the login succeed, and the short wait
    // lets the answer arrive.
    void LogInToSocialNetwork() {
        Outside<SocialNetworkStandIn>().NextUserId = "42";
        Outside<SocialNetworkStandIn>().NextResult = {};
        Play("tap SocialLogin \n wait 0.2");
    }
    bool HasSaveFile() {
        // Writes may still be under way, so they are finished first; otherwise the file on disk
        // could lag behind the last save or deletion.
        Utils::FinishPendingWrites();
        return std::filesystem::exists(DataPath("progress.bin"));
    }
    // As on a phone that has the kits which the desktop lacks.
    static void OfferTheKits(bool areOffered = true) {
        Outside<ShareSheetStandIn>().Available = areOffered;
        Outside<HelpDeskStandIn>().Available = areOffered;
        Outside<SocialNetworkStandIn>().Available = areOffered;
        Outside<GameServicesStandIn>().Available = areOffered;
    }
};

// What each button needs: its platform, a link of the deployment, a kit of the device, or the
// backend, which is never on here.
TEST_F(SettingsWindowTest, AButtonShowsOnlyWhereItCanDoSomething) {
    // One row of the table: the surroundings, then the controls expected in both windows, then
    // those that only the backend form adds. An empty GdprApplies means that the kit has given no
    // answer.
    struct Case {
        const char* Device;
        RuntimePlatform Platform;
        bool HasLinks, HasKits, Vibrates;
        std::optional<bool> GdprApplies;
        List<std::string> Shown;
        List<std::string> AlsoShownWithBackend;
    };
    // The full set to look for. A control that a row leaves out is expected to be hidden, so a new
    // control must be added here to be checked at all.
    const List<std::string> plainControls{"Share",  "Community", "Support",     "Faq",
                                          "Redeem", "Consent",   "SocialLogin", "VibrationRow"};
    const List<std::string> backendControls{"GameServices", "AppleSignIn", "DeleteAccount", "Copy"};
    // The rows separate the conditions. Share needs both its link and its kit, so it is missing
    // from "links without kits" and from "kits without links". Consent shows only where GDPR is
    // known to apply, and Redeem stays hidden on the iPhone although its link is there.
    const Case cases[] = {
        {"the desktop as it ships",
         RuntimePlatform::Android,
         false,
         false,
         false,
         std::nullopt,
         {},
         {}},
        {"an Android phone",
         RuntimePlatform::Android,
         true,
         true,
         true,
         true,
         plainControls,
         {"GameServices"}},
        {"links without kits",
         RuntimePlatform::Android,
         true,
         false,
         true,
         false,
         {"Community", "Redeem", "VibrationRow"},
         {}},
        {"kits without links",
         RuntimePlatform::Android,
         false,
         true,
         false,
         std::nullopt,
         {"Support", "Faq", "SocialLogin"},
         {"GameServices"}},
        {"an iPhone, logged in",
         RuntimePlatform::IOS,
         true,
         true,
         true,
         true,
         {"Share", "Community", "Support", "Faq", "Consent", "SocialLogin", "VibrationRow"},
         {}},
    };
    for (const Case& row : cases) {
        Outside<Application>().Platform = row.Platform;
        // The links come and go together, so one address serves for them all.
        for (std::string* link :
             {&Settings.StorePageUrl, &Settings.CommunityUrl, &Settings.RedeemCodeUrl})
            *link = row.HasLinks ? "https://store.test/harthold" : "";
        OfferTheKits(row.HasKits);
        Device().Vibrates = row.Vibrates;
        GameState::Kit().GdprApplies = row.GdprApplies;
        // No window is open yet, so the login goes through the service and not through the button.
        // Nothing in the loop logs out again: a row added after this one would start logged in.
        if (row.Platform == RuntimePlatform::IOS) {
            Outside<SocialNetworkStandIn>().NextUserId = "42";
            Get::Service<FacebookService>()->LoginToFacebook();
            RunFor(0.2f);
        }

        for (const PopupType window : {Plain, WithBackend}) {
            Open(window);
            List<std::string> controls = plainControls;
            // A copy, because the backend pass appends to it and the row must stay as written.
            List<std::string> shown = row.Shown;
            if (window == WithBackend) {
                controls.AddRange(backendControls);
                shown.AddRange(row.AlsoShownWithBackend);
            }
            for (const std::string& control : controls)
                EXPECT_EQ(IsVisible(window, control), shown.Contains(control))
                    << row.Device << ", " << NameOf(window) << ": " << control;
            // The block around the buttons should vanish when it would be empty. The vibration row
            // does not count towards it, so the bare desktop expects no block, while "links
            // without kits" expects one because of Community and Redeem.
            EXPECT_EQ(IsVisible(window, "Actions"), shown.Any([](const std::string& control) {
                return control != "VibrationRow";
            })) << row.Device;
            // The window is hidden and given half a second to leave before the next one opens
            // under different conditions.
            PopupManager::Instance()->HidePopupByType(window);
            RunFor(0.5f);
        }
    }
}

TEST_F(SettingsWindowTest, SoundVibrationAndLanguageSurviveARestart) {
    OpenFromHud();
    EXPECT_EQ(Reading(Plain, "Version"), "Version 2.0.0(1)");
    // The kit has not been told that GDPR applies, so there is no consent to manage.
    EXPECT_FALSE(IsVisible(Plain, "Consent"));
    Play("tap SettingsWindow/Sound \n tap Vibration \n tap Language \n wait 0.2");
    // The options are named by their place in the language filter, so the index is looked up and
    // the test survives a reordering of the languages.
    Play(Format("tap Option{0}", Lang::LanguageFilter().IndexOf(LanguageCode::DE)));
    EXPECT_EQ(Reading(Plain, "Title"), "Einstellungen");
    EXPECT_EQ(Reading(Plain, "Language"), "Deutsch");

    // From here on the values can come only from what was saved.
    Restart();
    // The one sound switch covers these groups together; music has its own switch and must stay
    // audible.
    for (const AudioGroup group :
         {AudioGroup::Sfx, AudioGroup::UI, AudioGroup::Ambient, AudioGroup::Merge})
        EXPECT_TRUE(IsMuted(group));
    EXPECT_FALSE(IsMuted(AudioGroup::Music));
    EXPECT_FALSE(VibrationManager::IsVibrationEnable());
    OpenFromHud();
    EXPECT_EQ(Reading(Plain, "Language"), "Deutsch");
    Play("tap SettingsWindow/Sound");
    EXPECT_FALSE(IsMuted(AudioGroup::Sfx));
}

// The developer's language bar switches while the window is open, and it may switch while the
// window is closed; the picker shows the language chosen, in its own name, either way.
TEST_F(SettingsWindowTest, TheLanguagePickerShowsALanguageChosenElsewhere) {
    OpenFromHud();
    EXPECT_EQ(Reading(Plain, "Language"), "English");
    // First case: the language changes behind an open window, which must renew both its title and
    // the picker.
    Get::LocalizationUtils().SetLanguage(LanguageCode::JA);
    RunFor(0.2f);
    EXPECT_EQ(Reading(Plain, "Title"), "設定");
    EXPECT_EQ(Reading(Plain, "Language"), "日本語");

    PopupManager::Instance()->HidePopupByType(Plain);
    RunFor(0.5f);
    // Second case: the change happens while the window is closed, so the picker must take the
    // current language when it opens.
    Get::LocalizationUtils().SetLanguage(LanguageCode::KO);
    OpenFromHud();
    EXPECT_EQ(Reading(Plain, "Language"), "한국어");
    // Choosing by hand must still work after the changes from outside.
    Play("tap Language \n wait 0.2");
    Play(Format("tap Option{0}", Lang::LanguageFilter().IndexOf(LanguageCode::DE)));
    EXPECT_EQ(Reading(Plain, "Language"), "Deutsch");
}

// The back key leaves the language list for the settings, and only a second press leaves them.
TEST_F(SettingsWindowTest, TheBackKeyClosesTheLanguageListBeforeTheWindow) {
    const auto isListOpen = [] {
        return PartOf(Plain, "Language")->GetComponent<Dropdown>()->IsOpen();
    };
    OpenFromHud();
    Play("tap Language \n wait 0.2");
    // An assertion that stops the test: with the list closed, the first back press would leave the
    // window and the checks below would mean nothing.
    ASSERT_TRUE(isListOpen());
    Play("back \n wait 0.5");
    EXPECT_FALSE(isListOpen());
    EXPECT_TRUE(GameState::IsShown(Plain));
    // Leaving the list with the back key must not choose a language.
    EXPECT_EQ(Reading(Plain, "Language"), "English");
    Play("back \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(Plain));
}

// Each switch's picture follows it: when it is flipped, and when the window opens on a saved
// choice.
TEST_F(SettingsWindowTest, ASwitchedOffSettingShowsItsOffPicture) {
    // Reports which picture a row shows and checks on the way that exactly one of the two is
    // visible, so a row with both or neither fails even if the returned word is right.
    const auto shows = [&](const char* row) {
        const bool on = IsVisible(Plain, Format("{0}/Icon/On", row));
        EXPECT_NE(on, IsVisible(Plain, Format("{0}/Icon/Off", row))) << row;
        return on ? "on" : "off";
    };
    OpenFromHud();
    for (const char* row : {"SoundRow", "MusicRow", "VibrationRow"}) EXPECT_EQ(shows(row), "on");
    Play("tap SettingsWindow/Sound \n tap Vibration \n wait 0.2");
    EXPECT_EQ(shows("SoundRow"), "off");
    EXPECT_EQ(shows("MusicRow"), "on");
    EXPECT_EQ(shows("VibrationRow"), "off");

    // After the restart the picture has no tap to follow, only the saved choice.
    Restart();
    OpenFromHud();
    EXPECT_EQ(shows("SoundRow"), "off");
    // One switch goes on and the other off, so both directions are covered in the reopened window.
    Play("tap SettingsWindow/Sound \n tap Music \n wait 0.2");
    EXPECT_EQ(shows("SoundRow"), "on");
    EXPECT_EQ(shows("MusicRow"), "off");
}

TEST_F(SettingsWindowTest, TheButtonsReachTheOutside) {
    // The links, the consent and the kits are in place before the window opens, since the buttons
    // show only with them.
    Settings.StorePageUrl = "https://store.test/harthold";
    Settings.CommunityUrl = "https://chat.test/join";
    Settings.RedeemCodeUrl = "https://store.test/redeem";
    GameState::Kit().GdprApplies = true;
    OfferTheKits();
    OpenFromHud();
    Play("tap Share \n tap Community \n tap Support \n tap Faq \n tap Consent");
    EXPECT_THAT(Outside<ShareSheetStandIn>().TakeCalls(),
                ElementsAre(testing::HasSubstr(Settings.StorePageUrl)));
    EXPECT_EQ(Outside<HelpDeskStandIn>().CallsOf("ShowConversation").Count(), 1);
    EXPECT_EQ(Outside<HelpDeskStandIn>().CallsOf("ShowFaq").Count(), 1);
    EXPECT_EQ(GameState::Kit().CallsOf("RevokeGdprConsent").Count(), 1);

    // The typed code holds characters with a meaning in a query, so it must arrive escaped:
    // "A&b=1" becomes "A%26b%3D1". Unescaped, the ampersand would end the code after "A".
    Play("tap Redeem \n until-window RedeemWindow \n tap Code \n type A&b=1 \n tap Send");
    // The community link comes first because it was tapped before the code was sent.
    EXPECT_THAT(Device().OpenedUrls,
                ElementsAre("https://chat.test/join", "https://store.test/redeem?code=A%26b%3D1"));
}

TEST_F(SettingsWindowTest, LoggingOutOfTheSocialNetworkAsksFirst) {
    OfferTheKits();
    OpenFromHud();
    LogInToSocialNetwork();
    EXPECT_EQ(Reading(Plain, "SocialLogin"), "Log out");
    // The second tap on the same button only opens the question; the logout happens on LogOut.
    Play("tap SocialLogin \n until-window FacebookLogoutWindow \n tap LogOut");
    EXPECT_EQ(Reading(Plain, "SocialLogin"), "Log in");
}

TEST_F(SettingsWindowTest, AndroidSignsInToItsGameServices) {
    Outside<GameServicesStandIn>().Account = "player";
    OfferTheKits();
    Open(WithBackend);
    EXPECT_FALSE(IsVisible(WithBackend, "AppleSignIn"));
    Play("tap GameServices");
    EXPECT_EQ(Reading(WithBackend, "GameServices"), "Log out");
    // Signing in took a single tap, while signing out first asks in a confirmation window.
    Play("tap GameServices \n until-window ConfirmWindow \n tap Yes");
    EXPECT_EQ(Reading(WithBackend, "GameServices"), "Log in");
}

// The cloud copy follows the platform's account: the block names it, and signs in and out of it.
TEST_F(SettingsWindowTest, TheCloudSaveBlockNamesThePlatformAccountAndSignsInAndOut) {
    Open(WithBackend);
    EXPECT_FALSE(IsVisible(WithBackend, "CloudSave/Ios"));
    EXPECT_TRUE(IsVisible(WithBackend, "CloudSave/Android"));
    // This handle is read again after the window has been closed and reopened, so the test relies
    // on the window keeping its nodes while it is hidden.
    const auto status = PartOf(WithBackend, "CloudStatus")->GetComponent<Engine::Toggle>();
    // A device without such an account has nothing to sign in to.
    EXPECT_FALSE(status->IsOn());
    EXPECT_FALSE(IsVisible(WithBackend, "SignInOut"));
    EXPECT_FALSE(IsVisible(WithBackend, "CloudSave/Account"));
    PopupManager::Instance()->HidePopupByType(WithBackend);
    RunFor(0.5f);

    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "innkeeper@example";
    platform.DisplayName = "Innkeeper";
    // Recording starts before the first tap, so that the count at the end covers both the sign-in
    // and the sign-out.
    const auto requests = RecordOnView<EventTryChangeSignInStatus>();
    Open(WithBackend);
    EXPECT_EQ(Reading(WithBackend, "SignInOut"), "Sign in");
    Play("tap SignInOut");
    EXPECT_TRUE(platform.IsSignedIn());
    EXPECT_EQ(Reading(WithBackend, "SignInOut"), "Sign out");
    EXPECT_EQ(Reading(WithBackend, "CloudSave/Account"), "Signed in as innkeeper@example");
    EXPECT_TRUE(status->IsOn());
    Play("tap SignInOut");
    EXPECT_FALSE(platform.IsSignedIn());
    EXPECT_EQ(Reading(WithBackend, "SignInOut"), "Sign in");
    EXPECT_FALSE(IsVisible(WithBackend, "CloudSave/Account"));
    EXPECT_FALSE(status->IsOn());
    // One request for each tap: the button neither repeats a request nor changes the status
    // without one.
    EXPECT_EQ(requests->Count(), 2);
}

// The cloud save block holds its name, its button and the account in every language, signed in
// and out: no word is cut, as a long one was on a button that kept to the name's row.
TEST_F(SettingsWindowTest, TheCloudSaveBlockReadsWholeInEveryLanguage) {
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "innkeeper@example";
    platform.DisplayName = "Innkeeper";
    for (const bool isSignedIn : {false, true}) {
        // The game starts signed out, so the first pass skips this. The second signs in once,
        // through the button, before going through the languages.
        if (platform.IsSignedIn() != isSignedIn) {
            Open(WithBackend);
            Play("tap SignInOut");
            PopupManager::Instance()->HidePopupByType(WithBackend);
            RunFor(0.5f);
        }
        for (const LanguageCode language : Lang::LanguageFilter()) {
            // The language is set before the window opens, so each pass measures the block as it
            // opens in that language.
            Get::LocalizationUtils().SetLanguage(language);
            Open(WithBackend);
            const Handle<Node> block = PartOf(WithBackend, "CloudSave");
            int shown = 0;
            for (const Handle<Text>& label : block->GetComponentsBelow<Text>(Inactive::Skip)) {
                // A label without text has nothing to cut and must not enter the count below.
                if (label->PlainText().empty()) continue;
                ++shown;
                EXPECT_TRUE(label->Fits())
                    << NameOf(language) << ": \"" << label->PlainText() << "\" needs "
                    << label->Block().Size.x << " of " << label->GetRect().Width()
                    << (label->Block().HasCutWord ? " and cuts a word" : "");
            }
            // Signed out there are the block's name and its button, signed in also the account.
            // The count keeps the loop from passing merely because no label was found.
            EXPECT_EQ(shown, isSignedIn ? 3 : 2) << NameOf(language);
            // Pictures are taken only when this environment variable names a folder, one for each
            // language and sign-in state; an ordinary run writes none.
            if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
                std::filesystem::create_directories(shots);
                Play(Format("screenshot {0}/Settings_CloudSave_{1}_{2}.png", shots,
                            NameOf(language), isSignedIn ? "SignedIn" : "SignedOut"));
            }
            PopupManager::Instance()->HidePopupByType(WithBackend);
            RunFor(0.5f);
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(SettingsWindowTest, TheCopyButtonPutsItsTextOnTheClipboard) {
    Open(WithBackend);
    // It shows, and gets the player's id, while the backend is on.
    const Handle<Node> copy = PartOf(WithBackend, "Copy");
    // The backend is off in these tests, so the button is shown by hand and given its text
    // directly.
    copy->SetActive(true);
    copy->GetComponent<CopyButton>()->Set("UserID: 7\nAppVersion: 2.0.0");
    RunFor(0.1f);
    Play("tap Copy");
    // The line break must survive the copy, too.
    EXPECT_EQ(Device().Clipboard, "UserID: 7\nAppVersion: 2.0.0");
}

TEST_F(SettingsWindowTest, OnlyADeletedAccountWipesTheDevice) {
    const auto storage = Get::Service<ProgressStorageService>();
    // Puts a save file on disk first, so that its presence and its later absence both say
    // something.
    storage->ForceSaveProgress(false, true);
    Outside<Application>().Platform = RuntimePlatform::IOS;
    OfferTheKits();
    Open(WithBackend);
    LogInToSocialNetwork();
    // The button shows while the backend is on; this one refuses.
    PartOf(WithBackend, "DeleteAccount")->SetActive(true);
    // Lets the button that was just shown settle before the script taps it.
    RunFor(0.1f);

    // Deletion takes two separate confirmations, the second of which warns of the loss.
    Play("tap DeleteAccount \n wait 0.5 \n tap Yes \n wait 0.5 \n expect-text lost for good\n tap "
         "Yes \n wait 1");
    // After the refusal everything must be as before: the save is there, saving goes on, the
    // loading screen is gone and the game does not quit.
    Play("expect-text could not be deleted");
    EXPECT_TRUE(HasSaveFile());
    EXPECT_TRUE(storage->SavingEnabled());
    EXPECT_FALSE(GameState::IsShown(PopupType::LoadingScreenWindow));
    EXPECT_FALSE(FrameLoop::Current().IsQuitRequested());

    // The backend here never agrees, so the successful ending is called directly. Saving is
    // switched off first, so that no later save can put the deleted file back.
    storage->ToggleSaving(false);
    SettingsWindowWithBackend::FinishAccountDeletion(true);
    EXPECT_FALSE(HasSaveFile());
    // Success also ends the game, so it cannot go on with the progress it still holds in memory.
    EXPECT_TRUE(FrameLoop::Current().IsQuitRequested());
}

} // namespace
} // namespace Testing
