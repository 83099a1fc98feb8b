/*
 * Connects the game to the social network's kit: start-up and activation, login and logout, and
 * app events. PreInit starts the kit, and InitCallback finishes the work once it is ready; each
 * return from the background reports another activation or tries the start again. A login ends in
 * AuthCallback, which sorts the result into success, cancellation or failure. The class keeps no
 * login state of its own but asks the kit each time, and LoginStatusChanged tells listeners to ask
 * again.
 */
#include "services/bridges/facebook_service.h"

#include "engine/platform/deployment_settings.h"
#include "engine/platform/device.h"
#include "presentation/time/engine_time_scale_service.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/firebase_service.h"
#include "services/prompts/gdpr_service.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

ISocialNetwork& SocialNetwork() { return Outside<ISocialNetwork>(); }

// The window has one button and cannot be cancelled, so the player closes it by confirming; the
// action itself does nothing.
void ShowLoginError() {
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = Lang::Get("FacebookLoginError.Title", ESheet::Interface),
                          .Description =
                              Lang::Get("FacebookLoginError.Description", ESheet::Interface),
                          .YesButtonText = Lang::Get("Info_Ok", ESheet::Interface),
                          .ConfirmAction = [] {},
                          .CanCanceled = false,
                          .IsForceTop = true,
                          .CatType = CatType::SadCat});
}

} // namespace

// A kit that is already running only needs its activation reported. Otherwise InitCallback does
// that later, since the kit may not be ready when Initialize returns.
void FacebookService::PreInit(EventVariable<int>&) {
    if (SocialNetwork().IsInitialized()) return SocialNetwork().ActivateApp();
    SocialNetwork().Initialize({this, &FacebookService::InitCallback},
                               {this, &FacebookService::OnGameShown});
}

// Passes on the stored tracking choice, but only if the kit is ready by now.
void FacebookService::Init() {
    if (!SocialNetwork().IsInitialized()) return;
    SocialNetwork().SetAdvertiserTrackingEnabled(Get::Service<Data::GameStatisticService>()
                                                     ->GetGeneralStatistic()
                                                     ->IsAdvertiseTrackingEnabled);
}

void FacebookService::InitCallback() {
    if (!SocialNetwork().IsInitialized()) return;
    // The player's analytics consent is applied before the activation, so that the activation is
    // reported with that setting in force.
    SocialNetwork().SetAutoLogAppEventsEnabled(Get::Service<GDPRService>()->IsAnalyticsEnabled);
    SocialNetwork().ActivateApp();
}

// The kit reports whether the game is visible, so the value is inverted: hidden means paused.
// Passing this names the service as the one that asks for the pause.
void FacebookService::OnGameShown(bool isGameShown) {
    Get::Service<EngineTimeScaleService>()->TogglePause(!isGameShown, this);
}

// Acts only on the return to the game. If the kit is still not initialized, the start is tried
// again and the activation waits for its callback.
void FacebookService::OnApplicationPause(bool isPaused) {
    if (isPaused) return;
    if (SocialNetwork().IsInitialized()) return SocialNetwork().ActivateApp();
    SocialNetwork().Initialize([] { SocialNetwork().ActivateApp(); });
}

void FacebookService::LoginToFacebook() {
    SocialNetwork().LogIn({"public_profile", "email"}, {this, &FacebookService::AuthCallback});
}

// Success is decided by the kit's current login, not by the result passed in.
void FacebookService::AuthCallback(const SocialLoginResult& result) {
    const std::optional<SocialLogin> login = SocialNetwork().CurrentLogin();
    // A blank error means a cancellation only when there is no login, so the login has to be
    // checked first, both in the log line and in the branches below.
    const bool isCancelled = IsBlank(result.Error);
    // Only the outcome: the raw result can carry the access token.
    Log::Info(Format("User login result: {0}", login         ? "success"
                                               : isCancelled ? "cancelled"
                                                             : "failed"));
    Log::Info("User login Error: " + result.Error);

    if (login) return OnLoggedIn(*login);
    if (isCancelled) return Log::Info("User cancelled login");
    Log::Error("Login to FB failed: " + result.Error);
    // Only a real failure opens the error window; a cancellation is the player's own choice and is
    // just logged.
    ShowLoginError();
}

void FacebookService::OnLoggedIn(const SocialLogin& login) {
    Log::Info("User successfully logged in Facebook. CurrentAccessToken:");
    Log::Info(login.UserId);
    for (const std::string& permission : login.Permissions) Log::Info(permission);
    // Raised after the kit already holds the login, so a listener that calls IsLoggedIn or
    // GetFacebookId sees the new player.
    LoginStatusChanged();
    Get::Service<AcquisitionEventService>()->TrackFbLogin();
}

void FacebookService::LogoutFromFacebook() {
    SocialNetwork().LogOut();
    // Comes after LogOut, so that listeners asking for the login no longer work from the old one.
    LoginStatusChanged();
}

bool FacebookService::IsAvailable() const { return SocialNetwork().IsAvailable(); }

bool FacebookService::IsLoggedIn() const { return SocialNetwork().IsLoggedIn(); }

std::optional<std::string> FacebookService::GetFacebookId() const {
    const std::optional<SocialLogin> login = SocialNetwork().CurrentLogin();
    return login ? std::optional(login->UserId) : std::nullopt;
}

// Counts the opening of the page; the game does not learn what the player does there.
void FacebookService::LikePage() {
    Outside<IBrowser>().Open(Outside<DeploymentSettings>().SocialPageUrl);
    Get::Service<AcquisitionEventService>()->TrackFbLike();
}

// An event that comes before the kit is ready is dropped, not held as in FirebaseService. One with
// a parameter that cannot be converted is dropped as well.
void FacebookService::SendEvent(const AnalyticsEventData& eventData) {
    if (!SocialNetwork().IsInitialized()) return Log::Info("FaceBook is not initialized");
    if (const auto parameters = ToKitParameters(eventData))
        SocialNetwork().LogAppEvent(eventData.Title, *parameters);
}

} // namespace Source
