// A social network's kit: login, and the events that it wants to hear of. Its callbacks come on the
// main thread.
#pragma once

#include "engine/base/action.h"
#include "engine/platform/kits/kit_call.h"

#include <optional>

namespace Engine {

// The public part of an access token; the secret stays inside the kit.
struct SocialLogin {
    std::string UserId;
    List<std::string> Permissions;
};

struct SocialLoginResult {
    // May hold the access token: never log it.
    std::string RawResult;
    // Empty for a login that succeeded or was cancelled.
    std::string Error;
};

class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;

    // False where there is no social network to log in to.
    virtual bool IsAvailable() const = 0;

    virtual bool IsInitialized() const = 0;
    // `onGameShown` hears when the kit's own screens cover the game (false) and uncover it again.
    virtual void Initialize(Action<> onComplete, Action<bool> onGameShown = {}) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool isEnabled) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool isEnabled) = 0;
    virtual void LogAppEvent(const std::string& name, const KitParameters& parameters) = 0;

    virtual void LogIn(const List<std::string>& readPermissions,
                       Action<SocialLoginResult> onResult) = 0;
    virtual void LogOut() = 0;
    virtual std::optional<SocialLogin> CurrentLogin() const = 0;
    bool IsLoggedIn() const { return CurrentLogin().has_value(); }
};

} // namespace Engine
