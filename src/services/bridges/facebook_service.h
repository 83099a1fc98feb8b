// The social network: reports activations, logs the player in and out, and tells who is logged in.
#pragma once

#include "core/services/service.h"
#include "engine/platform/kits/social_network.h"

namespace Source {

struct AnalyticsEventData;

class FacebookService : public Service {
public:
    void PreInit(EventVariable<int>&) override;
    void Init() override;
    void OnApplicationPause(bool isPaused) override;

    // False where there is no social network to log in to.
    bool IsAvailable() const;
    void LoginToFacebook();
    void LogoutFromFacebook();
    bool IsLoggedIn() const;
    std::optional<std::string> GetFacebookId() const;
    void LikePage();
    void SendEvent(const AnalyticsEventData& eventData);

    // Raised after a successful login and after every logout.
    Signal<> LoginStatusChanged;

private:
    void InitCallback();
    void OnGameShown(bool isGameShown);
    void AuthCallback(const SocialLoginResult& result);
    void OnLoggedIn(const SocialLogin& login);
};

} // namespace Source
