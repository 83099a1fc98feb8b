/*
 * Lists the back office records for the wire and answers a few questions about their content.
 * Plain records name their members through `WIRE_DESCRIBE`. Records that extend another one, or
 * that send computed values, have a written-out `Describe`, which visits the base's members first.
 * The small helpers at the top decide what counts as a filled text or condition, and both the
 * player view and the mail filter rely on them.
 */
#include "backend_client/records/back_office.h"

namespace Corvane::Domain {

namespace {

// An absent text and a blank one are treated alike, so callers need not test the optional first.
bool HasContent(const WireText& text) { return text && !IsBlank(*text); }

// A condition can be unset in two ways: the optional is empty, or it holds a value whose
// comparison is `NotSet`. Both give false.
bool IsSet(const std::optional<Master::Int32ConditionValue>& condition) {
    return condition && condition->ComparisonType != Master::ComparisonType::NotSet;
}

} // namespace

WIRE_DESCRIBE(Master::UserSearchEditModel, Query);
WIRE_DESCRIBE(Master::UserSummary, Id, ApplicationType, Coins);
WIRE_DESCRIBE(Master::UserEvent, Id, ApplicationType, EventName, StartTime, EndTime, Score);
WIRE_DESCRIBE(Master::UserSearchViewModel, Users, UserEvents);
WIRE_DESCRIBE(Master::LoginInfo, Login, RegisteredAt, LastLoginAt, LocalUserId, GoogleIosUserId,
              AppleUserId, FacebookUserId);

// Written out because two of its fields have no member behind them.
void Master::UserInfoViewModel::Describe(Fields& fields) {
    WIRE_MEMBERS(fields, Id, ApplicationType, Coins, GeneralStatistics, PlayerProgress,
                 HasGoogleIOSAccount, HasAppleSignInAccount, HasFacebookAccount, Logins,
                 RegistrationDay, HasNoAds, IapTransactions, IapRevenue, AdRevenue,
                 JsonGeneralStatistics, JsonPlayerProgress, OldJsonGeneralStatistics,
                 OldJsonPlayerProgress, IsCheater, IsTestUser)
    ReadOnly<bool> hasGeneralStatistics{HasGeneralStatistics()};
    // These locals live only for this call, so nothing written to them could reach the record. The
    // flags follow from the texts alone and cannot disagree with them.
    ReadOnly<bool> hasPlayerProgress{HasPlayerProgress()};
    fields("HasGeneralStatistics", hasGeneralStatistics);
    fields("HasPlayerProgress", hasPlayerProgress);
}

// A text of nothing but spaces counts as no statistics.
bool Master::UserInfoViewModel::HasGeneralStatistics() const {
    return HasContent(GeneralStatistics);
}

bool Master::UserInfoViewModel::HasPlayerProgress() const { return HasContent(PlayerProgress); }

WIRE_DESCRIBE(Master::UserProgressInfo, Id, UserId, CreatedAt, CreatedBy, HardCoins,
              OpenedLocations);
WIRE_DESCRIBE(Master::UserProgressBackupsViewModel, UserId, HardCoins, ProgressBackups);
WIRE_DESCRIBE(Master::UpdateProgressEditModel, GeneralStatistic, PlayerProgress);

WIRE_DESCRIBE(Master::CheaterViewModel, UserId, ApplicationType, Reason, CheatingEventsCount,
              HardCoins);
WIRE_DESCRIBE(Master::CheatEventViewModel, Id, CoinsEventType, CheatType, Amount, Payload,
              CreatedAt);

// The five fields of `CheaterViewModel` come first, then the events. Without the call to the base
// only the events would be listed.
void Master::CheaterDetailsViewModel::Describe(Fields& fields) {
    CheaterViewModel::Describe(fields);
    WIRE_MEMBERS(fields, CheatEvents)
}

WIRE_DESCRIBE(Master::CheatersViewModel, CheatersCount, PagesCount, CurrentPage, Pages, Cheaters);

WIRE_DESCRIBE(Master::MailContentEditModel, Subject, Body);
// The application is called `Application` here, not `ApplicationType` as in most other records.
WIRE_DESCRIBE(Master::UsersCountEditModel, Application, Login, Retention, HasNoAds, IapTransactions,
              DaysSinceLastLogin, DaysSinceLastTransaction, IapRevenue);

// Looks for one condition that narrows the selection. `Application` is not examined: a filter that
// names only an application is still empty. A `Retention` that is present but `NotSet` does not
// count either.
bool Master::UsersCountEditModel::IsEmpty() const {
    if (HasContent(Login)) return false;
    if (IsSet(Retention)) return false;
    // Tests whether the value is present, not whether it is true: asking for players with
    // `HasNoAds` false is a condition too.
    if (HasNoAds) return false;
    if (IsSet(IapTransactions) || IsSet(DaysSinceLastLogin) || IsSet(DaysSinceLastTransaction))
        return false;
    // `IapRevenue` has a different value type, which `IsSet` does not take, so the same test is
    // spelled out here in its negated form.
    return !IapRevenue || IapRevenue->ComparisonType == ComparisonType::NotSet;
}

// Eight filter fields, then the five of the mail itself. A condition added to the filter's list is
// thereby sent with mails as well; `IsEmpty` needs its own line for it.
void Master::SendMailsEditModel::Describe(Fields& fields) {
    UsersCountEditModel::Describe(fields);
    WIRE_MEMBERS(fields, TemplateId, MailType, Importance, SenderType, Reward)
}

WIRE_DESCRIBE(Master::GuildLevel, Level, RequiredExp, TeamCapacityBonus);
WIRE_DESCRIBE(Master::GuildLevelsEditModel, ApplicationType, GuildLevels);
WIRE_DESCRIBE(Master::GuildMission, Id, Type, Milestones);
WIRE_DESCRIBE(Master::UpdateGuildMissionsEconomyEditModel, ApplicationType, GeneralMissions,
              WeeklyMissions);
WIRE_DESCRIBE(Master::GuildPersonalDailyMission, ParsingMissionId, MissionType, BaseRequirement,
              AdditionalRequirement, RewardCoins, RewardExp, DifficultyMedium, DifficultyHard,
              IsEnabled);
WIRE_DESCRIBE(Master::GuildPersonalDailyMissionsEconomyEditModel, ApplicationType, Missions);
WIRE_DESCRIBE(Master::GuildShopItemViewModel, ItemId, Cost, Rarity);
WIRE_DESCRIBE(Master::GuildShopItemsViewModel, Items);

// `Items` is visited before `ApplicationType`, since the base goes first. The level and mission
// uploads, which have no base, start with the application.
void Master::GuildShopItemsEditModel::Describe(Fields& fields) {
    GuildShopItemsViewModel::Describe(fields);
    WIRE_MEMBERS(fields, ApplicationType)
}

WIRE_DESCRIBE(Master::GuildPurchaseViewModel, StoreId, MemberReward);
WIRE_DESCRIBE(Master::GuildPurchasesViewModel, Purchases);

// Built like the shop upload: the purchases first, then the application.
void Master::GuildPurchasesEditModel::Describe(Fields& fields) {
    GuildPurchasesViewModel::Describe(fields);
    WIRE_MEMBERS(fields, ApplicationType)
}

WIRE_DESCRIBE(Master::CreateTestUsersEditModel, Count, ApplicationType, Platform, CreatedAt,
              LastLogin, HasPrestige, HasNoAds, Retention, IapsCount, IapsRevenue, HasGoogleId,
              HasAppleSignInId, HasFacebookId, IsGuildOwner);

// The fourteen fields of the test users come first, followed by the event's two dates.
void Master::CreateTestGameEventEditModel::Describe(Fields& fields) {
    CreateTestUsersEditModel::Describe(fields);
    WIRE_MEMBERS(fields, StartDate, EndDate)
}

WIRE_DESCRIBE(Master::CreateTestDeviceEditModel, DeviceId, Name, Platform);
WIRE_DESCRIBE(Master::TestDeviceEditModel, Id, DeviceId, Name);
WIRE_DESCRIBE(Master::TestDeviceViewModel, Id, DeviceId, Name, Platform, Users);

WIRE_DESCRIBE(Master::BackOfficeUserViewModel, Id, Email, CreatedAt, CreatedBy, UserId, Login,
              Role);
WIRE_DESCRIBE(Master::CreateBackOfficeUserEditModel, Login, Password, Role);
WIRE_DESCRIBE(Master::CreateGoogleBackOfficeUserEditModel, Email, Role);
WIRE_DESCRIBE(Master::RequestStatsViewModel, Time, Host, RequestsCount);

} // namespace Corvane::Domain
