// The paths of the game endpoints of the per-area clients, grouped by area. A "{name}" in a path
// is filled in before the address is formed.
#pragma once

namespace ApiClientSdk::Endpoints {

// These constants hold the path alone. The host comes from the API map and the HTTP method from
// the request plan, so one path can serve several methods.
inline constexpr const char* ABTestGroups = "/api/v1/abtestgroups";
inline constexpr const char* CurrentTime = "/api/v1/currentTime";
inline constexpr const char* Versions = "/api/v1/versions";
inline constexpr const char* PromoCodes = "/api/v1/promoCodes/use";

namespace Analytics {
inline constexpr const char* Root = "/api/v1/analytics";
} // namespace Analytics

namespace Coins {
// The version is part of each path and differs between areas: coins are on v2 while most others
// are on v1. It can't be factored out into a shared prefix.
inline constexpr const char* Root = "/api/v2/coins";
} // namespace Coins

namespace GameConfigs {
inline constexpr const char* Root = "/api/v1/gameConfigs";
// Without the leading "/": forming the address puts exactly one between host and path anyway.
inline constexpr const char* ConfigsForBuild = "api/v1/gameConfigs/build";
} // namespace GameConfigs

namespace ProviderAccounts {
inline constexpr const char* Root = "/api/v1/provideraccounts";
inline constexpr const char* ForceDelete = "/api/v1/provideraccounts/forceDelete";
} // namespace ProviderAccounts

namespace UserAttributes {
inline constexpr const char* Root = "/api/v1/userAttributes";
// Written out in full instead of being built from `Root`, as all longer paths here are; a change
// to a root has to be repeated in them.
inline constexpr const char* Batch = "/api/v1/userAttributes/batch";
} // namespace UserAttributes

namespace Progress {
namespace Harthold {
inline constexpr const char* Root = "/api/v1/hartholdprogress";
inline constexpr const char* ForceDelete = "/api/v1/hartholdprogress/forceDelete";
} // namespace Harthold
namespace Mossburrow {
inline constexpr const char* Root = "/api/v1/mossburrowprogress";
inline constexpr const char* ForceDelete = "/api/v1/mossburrowprogress/forceDelete";
} // namespace Mossburrow
// The same for both games.
inline constexpr const char* InstallationData = "/api/v1/installationData";
} // namespace Progress

namespace GameEvents {
// Check and update are posted for a bare success, while start and `UpdateResult` answer with the
// player's leaderboard.
inline constexpr const char* Check = "/api/v1/gameEvents/check";
inline constexpr const char* Start = "/api/v1/gameEvents/start";
inline constexpr const char* Update = "/api/v1/gameEvents/update";
// The one event path on v2; it takes the V2 edit model as its body.
inline constexpr const char* UpdateResult = "/api/v2/gameEvents/updateResult";
// Read with a GET whose "date" query parameter picks the season, so the path has no placeholder.
inline constexpr const char* SeasonLeaderboard = "/api/v1/gameEventSeasons";
} // namespace GameEvents

namespace Inbox {
inline constexpr const char* Root = "/api/v1/mailbox";
// The name in braces must match the one given to `WithParam` exactly. With "id" and 42 this
// becomes "/api/v1/mailbox/42/read".
inline constexpr const char* Read = "/api/v1/mailbox/{id}/read";
inline constexpr const char* ClaimReward = "/api/v1/mailbox/{id}/claimReward";
namespace Admin {
// Filled by "key", not by "id" as the mail paths above are.
inline constexpr const char* UpdateLocalization = "/api/v1/mailbox/updateLocalization/{key}";
} // namespace Admin
} // namespace Inbox

namespace Guilds {
inline constexpr const char* PlayerProfile = "/api/v1/playerProfile";
inline constexpr const char* PlayerProfileApplyReward = "/api/v1/playerProfile/applyReward";
inline constexpr const char* CheckAvailability = "/api/v1/guilds/check";
inline constexpr const char* Root = "/api/v1/guilds";
inline constexpr const char* RandomList = "/api/v1/guilds/random";
inline constexpr const char* Search = "/api/v1/guilds/search";
inline constexpr const char* UpdateInfo = "/api/v1/guilds/updateInfo";
inline constexpr const char* ChangeRole = "/api/v1/guilds/changeRole";
// The guild is named in the path here, unlike in `UpdateInfo` and `ChangeRole`, which have no
// placeholder.
inline constexpr const char* Join = "/api/v1/guilds/{guildId}/join";
// Needs two replacements, one for each name. Guild 7 and member 42 give
// "/api/v1/guilds/7/remove/42"; a name left out would stay in the address as literal braces.
inline constexpr const char* RemoveMember = "/api/v1/guilds/{guildId}/remove/{memberId}";
inline constexpr const char* CreateRequest = "/api/v1/guilds/{guildId}/requests";
// Approving and rejecting take the same two names and differ only in the last segment.
inline constexpr const char* ApproveRequest =
    "/api/v1/guilds/{guildId}/requests/{requestId}/approve";
inline constexpr const char* RejectRequest = "/api/v1/guilds/{guildId}/requests/{requestId}/reject";
// The capitals in the last segment are part of the path, so keep them as they are.
inline constexpr const char* UpdateExp = "/api/v1/guilds/{guildId}/UpdateExp";
inline constexpr const char* DailyMissions = "/api/v1/guildMissions/daily";
inline constexpr const char* CompleteDailyMissions =
    "/api/v1/guildMissions/daily/complete/{missionId}";
inline constexpr const char* ClaimDailyMissions = "/api/v1/guildMissions/daily/claim/{missionId}";
// Claims without naming a mission, so it is used as it stands, whereas `ClaimDailyMissions` needs
// a "missionId".
inline constexpr const char* ClaimAllDailyMissions = "/api/v1/guildMissions/daily/claimAll";
inline constexpr const char* RerollDailyMissions = "/api/v1/guildMissions/daily/reroll";
inline constexpr const char* ShopStoreProducts = "/api/v1/guildsShop/purchases";
inline constexpr const char* Shop = "/api/v1/guildsShop";
// The placeholder is "itemId"; the two shop paths above have none.
inline constexpr const char* BuyGuildItem = "/api/v1/guildsShop/buy/{itemId}";
namespace Admin {
inline constexpr const char* UpdateLevels = "/api/v1/guilds/updateLevels";
// The admin paths lie under "guilds/missions" and "guilds/shop", not under the "guildMissions" and
// "guildsShop" that players' calls use.
inline constexpr const char* UpdateDailyMissionsEconomy =
    "/api/v1/guilds/missions/daily/updateEconomy";
inline constexpr const char* UpdateShopItems = "/api/v1/guilds/shop/updateItems";
inline constexpr const char* UpdateGuildPurchases = "/api/v1/guilds/shop/updatePurchases";
} // namespace Admin
} // namespace Guilds

} // namespace ApiClientSdk::Endpoints
