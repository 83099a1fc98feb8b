// The guild feature of the backend: player profiles and guilds, personal daily missions, the guild
// shop, and the administration of the guild balance data.
#pragma once

#include "backend_client/clients/client_requests.h"
#include "backend_client/records/back_office.h"

namespace ApiClientSdk {

namespace GuildRecords {
using namespace Corvane::Domain::Worker;
using Corvane::Domain::Master::GuildLevelsEditModel;
using Corvane::Domain::Master::GuildPersonalDailyMissionsEconomyEditModel;
using Corvane::Domain::Master::GuildPurchasesEditModel;
using Corvane::Domain::Master::GuildPurchasesViewModel;
using Corvane::Domain::Master::GuildShopItemsEditModel;
using Corvane::Domain::Master::GuildShopItemsViewModel;
} // namespace GuildRecords

namespace Interfaces {

using namespace GuildRecords;

class IGuildsApiClient {
public:
    virtual ~IGuildsApiClient() = default;
    virtual ApiTask<Shared<PlayerProfileViewModel>>
    GetPlayerProfileAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<PlayerProfileViewModel>>
    CreatePlayerProfileAsync(PlayerProfileEditModel model,
                             OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<PlayerProfileViewModel>>
    UpdatePlayerProfileAsync(PlayerProfileEditModel model,
                             OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<PlayerProfileViewModel>>
    ApplyPlayerProfileRewardAsync(PlayerProfileRewardEditModel model,
                                  OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void>
    CheckGuildsAvailableAsync(OptionalCancellation cancellationToken = {}) = 0;
    // The player's own guild.
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    GetGuildAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    GetGuildAsync(std::int64_t guildId, OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<List<GuildViewModel>>
    GetRandomGuildsAsync(std::optional<std::string> systemLanguage, int timeZoneOffset,
                         OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<List<GuildViewModel>>
    SearchGuildsAsync(std::optional<std::string> systemLanguage, int timeZoneOffset,
                      std::optional<std::string> searchQuery,
                      OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildViewModel>>
    CreateGuildAsync(GuildEditModel model, OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildViewModel>>
    UpdateGuildInfoAsync(UpdateGuildInfoEditModel model,
                         OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    ChangeGuildMemberRoleInfoAsync(ChangeGuildMemberRoleEditModel model,
                                   OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildViewModel>>
    DeleteGuildAsync(std::int64_t guildId, OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    JoinGuildAsync(std::int64_t guildId, OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    RemoveGuildMemberAsync(std::int64_t guildId, std::int64_t memberId,
                           OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> CreateRequestAsync(std::int64_t guildId,
                                             OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    ApproveRequestAsync(std::int64_t guildId, std::int64_t requestId,
                        OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildDetailsViewModel>>
    RejectRequestAsync(std::int64_t guildId, std::int64_t requestId,
                       OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildViewModel>>
    UpdateExpAsync(std::int64_t guildId, int exp, OptionalCancellation cancellationToken = {}) = 0;
};

// The dates these send are the current UTC time, taken when the request is built.
class IGuildMissionsApiClient {
public:
    virtual ~IGuildMissionsApiClient() = default;
    virtual ApiTask<Shared<GuildPersonalDailyMissionCollectionViewModel>>
    GetDailyMissionsAsync(List<std::string> questIds,
                          OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildPersonalDailyMissionViewModel>>
    CompleteDailyMissionAsync(std::int64_t missionId,
                              OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildPersonalDailyMissionViewModel>>
    ClaimDailyMissionAsync(std::int64_t missionId, float difficultyFactor,
                           OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void>
    ClaimAllDailyMissionsAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildPersonalDailyMissionCollectionViewModel>>
    RerollDailyMissionsAsync(std::int64_t missionId, List<std::string> questIds,
                             OptionalCancellation cancellationToken = {}) = 0;
};

class IGuildShopApiClient {
public:
    virtual ~IGuildShopApiClient() = default;
    virtual ApiTask<Shared<GuildPurchasesViewModel>>
    GetPurchasesAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GuildShopItemsViewModel>>
    GetItemsAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<BuyGuildItemViewModel>>
    BuyItemsAsync(std::string itemId, OptionalCancellation cancellationToken = {}) = 0;
};

class IGuildAdminApiClient {
public:
    virtual ~IGuildAdminApiClient() = default;
    virtual ApiTask<Void> UpdateGuildLevelsAsync(GuildLevelsEditModel model,
                                                 OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void>
    UpdateDailyMissionsEconomyAsync(GuildPersonalDailyMissionsEconomyEditModel model,
                                    OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> UpdateShopItemsAsync(GuildShopItemsEditModel model,
                                               OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void>
    UpdateGuildPurchasesAsync(GuildPurchasesEditModel model,
                              OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IGuildAdminApiClient;
using Interfaces::IGuildMissionsApiClient;
using Interfaces::IGuildsApiClient;
using Interfaces::IGuildShopApiClient;

class GuildsApiClientService final : public ApiClientServiceBase, public IGuildsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Shared<GuildRecords::PlayerProfileViewModel>>
    GetPlayerProfileAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::PlayerProfileViewModel>>
    CreatePlayerProfileAsync(GuildRecords::PlayerProfileEditModel model,
                             OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::PlayerProfileViewModel>>
    UpdatePlayerProfileAsync(GuildRecords::PlayerProfileEditModel model,
                             OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::PlayerProfileViewModel>>
    ApplyPlayerProfileRewardAsync(GuildRecords::PlayerProfileRewardEditModel model,
                                  OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> CheckGuildsAvailableAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    GetGuildAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    GetGuildAsync(std::int64_t guildId, OptionalCancellation cancellationToken = {}) override;
    ApiTask<List<GuildRecords::GuildViewModel>>
    GetRandomGuildsAsync(std::optional<std::string> systemLanguage, int timeZoneOffset,
                         OptionalCancellation cancellationToken = {}) override;
    ApiTask<List<GuildRecords::GuildViewModel>>
    SearchGuildsAsync(std::optional<std::string> systemLanguage, int timeZoneOffset,
                      std::optional<std::string> searchQuery,
                      OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildViewModel>>
    CreateGuildAsync(GuildRecords::GuildEditModel model,
                     OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildViewModel>>
    UpdateGuildInfoAsync(GuildRecords::UpdateGuildInfoEditModel model,
                         OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    ChangeGuildMemberRoleInfoAsync(GuildRecords::ChangeGuildMemberRoleEditModel model,
                                   OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildViewModel>>
    DeleteGuildAsync(std::int64_t guildId, OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    JoinGuildAsync(std::int64_t guildId, OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    RemoveGuildMemberAsync(std::int64_t guildId, std::int64_t memberId,
                           OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> CreateRequestAsync(std::int64_t guildId,
                                     OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    ApproveRequestAsync(std::int64_t guildId, std::int64_t requestId,
                        OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildDetailsViewModel>>
    RejectRequestAsync(std::int64_t guildId, std::int64_t requestId,
                       OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildViewModel>>
    UpdateExpAsync(std::int64_t guildId, int exp,
                   OptionalCancellation cancellationToken = {}) override;

private:
    ApiTask<Shared<GuildRecords::PlayerProfileViewModel>>
    SendPlayerProfileAsync(HttpMethod method, GuildRecords::PlayerProfileEditModel model,
                           OptionalCancellation cancellationToken);
    template <class TAnswer>
    ApiTask<TAnswer> ProcessRequestAsync(const char* endpoint, std::int64_t guildId,
                                         std::int64_t requestId,
                                         OptionalCancellation cancellationToken);
};

class GuildMissionsApiClientService final : public ApiClientServiceBase,
                                            public IGuildMissionsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Shared<GuildRecords::GuildPersonalDailyMissionCollectionViewModel>>
    GetDailyMissionsAsync(List<std::string> questIds,
                          OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildPersonalDailyMissionViewModel>>
    CompleteDailyMissionAsync(std::int64_t missionId,
                              OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildPersonalDailyMissionViewModel>>
    ClaimDailyMissionAsync(std::int64_t missionId, float difficultyFactor,
                           OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> ClaimAllDailyMissionsAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildPersonalDailyMissionCollectionViewModel>>
    RerollDailyMissionsAsync(std::int64_t missionId, List<std::string> questIds,
                             OptionalCancellation cancellationToken = {}) override;
};

class GuildShopApiClientService final : public ApiClientServiceBase, public IGuildShopApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Shared<GuildRecords::GuildPurchasesViewModel>>
    GetPurchasesAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::GuildShopItemsViewModel>>
    GetItemsAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GuildRecords::BuyGuildItemViewModel>>
    BuyItemsAsync(std::string itemId, OptionalCancellation cancellationToken = {}) override;
};

class GuildAdminApiClientService final : public ApiClientServiceBase, public IGuildAdminApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Void> UpdateGuildLevelsAsync(GuildRecords::GuildLevelsEditModel model,
                                         OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void>
    UpdateDailyMissionsEconomyAsync(GuildRecords::GuildPersonalDailyMissionsEconomyEditModel model,
                                    OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> UpdateShopItemsAsync(GuildRecords::GuildShopItemsEditModel model,
                                       OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> UpdateGuildPurchasesAsync(GuildRecords::GuildPurchasesEditModel model,
                                            OptionalCancellation cancellationToken = {}) override;

private:
    template <class TModel>
    ApiTask<Void> UpdateEconomyAsync(const char* endpoint, const TModel& model,
                                     OptionalCancellation cancellationToken);
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Guilds {
Shared<IGuildsApiClient> Create(const Shared<IApiCredential>& credential);
Shared<IGuildMissionsApiClient> CreateMissions(const Shared<IApiCredential>& credential);
Shared<IGuildShopApiClient> CreateShop(const Shared<IApiCredential>& credential);
Shared<IGuildAdminApiClient> CreateMissionsAdmin(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::Guilds
