/*
 * Answers from the deployment's settings whether there is a backend to talk to, and brings version
 * texts into one plain form.
 */
#include "online/settings/backend_api_settings.h"

#include "engine/platform/application.h"
#include "engine/platform/deployment_settings.h"

namespace BackendApi {

std::string BackendApiSettings::Version() { return Outside<Application>().Version; }

// Only the map of the environment fixed in `ApiEnvironment` counts; a blank one means no backend,
// whatever the other maps hold.
bool BackendApiSettings::HasBackend() {
    const DeploymentSettings& settings = Outside<DeploymentSettings>();
    switch (ApiEnvironment) {
    case ApiClientSdk::ApiEnvironment::Local: return !IsBlank(settings.BackendLocalApiMap);
    case ApiClientSdk::ApiEnvironment::Development:
        return !IsBlank(settings.BackendDevelopmentApiMap);
    case ApiClientSdk::ApiEnvironment::Production:
        return !IsBlank(settings.BackendProductionApiMap);
    }
    return false;
}

std::optional<std::string> ParseVersion(const std::string& text) {
    constexpr int FewestParts = 2;
    constexpr int MostParts = 4;
    const List<std::string> parts = Split(text, '.');
    if (parts.Count() < FewestParts || parts.Count() > MostParts) return std::nullopt;
    List<std::string> numbers;
    for (const std::string& part : parts) {
        // Digits only, so a sign, a space or an empty part refuses the whole text before it is
        // parsed.
        const bool isNumber = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        const std::optional<int> number = isNumber ? ParseInt(part) : std::nullopt;
        if (!number) return std::nullopt;
        // Writing the parsed number back drops leading zeros: "2.01.0" becomes "2.1.0".
        numbers.Add(ToText(*number));
    }
    return Join(numbers, ".");
}

} // namespace BackendApi
