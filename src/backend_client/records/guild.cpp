/*
 * Lists, for each guild and profile record, the members that travel. The lists become the
 * `Describe` functions through which a record is both filled from JSON and turned into form
 * fields. A member added to a struct in the header but not to its list here is silently neither
 * read nor sent.
 */
#include "backend_client/records/guild.h"

namespace Corvane::Domain {

WIRE_DESCRIBE(Worker::PlayerProfileIcon, IconId, FrameId, UnlockedFrames, UnlockedIcons);
WIRE_DESCRIBE(Worker::PlayerProfileViewModel, Id, Name, Icon, Rating, LastActivity);
WIRE_DESCRIBE(Worker::PlayerProfileEditModel, Name, Icon);
WIRE_DESCRIBE(Worker::PlayerProfileRewardEditModel, IconRewards, FrameRewards);

WIRE_DESCRIBE(Worker::GuildIcon, IconId, FrameId, IconColor, BackgroundColor);
WIRE_DESCRIBE(Worker::GuildViewModel, Id, Name, Icon, Tags, InvitationType, RegionId, Level, Exp,
              MembersCount, MembersCapacity, ExpBoost, ExpBoostExpirationDate);
// `PlayerProfile` is a record of its own and is described by its own list above, so a change there
// also changes what a guild member carries.
WIRE_DESCRIBE(Worker::GuildMemberViewModel, Id, EncodedUserId, RecordType, PlayerProfile, Role,
              CreatedAt, IsSelf);
WIRE_DESCRIBE(Worker::GuildDetailsViewModel, Guild, Members);
WIRE_DESCRIBE(Worker::GuildEditModel, Name, Icon, Tags, InvitationType, RegionId);
WIRE_DESCRIBE(Worker::UpdateGuildInfoEditModel, GuildId, Icon, Tags, InvitationType, RegionId);
WIRE_DESCRIBE(Worker::ChangeGuildMemberRoleEditModel, GuildId, MemberId, Role);
// This record travels as a form, so its members must keep to types that `FormTypes` knows; an
// optional date, for example, would make the conversion throw.
WIRE_DESCRIBE(Worker::GuildSearchEditModel, SystemLanguage, TimeZoneOffset, SearchString);

WIRE_DESCRIBE(Master::GuildMissionRequirement, BaseRequirement, AdditionalRequirement);
WIRE_DESCRIBE(Master::GuildMissionMilestone, MilestoneLevel, Requirement, Reward);

// The two mission records name like things differently: `MissionParsingId` and `Type` here,
// `ParsingId` and `MissionType` below. Names are matched without regard to case but otherwise in
// full, so they cannot be swapped or unified on one side only.
WIRE_DESCRIBE(Worker::GuildMissionViewModel, MissionId, MissionParsingId, Type, Scores, Level,
              Milestones);
WIRE_DESCRIBE(Worker::GuildPersonalDailyMissionViewModel, MissionId, ParsingId, MissionType,
              Requirement, AdditionalRequirement, RewardCoins, RewardExp, Difficulty,
              DifficultyFactor, CurrentScores, IsCompleted, IsClaimed, Order);
WIRE_DESCRIBE(Worker::GuildPersonalDailyMissionCollectionViewModel, Date, IsAllMissionsClaimed,
              Missions);
WIRE_DESCRIBE(Worker::RequestGuildDailyMissionEditModel, Date, QuestIds);
WIRE_DESCRIBE(Worker::RerollGuildDailyMissionEditModel, MissionId, QuestIds);
WIRE_DESCRIBE(Worker::UpdateGuildMissionProgressEditModel, GuildId, MemberId, MissionType, Score);
WIRE_DESCRIBE(Worker::BuyGuildItemViewModel, ItemId, GuildCoinsLeft);

} // namespace Corvane::Domain
