// The back office's records of players and their saves, moderation, mails to groups of players,
// guild balance data, test accounts and devices, its own users and request statistics. The client
// sends only the mail text and the guild balance uploads, and reads the guild shop's lists.
#pragma once

#include "backend_client/records/guild.h"
#include "backend_client/records/worker.h"

namespace Corvane::Domain::Master {

// Players.
struct UserSearchEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Query;
};

// The short form of an account, as the search answer lists it; `UserInfoViewModel` is the full
// one.
struct UserSummary {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    // The braces set it to zero, which is `None`. Without them the member would start with an
    // indeterminate value.
    Identity::ApplicationType ApplicationType{};
    // The hard-currency balance.
    int Coins = 0;
};

// One event participation.
struct UserEvent {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    Identity::ApplicationType ApplicationType{};
    WireText EventName;
    DateTime StartTime;
    DateTime EndTime;
    int Score = 0;
};

// Two separate lists: nothing here ties an entry of `UserEvents` to one of `Users`.
struct UserSearchViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<UserSummary> Users;
    WireList<UserEvent> UserEvents;
};

struct LoginInfo {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Login;
    DateTime RegisteredAt;
    DateTime LastLoginAt;
    // The four ids are plain numbers, so an id that was not given stays 0 and cannot be told from
    // a real zero.
    std::int64_t LocalUserId = 0;
    std::int64_t GoogleIosUserId = 0;
    std::int64_t AppleUserId = 0;
    std::int64_t FacebookUserId = 0;
};

// An account's full view.
struct UserInfoViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);
    // Each looks only at its own text, not at the `Json...` members.
    bool HasGeneralStatistics() const;
    // Absent or blank text gives false. The result is computed anew at each call and also goes out
    // as a field of its own.
    bool HasPlayerProgress() const;

    std::int64_t Id = 0;
    Identity::ApplicationType ApplicationType{};
    int Coins = 0;
    WireText GeneralStatistics;
    WireText PlayerProgress;
    bool HasGoogleIOSAccount = false;
    bool HasAppleSignInAccount = false;
    bool HasFacebookAccount = false;
    WireList<LoginInfo> Logins;
    DateTime RegistrationDay;
    bool HasNoAds = false;
    int IapTransactions = 0;
    // Single precision, unlike `AdRevenue`: above 16777216 a float no longer holds every whole
    // number, so sum revenues in a double.
    float IapRevenue = 0;
    double AdRevenue = 0;
    WireText JsonGeneralStatistics;
    WireText JsonPlayerProgress;
    WireText OldJsonGeneralStatistics;
    WireText OldJsonPlayerProgress;
    bool IsCheater = false;
    bool IsTestUser = false;
};

// One backup of an account's save.
struct UserProgressInfo {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    std::int64_t UserId = 0;
    DateTime CreatedAt;
    WireText CreatedBy;
    int HardCoins = 0;
    WireText OpenedLocations;
};

// The balance here and the one in each backup are separate values, and nothing in the record keeps
// them equal.
struct UserProgressBackupsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t UserId = 0;
    int HardCoins = 0;
    WireList<UserProgressInfo> ProgressBackups;
};

struct UpdateProgressEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Singular here, but `GeneralStatistics` in `UserInfoViewModel`. The member's name is what
    // `Describe` lists, so the two spellings are not interchangeable.
    WireText GeneralStatistic;
    WireText PlayerProgress;
};

// Moderation.
ENGINE_ENUM(CheatType, Undefined = 0, CoinsWrongOperationType = 1, CoinsNotEnoughCoins = 2);
// Marked `NumericValue`, whereas `Role` and `Resource` below are marked `NamedValue`; here the
// numbers written out above are what has to stay stable.
DOMAIN_PROTECTED_ENUM(CheatType, NumericValue);

// Used both as an entry in the page of flagged accounts and as the base of the detailed view.
struct CheaterViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t UserId = 0;
    Identity::ApplicationType ApplicationType{};
    WireText Reason;
    // A stored number. The detailed view does not derive it from the length of `CheatEvents`.
    int CheatingEventsCount = 0;
    int HardCoins = 0;
};

struct CheatEventViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    Worker::CoinsEventType CoinsEventType{};
    // Qualified although the enumeration is in this namespace: the member takes over the name
    // inside the struct, so the bare name could not stand for the type.
    Master::CheatType CheatType{};
    int Amount = 0;
    WireText Payload;
    DateTime CreatedAt;
};

