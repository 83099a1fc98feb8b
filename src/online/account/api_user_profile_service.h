// Reports the player's platform game-services account to the backend link once the install has
// logged in, and again whenever the player signs in or out of it.
#pragma once

#include "core/services/service.h"
#include "online/online_events.h"

namespace BackendApi {

class ApiUserProfileService : public Source::Service {
public:
    static constexpr Corvane::Domain::Identity::ProviderAccountType ProviderAccountType =
        Corvane::Domain::Identity::ProviderAccountType::Google;

    void Init() override;

    std::string GetProviderId() const;
    std::optional<std::string> GetTeamId() const { return std::nullopt; }
    std::optional<std::string> GetGameId() const { return std::nullopt; }

private:
    void StartPlatformGameServices();
    void ChangeSignInStatus();
    void OnSignedIn();
    void OnCloudSignedInChanged(bool signedIn);

    bool _initialized = false;
};

} // namespace BackendApi
