// What differs from one deployment to the next: `Outside<DeploymentSettings>()`. They come from one
// JSON file (docs/settings.md) and are all empty by default. An empty address means that there is
// no such server: its user then opens no socket and shows no error.
#pragma once

#include "engine/data/fields.h"

#include <string>

namespace Engine {

struct DeploymentSettings {
    // Throws a FormatError for malformed text, an unknown key or a value of the wrong type.
    static DeploymentSettings Parse(std::string_view json);
    void Describe(Fields& fields);

    std::string ContentHost;
    std::string ContentProjectFolder;

    std::string WorldClockUrl;
    // "host", or "host:port" when the port is not 123.
    std::string TimeServer;

    std::string StorePageUrl;
    std::string RedeemCodeUrl;
    std::string CommunityUrl;
    std::string SocialPageUrl;
    // The promotion of another game, as the JSON text of its record; empty promotes nothing.
    std::string CrossPromoData;

    std::string PublisherAppKey;
    std::string PublisherAppSecret;
    std::string HelpDeskApiKey;
    std::string HelpDeskDomain;
    std::string HelpDeskAppId;

    // The backend's hosts for each environment, as the JSON text of an API map; the balancer may
    // answer with a newer one.
    std::string BackendLocalApiMap;
    std::string BackendDevelopmentApiMap;
    std::string BackendProductionApiMap;
    // The scope of the backend's tokens: "openid", a blank and the backend's user scope.
    std::string BackendTokenScope;
    // The store then sells everything at its reference price, without payment.
    bool StoreTestMode = false;
    // The player's account of the platform's game services, which a phone is signed in to. Two
    // installs that name the same one share a backend player; empty signs in to none.
    std::string PlatformAccount;
};

} // namespace Engine
