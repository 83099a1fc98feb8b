#include "backend_client/clients/guild_clients.h"

namespace ApiClientSdk {

using namespace ClientRequests;
using namespace GuildRecords;

namespace {

std::string GuildPath(std::int64_t guildId) {
    return std::string(Endpoints::Guilds::Root) + "/" + ToText(guildId);
}

std::string GuildParam(const char* endpoint, std::int64_t guildId) {
    return WithParam(endpoint, "guildId", guildId);
}

// The search goes as a form, one field per member that has a value.
List<std::pair<std::string, std::string>> SearchForm(const GuildSearchEditModel& model) {
    List<std::pair<std::string, std::string>> fields;
    for (const auto& [name, value] : ApiRequestExtensions::GetPropertiesKeyValueCollection(model))
        if (value) fields.Add({name, *value});
    return fields;
}

std::string NowText() { return RoundTripText(DateTime::UtcNow()); }

} // namespace

// Profiles and guilds.

ApiTask<Shared<PlayerProfileViewModel>>
GuildsApiClientService::GetPlayerProfileAsync(OptionalCancellation token) {
    return Unchanged(Exchange<Shared<PlayerProfileViewModel>>(
        *this, {.Path = Endpoints::Guilds::PlayerProfile}, std::move(token)));
}

ApiTask<Shared<PlayerProfileViewModel>>
GuildsApiClientService::SendPlayerProfileAsync(HttpMethod method, PlayerProfileEditModel model,
                                               OptionalCancellation token) {
    return Unchanged(Exchange<Shared<PlayerProfileViewModel>>(
        *this, {.Method = method, .Path = Endpoints::Guilds::PlayerProfile, .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<Shared<PlayerProfileViewModel>>
GuildsApiClientService::CreatePlayerProfileAsync(PlayerProfileEditModel model,
                                                 OptionalCancellation token) {
    return SendPlayerProfileAsync(HttpMethod::Post, std::move(model), std::move(token));
}

ApiTask<Shared<PlayerProfileViewModel>>
GuildsApiClientService::UpdatePlayerProfileAsync(PlayerProfileEditModel model,
                                                 OptionalCancellation token) {
    return SendPlayerProfileAsync(HttpMethod::Put, std::move(model), std::move(token));
}

ApiTask<Shared<PlayerProfileViewModel>>
GuildsApiClientService::ApplyPlayerProfileRewardAsync(PlayerProfileRewardEditModel model,
                                                      OptionalCancellation token) {
    return Unchanged(Exchange<Shared<PlayerProfileViewModel>>(
        *this,
        {.Method = HttpMethod::Put,
         .Path = Endpoints::Guilds::PlayerProfileApplyReward,
         .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<Void> GuildsApiClientService::CheckGuildsAvailableAsync(OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(*this, {.Path = Endpoints::Guilds::CheckAvailability},
                                            std::move(token)));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::GetGuildAsync(OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildDetailsViewModel>>(
        *this, {.Path = Endpoints::Guilds::Root}, std::move(token)));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::GetGuildAsync(std::int64_t guildId, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildDetailsViewModel>>(*this, {.Path = GuildPath(guildId)},
                                                             std::move(token)));
}

ApiTask<List<GuildViewModel>>
GuildsApiClientService::GetRandomGuildsAsync(std::optional<std::string> systemLanguage,
                                             int timeZoneOffset, OptionalCancellation token) {
    const GuildSearchEditModel model{.SystemLanguage = std::move(systemLanguage),
                                     .TimeZoneOffset = timeZoneOffset};
    return Unchanged(Exchange<List<GuildViewModel>>(*this,
                                                    {.Method = HttpMethod::Post,
                                                     .Path = Endpoints::Guilds::RandomList,
                                                     .Form = SearchForm(model)},
                                                    std::move(token)));
}

ApiTask<List<GuildViewModel>> GuildsApiClientService::SearchGuildsAsync(
    std::optional<std::string> systemLanguage, int timeZoneOffset,
    std::optional<std::string> searchQuery, OptionalCancellation token) {
    const GuildSearchEditModel model{.SystemLanguage = std::move(systemLanguage),
                                     .TimeZoneOffset = timeZoneOffset,
                                     .SearchString = std::move(searchQuery)};
    return Unchanged(Exchange<List<GuildViewModel>>(
        *this,
        {.Method = HttpMethod::Post, .Path = Endpoints::Guilds::Search, .Form = SearchForm(model)},
        std::move(token)));
}

ApiTask<Shared<GuildViewModel>>
GuildsApiClientService::CreateGuildAsync(GuildEditModel model, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildViewModel>>(
        *this, {.Method = HttpMethod::Post, .Path = Endpoints::Guilds::Root, .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<Shared<GuildViewModel>>
GuildsApiClientService::UpdateGuildInfoAsync(UpdateGuildInfoEditModel model,
                                             OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildViewModel>>(
        *this,
        {.Method = HttpMethod::Post, .Path = Endpoints::Guilds::UpdateInfo, .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::ChangeGuildMemberRoleInfoAsync(ChangeGuildMemberRoleEditModel model,
                                                       OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildDetailsViewModel>>(
        *this,
        {.Method = HttpMethod::Post, .Path = Endpoints::Guilds::ChangeRole, .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<Shared<GuildViewModel>>
GuildsApiClientService::DeleteGuildAsync(std::int64_t guildId, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildViewModel>>(
        *this, {.Method = HttpMethod::Delete, .Path = GuildPath(guildId)}, std::move(token)));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::JoinGuildAsync(std::int64_t guildId, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildDetailsViewModel>>(
        *this, {.Method = HttpMethod::Post, .Path = GuildParam(Endpoints::Guilds::Join, guildId)},
        std::move(token)));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::RemoveGuildMemberAsync(std::int64_t guildId, std::int64_t memberId,
                                               OptionalCancellation token) {
    const std::string path =
        WithParam(GuildParam(Endpoints::Guilds::RemoveMember, guildId), "memberId", memberId);
    return Unchanged(Exchange<Shared<GuildDetailsViewModel>>(
        *this, {.Method = HttpMethod::Post, .Path = path}, std::move(token)));
}

ApiTask<Void> GuildsApiClientService::CreateRequestAsync(std::int64_t guildId,
                                                         OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(
        *this,
        {.Method = HttpMethod::Post, .Path = GuildParam(Endpoints::Guilds::CreateRequest, guildId)},
        std::move(token)));
}

template <class TAnswer>
ApiTask<TAnswer>
GuildsApiClientService::ProcessRequestAsync(const char* endpoint, std::int64_t guildId,
                                            std::int64_t requestId, OptionalCancellation token) {
    const std::string path = WithParam(GuildParam(endpoint, guildId), "requestId", requestId);
    return Unchanged(
        Exchange<TAnswer>(*this, {.Method = HttpMethod::Post, .Path = path}, std::move(token)));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::ApproveRequestAsync(std::int64_t guildId, std::int64_t requestId,
                                            OptionalCancellation token) {
    return ProcessRequestAsync<Shared<GuildDetailsViewModel>>(Endpoints::Guilds::ApproveRequest,
                                                              guildId, requestId, std::move(token));
}

ApiTask<Shared<GuildDetailsViewModel>>
GuildsApiClientService::RejectRequestAsync(std::int64_t guildId, std::int64_t requestId,
                                           OptionalCancellation token) {
    return ProcessRequestAsync<Shared<GuildDetailsViewModel>>(Endpoints::Guilds::RejectRequest,
                                                              guildId, requestId, std::move(token));
}

ApiTask<Shared<GuildViewModel>>
GuildsApiClientService::UpdateExpAsync(std::int64_t guildId, int exp, OptionalCancellation token) {
    return Unchanged(
        Exchange<Shared<GuildViewModel>>(*this,
                                         {.Method = HttpMethod::Post,
                                          .Path = GuildParam(Endpoints::Guilds::UpdateExp, guildId),
                                          .Query = {{"exp", ToText(exp)}}},
                                         std::move(token)));
}

// Daily missions.

ApiTask<Shared<GuildPersonalDailyMissionCollectionViewModel>>
GuildMissionsApiClientService::GetDailyMissionsAsync(List<std::string> questIds,
                                                     OptionalCancellation token) {
    const RequestGuildDailyMissionEditModel model{.Date = DateTime::UtcNow(),
                                                  .QuestIds = std::move(questIds)};
    return Unchanged(Exchange<Shared<GuildPersonalDailyMissionCollectionViewModel>>(
        *this,
        {.Method = HttpMethod::Post,
         .Path = Endpoints::Guilds::DailyMissions,
         .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<Shared<GuildPersonalDailyMissionViewModel>>
GuildMissionsApiClientService::CompleteDailyMissionAsync(std::int64_t missionId,
                                                         OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildPersonalDailyMissionViewModel>>(
        *this,
        {.Method = HttpMethod::Post,
         .Path = WithParam(Endpoints::Guilds::CompleteDailyMissions, "missionId", missionId)},
        std::move(token)));
}

ApiTask<Shared<GuildPersonalDailyMissionViewModel>>
GuildMissionsApiClientService::ClaimDailyMissionAsync(std::int64_t missionId,
                                                      float difficultyFactor,
                                                      OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildPersonalDailyMissionViewModel>>(
        *this,
        {.Method = HttpMethod::Post,
         .Path = WithParam(Endpoints::Guilds::ClaimDailyMissions, "missionId", missionId),
         .Query = {{"date", NowText()}, {"difficultyFactor", InvariantText(difficultyFactor)}}},
        std::move(token)));
}

ApiTask<Void>
GuildMissionsApiClientService::ClaimAllDailyMissionsAsync(OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(*this,
                                            {.Method = HttpMethod::Post,
                                             .Path = Endpoints::Guilds::ClaimAllDailyMissions,
                                             .Query = {{"date", NowText()}}},
                                            std::move(token)));
}

ApiTask<Shared<GuildPersonalDailyMissionCollectionViewModel>>
GuildMissionsApiClientService::RerollDailyMissionsAsync(std::int64_t missionId,
                                                        List<std::string> questIds,
                                                        OptionalCancellation token) {
    const RerollGuildDailyMissionEditModel model{.MissionId = missionId,
                                                 .QuestIds = std::move(questIds)};
    return Unchanged(Exchange<Shared<GuildPersonalDailyMissionCollectionViewModel>>(
        *this,
        {.Method = HttpMethod::Post,
         .Path = Endpoints::Guilds::RerollDailyMissions,
         .Query = {{"date", NowText()}},
         .Json = JsonOf(model)},
        std::move(token)));
}

// Shop.

ApiTask<Shared<GuildPurchasesViewModel>>
GuildShopApiClientService::GetPurchasesAsync(OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildPurchasesViewModel>>(
        *this, {.Path = Endpoints::Guilds::ShopStoreProducts}, std::move(token)));
}

ApiTask<Shared<GuildShopItemsViewModel>>
GuildShopApiClientService::GetItemsAsync(OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GuildShopItemsViewModel>>(
        *this, {.Path = Endpoints::Guilds::Shop, .Query = {{"date", NowText()}}},
        std::move(token)));
}

ApiTask<Shared<BuyGuildItemViewModel>>
GuildShopApiClientService::BuyItemsAsync(std::string itemId, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<BuyGuildItemViewModel>>(
        *this,
        {.Method = HttpMethod::Post,
         .Path = WithParam(Endpoints::Guilds::BuyGuildItem, "itemId", itemId)},
        std::move(token)));
}

// Administration of the guild balance data.

template <class TModel>
ApiTask<Void> GuildAdminApiClientService::UpdateEconomyAsync(const char* endpoint,
                                                             const TModel& model,
                                                             OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(*this,
                                            {.Host = ApiHost::Master,
                                             .Method = HttpMethod::Post,
                                             .Path = endpoint,
                                             .Json = JsonOf(model)},
                                            std::move(token)));
}

ApiTask<Void> GuildAdminApiClientService::UpdateGuildLevelsAsync(GuildLevelsEditModel model,
                                                                 OptionalCancellation token) {
    return UpdateEconomyAsync(Endpoints::Guilds::Admin::UpdateLevels, model, std::move(token));
}

ApiTask<Void> GuildAdminApiClientService::UpdateDailyMissionsEconomyAsync(
    GuildPersonalDailyMissionsEconomyEditModel model, OptionalCancellation token) {
    return UpdateEconomyAsync(Endpoints::Guilds::Admin::UpdateDailyMissionsEconomy, model,
                              std::move(token));
}

ApiTask<Void> GuildAdminApiClientService::UpdateShopItemsAsync(GuildShopItemsEditModel model,
                                                               OptionalCancellation token) {
    return UpdateEconomyAsync(Endpoints::Guilds::Admin::UpdateShopItems, model, std::move(token));
}

ApiTask<Void> GuildAdminApiClientService::UpdateGuildPurchasesAsync(GuildPurchasesEditModel model,
                                                                    OptionalCancellation token) {
    return UpdateEconomyAsync(Endpoints::Guilds::Admin::UpdateGuildPurchases, model,
                              std::move(token));
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

Shared<IGuildsApiClient> Guilds::Create(const Shared<IApiCredential>& credential) {
    return Make<GuildsApiClientService>(credential);
}
Shared<IGuildMissionsApiClient> Guilds::CreateMissions(const Shared<IApiCredential>& credential) {
    return Make<GuildMissionsApiClientService>(credential);
}
Shared<IGuildShopApiClient> Guilds::CreateShop(const Shared<IApiCredential>& credential) {
    return Make<GuildShopApiClientService>(credential);
}
Shared<IGuildAdminApiClient> Guilds::CreateMissionsAdmin(const Shared<IApiCredential>& credential) {
    return Make<GuildAdminApiClientService>(credential);
}

} // namespace ApiClientSdk::ClientServices