// Inherits `IsWireRecord` from its base but needs its own `Describe`. Since that is not virtual, a
// details record handled as a `CheaterViewModel`, for example in the `Cheaters` list, loses its
// events.
struct CheaterDetailsViewModel : CheaterViewModel {
    void Describe(Fields& fields);

    WireList<CheatEventViewModel> CheatEvents;
};

// One page of flagged accounts.
struct CheatersViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int CheatersCount = 0;
    int PagesCount = 0;
    int CurrentPage = 0;
    // Separate from `PagesCount`; nothing here makes the list's length agree with that number.
    WireList<int> Pages;
    WireList<CheaterViewModel> Cheaters;
};

// Mails.
struct MailContentEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Subject and body are two independent lists, and the record does not check that their entries
    // match up.
    WireList<Worker::LocalizedEntry> Subject;
    WireList<Worker::LocalizedEntry> Body;
};

// A filter over players. An absent condition counts as `NotSet`.
struct UsersCountEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);
    // True when the filter selects nobody in particular.
    bool IsEmpty() const;

    // Not a condition for `IsEmpty`: setting it alone leaves the filter empty.
    Identity::ApplicationType Application{};
    WireText Login;
    // Holding a value is not enough to make it a condition; its comparison must also differ from
    // `NotSet`.
    std::optional<Int32ConditionValue> Retention;
    // Three states: absent sets no condition, while true and false each select a group. A plain
    // bool could not express the first.
    std::optional<bool> HasNoAds;
    std::optional<Int32ConditionValue> IapTransactions;
    std::optional<Int32ConditionValue> DaysSinceLastLogin;
    std::optional<Int32ConditionValue> DaysSinceLastTransaction;
    // Compares a fractional amount, hence the other value type and the separate test in `IsEmpty`.
    std::optional<SingleConditionValue> IapRevenue;
};

// A mail together with the filter that picks its receivers. The inherited `IsEmpty` judges the
// filter alone: with a template and a reward but no condition it still returns true.
struct SendMailsEditModel : UsersCountEditModel {
    void Describe(Fields& fields);

    std::int64_t TemplateId = 0;
    Worker::MailType MailType{};
    Worker::MailImportance Importance{};
    Worker::MailSenderType SenderType{};
    WireText Reward;
};

// Guild balance. `GuildMission` and its milestones are with the guild records.
ENGINE_ENUM(GuildShopItemRarity, Common = 0, Rare = 1, Epic = 2, Legendary = 3);
DOMAIN_PROTECTED_ENUM(GuildShopItemRarity, NumericValue);

// One row of the table that `GuildLevelsEditModel` uploads for an application.
struct GuildLevel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int Level = 0;
    int RequiredExp = 0;
    int TeamCapacityBonus = 0;
};

struct GuildLevelsEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
    WireList<Master::GuildLevel> GuildLevels;
};

// The general and the weekly missions share this type. Nothing in the mission says which kind it
// is; only the list that holds it does.
struct GuildMission {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Id;
    // The game's quest task numbers.
    Worker::GameQuestTaskType Type{};
    // The goals are in the milestones, whereas a personal daily mission keeps its requirements and
    // rewards in its own members.
    WireList<GuildMissionMilestone> Milestones;
};

// Putting a mission in the wrong list changes its kind without an error, as both lists have the
// same entry type.
struct UpdateGuildMissionsEconomyEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
    WireList<GuildMission> GeneralMissions;
    WireList<GuildMission> WeeklyMissions;
};

// Unrelated to `GuildMission` in spite of the similar names. Its `MissionType` comes from another
// enumeration than `GuildMission::Type`, so a number must not be copied from one to the other.
struct GuildPersonalDailyMission {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText ParsingMissionId;
    // The backend's task numbers, unlike every other mission.
    Worker::QuestTaskType MissionType{};
    int BaseRequirement = 0;
    int AdditionalRequirement = 0;
    int RewardCoins = 0;
    int RewardExp = 0;
    float DifficultyMedium = 0;
    float DifficultyHard = 0;
    // Starts as false, so a mission has to be switched on explicitly before it is uploaded.
    bool IsEnabled = false;
};

struct GuildPersonalDailyMissionsEconomyEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
    WireList<GuildPersonalDailyMission> Missions;
};

