#include "online/account/api_user_profile_service.h"

#include "engine/platform/kits/game_services.h"
#include "online/account/api_provider_login_service.h"
#include "online/settings/user_credentials.h"
#include "screens/model/screen_events.h"

namespace BackendApi {

void ApiUserProfileService::Init() {
    Service::Init();
    Subscribe<Events::EventUserAuthorized>([this](const auto&) { StartPlatformGameServices(); });
    SubscribeOnView<Source::EventTryChangeSignInStatus>(
        [this](const auto&) { ChangeSignInStatus(); });
}

// The cloud save's button in the settings: the platform's account signs in or out, and the
// backend link follows it as it follows any other sign-in. Signing in here asks again for an
// account that the player declined on this device.
void ApiUserProfileService::ChangeSignInStatus() {
    Engine::IGameServices& platform = Outside<Engine::IGameServices>();
    if (!platform.IsAvailable()) return;
    if (platform.IsSignedIn()) return platform.SignOut();
    UserCredentials::ForgetDeclinedLink();
    platform.SignIn();
}

std::string ApiUserProfileService::GetProviderId() const {
    return Outside<Engine::IGameServices>().PlayerId();
}

void ApiUserProfileService::StartPlatformGameServices() {
    if (_initialized) return;
    _initialized = true;
    Engine::IGameServices& platform = Outside<Engine::IGameServices>();
    platform.SignedInChanged.Add(this, &ApiUserProfileService::OnCloudSignedInChanged);
    if (!platform.IsAvailable()) return;
    // Signing in of its own accord: an account signed in already is reported at once. A player
    // who signed out stays so until signing in again; a sign-out that a process ending cut short
    // is finished.
    if (platform.IsSignedIn()) {
        UserCredentials::KeepSignedOutOfPlatform(false);
        OnSignedIn();
    } else if (!UserCredentials::IsSignedOutOfPlatform()) {
        platform.SignIn();
    } else {
        Log::Info("The player signed out of the platform account on this device, and stays signed "
                  "out until signing in again");
        if (const Handle<ApiProviderLoginService> providers =
                Get::Service<ApiProviderLoginService>())
            Run(providers.Get(), providers->FinishSignOutAsync(ProviderAccountType));
    }
}

void ApiUserProfileService::OnSignedIn() {
    const std::string providerId = GetProviderId();
    if (IsBlank(providerId)) {
        Log::Info("PlayerID is empty or user cancelled login");
        return;
    }
    const std::string playerName = Outside<Engine::IGameServices>().PlayerDisplayName();
    Publish(Events::EventProviderLoggedIn{
        .ProviderAccountType = ProviderAccountType,
        .ProviderId = providerId,
        .PlayerName = IsBlank(playerName) ? std::nullopt : std::optional(playerName),
        .TeamId = GetTeamId(),
        .GameId = GetGameId()});
}

void ApiUserProfileService::OnCloudSignedInChanged(bool signedIn) {
    UserCredentials::KeepSignedOutOfPlatform(!signedIn);
    if (signedIn) return OnSignedIn();
    Publish(Events::EventProviderLoggedOut{.ProviderAccountType = ProviderAccountType});
}

} // namespace BackendApi
