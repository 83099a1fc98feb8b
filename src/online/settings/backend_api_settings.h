// The fixed settings of the game's backend client, and the one remembered version of the reminder.
#pragma once

#include "backend_client/api_map/api_map_provider.h"
#include "backend_client/logging/logger_service.h"
#include "online/preferences/player_pref_wrapper.h"

namespace BackendApi {

class BackendApiSettings : public Object {
public:
    static constexpr Corvane::Domain::Identity::ApplicationType ApplicationType =
        Corvane::Domain::Identity::ApplicationType::Quenmark;
    static constexpr Corvane::Domain::Identity::Platform Platform =
        Corvane::Domain::Identity::Platform::Android;
    static constexpr ApiClientSdk::ApiEnvironment ApiEnvironment =
        ApiClientSdk::ApiEnvironment::Production;
    static constexpr ApiClientSdk::ApiLogLevel LogLevel = ApiClientSdk::ApiLogLevel::Error;
    // The shortest gap between two periodic uploads of the progress.
    static constexpr float SyncProgressTimeout = 300;
    // The wait before a new login after a failed one.
    static constexpr int ReconnectTimeoutSec = 60;

    // The application's version.
    static std::string Version();
    // False while this deployment names no backend host for the environment.
    static bool HasBackend();

    void Clear() {}

    // The newest version, as the backend names it, for which the optional reminder was shown.
    StringPlayerPrefWrapper LastShowedVersionReminder{"LastShowedVersionReminderKey"};
};

// "2.0.0" and the like: two to four numbers between dots. Empty for anything else.
std::optional<std::string> ParseVersion(const std::string& text);

} // namespace BackendApi
