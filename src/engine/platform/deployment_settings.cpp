/*
 * Reads the settings from strict JSON, then checks the text values whose form their type does not
 * show: an address, and JSON kept as text. The first of these that is malformed ends `Parse` with
 * a FormatError that names its key.
 */
#include "engine/platform/deployment_settings.h"

#include "engine/base/text.h"
#include "engine/data/json.h"
#include "engine/data/strict_reading.h"

namespace Engine {

namespace {

constexpr int HighestPort = 65535;

void RequireHostAndPort(std::string_view key, const std::string& address) {
    if (address.empty()) return;
    const List<std::string> parts = Split(address, ':');
    // A host without a port gets 1 here just to pass the range check; nothing is stored. "host:80"
    // has two parts and gives 80, while "a:b:c" has three and is refused.
    const std::optional<int> port = parts.Count() == 2 ? ParseInt(parts.Last()) : 1;
    if (parts.Count() > 2 || parts.First().empty() || !port || *port < 1 || *port > HighestPort) {
        throw FormatError(Format("{0} takes host or host:port, the port from 1 to {1}, not \"{2}\"",
                                 key, HighestPort, address));
    }
}

void RequireJsonObject(std::string_view key, const std::string& text) {
    if (IsBlank(text)) return;
    try {
        // Text such as "[1]" parses but is no object: it falls through to the last throw, while
        // malformed text gets the parser's reason too.
        if (Json::Parse(text).IsObject()) return;
    } catch (const FormatError& failure) {
        throw FormatError(Format("{0} holds no JSON object: {1}", key, failure.what()));
    }
    throw FormatError(Format("{0} holds no JSON object", key));
}

} // namespace

DeploymentSettings DeploymentSettings::Parse(std::string_view json) {
    auto settings = FromStrictJsonText<DeploymentSettings>(json);
    RequireHostAndPort("TimeServer", settings.TimeServer);
    RequireJsonObject("CrossPromoData", settings.CrossPromoData);
    RequireJsonObject("BackendLocalApiMap", settings.BackendLocalApiMap);
    RequireJsonObject("BackendDevelopmentApiMap", settings.BackendDevelopmentApiMap);
    RequireJsonObject("BackendProductionApiMap", settings.BackendProductionApiMap);
    return settings;
}

void DeploymentSettings::Describe(Fields& fields) {
    // A new setting must be listed here as well, or strict reading refuses its key as unknown.
    HARTHOLD_FIELDS(fields, ContentHost, ContentProjectFolder, WorldClockUrl, TimeServer,
                    StorePageUrl, RedeemCodeUrl, CommunityUrl, SocialPageUrl, CrossPromoData,
                    PublisherAppKey, PublisherAppSecret, HelpDeskApiKey, HelpDeskDomain,
                    HelpDeskAppId, BackendLocalApiMap, BackendDevelopmentApiMap,
                    BackendProductionApiMap, BackendTokenScope, StoreTestMode, PlatformAccount);
}

} // namespace Engine
