// The fixed vocabulary that the game and the backend share: attribute names, mail and chat
// notification keys, popup tokens, the A/B group range, event ids, leaderboard defaults, profile
// defaults and the client's version. The texts travel on the wire or are compared with what the
// backend sends, so they stay exactly as they are.
#pragma once

#include "backend_client/records/global.h"
#include "backend_client/records/guild.h"
#include "backend_client/records/identity.h"

namespace ApiClientSdk::Constants {

namespace Versions {
inline constexpr const char* SdkVersion = "1.6.7";
} // namespace Versions

namespace ABTestGroups {
inline constexpr int MinValue = 1;
inline constexpr int MaxValue = 100;
} // namespace ABTestGroups

namespace Attributes::User {
inline constexpr const char* Cheater = "Cheater";
inline constexpr const char* UserProgressEncryptionKey = "UserProgressEncryptionKey";
inline constexpr const char* HealthCheckUser = "HealthCheckUser";
inline constexpr const char* RetentionDay = "RetentionDay";
inline constexpr const char* HasNoAds = "HasNoAds";
inline constexpr const char* PrestigeRank = "PrestigeRank";
inline constexpr const char* IapTransactions = "IapTransactions";
inline constexpr const char* StarsAmount = "StarsAmount";
inline constexpr const char* DaysSinceLastLogin = "DaysSinceLastLogin";
inline constexpr const char* DaysSinceLastTransaction = "DaysSinceLastTransaction";
inline constexpr const char* IapRevenue = "IapRevenue";
inline constexpr const char* TotalCompletedLocations = "TotalCompletedLocations";
inline constexpr const char* AdRevenue = "AdRevenue";
inline constexpr const char* TestUser = "TestUser";
inline constexpr const char* TestDeviceId = "TestDeviceId";
} // namespace Attributes::User

namespace ChatNotificationTokens {
inline constexpr const char* GuildMemberAdded = "GuildMemberAdded";
inline constexpr const char* GuildMemberRemoved = "GuildMemberRemoved";
inline constexpr const char* GuildMemberLeft = "GuildMemberLeft";
inline constexpr const char* GuildLeaderChanged = "GuildLeaderChanged";
inline constexpr const char* GuildLevelReached = "GuildLevelReached";
inline constexpr const char* PlayerPrestigeLevelReached = "PlayerPrestigeLevelReached";
} // namespace ChatNotificationTokens

namespace MailboxNotifications {
inline constexpr const char* CheaterDetected = "CheaterDetected";
namespace Guilds {
inline constexpr const char* MemberRemoved = "GuildMemberRemoved";
inline constexpr const char* GuildDeleted = "GuildDeleted";
inline constexpr const char* Reward = "GuildReward";
} // namespace Guilds
namespace PromoCodes {
inline constexpr const char* Reward = "PromoCodeReward";
} // namespace PromoCodes

// A new list on every call; the cheater notice is not among them.
List<std::string> GetAllMailboxNotificationKeys();
} // namespace MailboxNotifications

namespace PopupTokens {
inline constexpr const char* CheaterProgressDeleted = "CheaterProgressDeleted";
} // namespace PopupTokens

namespace GameEvents {
inline constexpr int DefaultBucketCapacity = 30;
inline constexpr double DefaultMaxOfflineDurationHours = 2.0;

// Each is made once and then shared.
namespace Quenmark {
const Corvane::Domain::Worker::GameEventId& FishingEventId();
const Corvane::Domain::Worker::GameEventId& WizardryEventId();
} // namespace Quenmark
namespace Mossburrow {
const Corvane::Domain::Worker::GameEventId& CatCafeEventId();
const Corvane::Domain::Worker::GameEventId& ValentinesDayEventId();
const Corvane::Domain::Worker::GameEventId& EasterEventId();
} // namespace Mossburrow
} // namespace GameEvents

namespace SocialSettings {
// The eight basic frames, in value order.
List<Corvane::Domain::Worker::PlayerProfileFrameId> DefaultPlayerFrames();
// No icon first, then the twelve basic icons in value order.
List<Corvane::Domain::Worker::PlayerProfileIconId> DefaultPlayerIcons();
} // namespace SocialSettings

} // namespace ApiClientSdk::Constants