struct GuildShopItemViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText ItemId;
    // In guild coins.
    int Cost = 0;
    // Zero is `Common`, so a rarity that was not given looks like a common item; there is no entry
    // for "unknown".
    GuildShopItemRarity Rarity{};
};

// The list as it is read, and the base of the upload below.
struct GuildShopItemsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<GuildShopItemViewModel> Items;
};

// Adds the application to the list. The mark `IsWireRecord` comes from the base, but `Describe`
// has to be its own, or `ApplicationType` would not be listed.
struct GuildShopItemsEditModel : GuildShopItemsViewModel {
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
};

struct GuildPurchaseViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText StoreId;
    // Kept as plain text; this record does not check its form.
    WireText MemberReward;
};

struct GuildPurchasesViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<GuildPurchaseViewModel> Purchases;
};

// Follows the same pattern as `GuildShopItemsEditModel`.
struct GuildPurchasesEditModel : GuildPurchasesViewModel {
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
};

// Test accounts and devices.
struct CreateTestUsersEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int Count = 0;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
    // Set independently of `Retention`, which also speaks of the account's age. Nothing here
    // derives one from the other, so fill in both consistently.
    DateTime CreatedAt;
    DateTime LastLogin;
    bool HasPrestige = false;
    // A plain bool, unlike the one in `UsersCountEditModel`: false is a definite property of the
    // new account, not a missing condition.
    bool HasNoAds = false;
    // Days since registration.
    int Retention = 0;
    int IapsCount = 0;
    float IapsRevenue = 0;
    bool HasGoogleId = false;
    bool HasAppleSignInId = false;
    bool HasFacebookId = false;
    bool IsGuildOwner = false;
};

// Describes test users plus the period of an event. Members added to the base's `Describe` are
// sent with this request too.
struct CreateTestGameEventEditModel : CreateTestUsersEditModel {
    void Describe(Fields& fields);

    DateTime StartDate;
    DateTime EndDate;
};

// Has no id, unlike the edit and view forms below.
struct CreateTestDeviceEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText DeviceId;
    WireText Name;
    Identity::Platform Platform{};
};

// Has an id but no platform, so this message cannot change a device's platform.
struct TestDeviceEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int Id = 0;
    WireText DeviceId;
    WireText Name;
};

// The only one of the three device records that lists the users.
struct TestDeviceViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    WireText DeviceId;
    WireText Name;
    Identity::Platform Platform{};
    WireList<std::int64_t> Users;
};

// Back-office users and access.
ENGINE_ENUM(Role, User = 0, Administrator = 1, Moderator = 2, Viewer = 3);
// Marked `NamedValue`, so treat the entry names as fixed, not just the numbers.
DOMAIN_PROTECTED_ENUM(Role, NamedValue);
ENGINE_ENUM(Resource, Configs = 0, ConfigVersions = 1, PromoCodes = 2, Users = 3, Mail = 4,
            Cheaters = 5, Online = 6, TestUsers = 7, BackofficeUsers = 8);
DOMAIN_PROTECTED_ENUM(Resource, NamedValue);
// A set of flags.
ENGINE_ENUM(ResourceAccess, None = 0, View = 1, Create = 2, Edit = 4, Delete = 8, All = 15);
// Flags are combined by adding: `View` with `Edit` is 1 + 4 = 5, a sum that has no entry name.
// `All` is 1 + 2 + 4 + 8 = 15, so a further flag would take 16 and `All` would have to become 31.
DOMAIN_PROTECTED_ENUM(ResourceAccess, NumericValue);

struct BackOfficeUserViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    WireText Email;
    DateTime CreatedAt;
    WireText CreatedBy;
    std::int64_t UserId = 0;
    WireText Login;
    // A text, not the enumeration `Role`; inside the struct the member hides that type's name.
    // Nothing here checks that the text is one of the enumeration's names.
    WireText Role;
};

// The password is a secret: it goes into no log.
struct CreateBackOfficeUserEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Login;
    WireText Password;
    // Also free text, as in the view above.
    WireText Role;
};

// Carries an email in place of the login and password of `CreateBackOfficeUserEditModel`, so it
// holds no password.
struct CreateGoogleBackOfficeUserEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Email;
    WireText Role;
};

// Request statistics.
struct RequestStatsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    DateTime Time;
    WireText Host;
    int RequestsCount = 0;
};

} // namespace Corvane::Domain::Master
