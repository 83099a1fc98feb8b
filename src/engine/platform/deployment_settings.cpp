#include "engine/platform/deployment_settings.h"

#include "engine/data/strict_reading.h"

namespace Engine {

DeploymentSettings DeploymentSettings::Parse(std::string_view json) {
    return FromStrictJsonText<DeploymentSettings>(json);
}

void DeploymentSettings::Describe(Fields& fields) {
    fields("ContentHost", ContentHost);
    fields("ContentProjectFolder", ContentProjectFolder);
    fields("WorldClockUrl", WorldClockUrl);
    fields("TimeServer", TimeServer);
    fields("StorePageUrl", StorePageUrl);
    fields("RedeemCodeUrl", RedeemCodeUrl);
    fields("CommunityUrl", CommunityUrl);
    fields("SocialPageUrl", SocialPageUrl);
    fields("CrossPromoData", CrossPromoData);
    fields("PublisherAppKey", PublisherAppKey);
    fields("PublisherAppSecret", PublisherAppSecret);
    fields("HelpDeskApiKey", HelpDeskApiKey);
    fields("HelpDeskDomain", HelpDeskDomain);
    fields("HelpDeskAppId", HelpDeskAppId);
    fields("BackendLocalApiMap", BackendLocalApiMap);
    fields("BackendDevelopmentApiMap", BackendDevelopmentApiMap);
    fields("BackendProductionApiMap", BackendProductionApiMap);
    fields("BackendTokenScope", BackendTokenScope);
}

} // namespace Engine
