// The worker's guild feature: player profiles with icons and frames, guilds with their members and
// join requests, shared and personal daily missions, and the guild shop. The random-guild and
// search requests travel as form fields (form_fields.h).
#pragma once

#include "backend_client/records/global.h"
#include "quests/model/quest_data.h"

namespace Corvane::Domain {

namespace Worker {

// The numbers rise with rank, so roles can be ordered by value, and the steps of ten leave room
// between them. A record whose role was never filled holds `None`.
ENGINE_ENUM(GuildRole, None = 0, Member = 10, CoLeader = 20, Leader = 30);
// The numbers are what is frozen here; the marking does not cover the names.
DOMAIN_PROTECTED_ENUM(GuildRole, NumericValue);
// Zero is `Member`, so an entry that arrives without a record type counts as a member and not as a
// request.
ENGINE_ENUM(GuildMemberRecordType, Member = 0, Request = 1);
// Zero is `Open`: a record that never sets its invitation type describes an open guild.
ENGINE_ENUM(GuildInvitationType, Open = 0, Private = 1);
DOMAIN_PROTECTED_ENUM(GuildInvitationType, NumericValue);
ENGINE_ENUM(GuildJoinRequestStatus, Requested = 0, Approved = 1, Rejected = 2, Closed = 3,
            Failed = 4);
DOMAIN_PROTECTED_ENUM(GuildJoinRequestStatus, NumericValue);
// There is no value for an unknown region; an unset one is `Europe`.
ENGINE_ENUM(GuildRegionId, Europe = 0, Asia = 1, America = 2, Australia = 3, Africa = 4);
DOMAIN_PROTECTED_ENUM(GuildRegionId, RequiredMigration);
ENGINE_ENUM(GuildTag, Friendly = 0, Chat = 1, Help = 2, Casual = 3, Global = 4, Together = 5);
DOMAIN_PROTECTED_ENUM(GuildTag, NumericValue);
// There is no `None`, so an unset icon id is `BallOfThread`. Where the lack of an icon matters,
// the records wrap the whole `GuildIcon` in an optional.
ENGINE_ENUM(GuildIconId, BallOfThread = 0, Bell = 1, Bow = 2, Butterfly = 3, CatFace = 4, Crown = 5,
            Feather = 6, Fish = 7, Flower = 8, Heart = 9, Mouse = 10, Paw = 11);
DOMAIN_PROTECTED_ENUM(GuildIconId, RequiredMigration);
// The names count from one and the numbers from zero: `Frame8` is 7.
ENGINE_ENUM(LogoFrameId, Frame1 = 0, Frame2 = 1, Frame3 = 2, Frame4 = 3, Frame5 = 4, Frame6 = 5,
            Frame7 = 6, Frame8 = 7);
DOMAIN_PROTECTED_ENUM(LogoFrameId, RequiredMigration);
// Carries no protection marking, unlike most enumerations around it.
ENGINE_ENUM(GuildMissionInterval, Permanent = 0, Weekly = 1);
ENGINE_ENUM(GuildDailyMissionDifficulty, Easy = 0, Medium = 1, Hard = 2);
DOMAIN_PROTECTED_ENUM(GuildDailyMissionDifficulty, NumericValue);
// `None` is -1 while zero is `Man`, so value-initialising an id gives `Man`. Code that means "no
// icon" has to write `None` itself.
ENGINE_ENUM(PlayerProfileIconId, None = -1, Man = 0, Woman = 1, Ninja = 2, Cowboy = 3, King = 4,
            Redhat = 5, Casual = 6, Knight = 7, Brennock = 8, Officer = 9, Tech = 10, Unicorn = 11,
            Valentines1 = 12, Valentines2 = 13, Valentines3 = 14, Season1_CatNecklace = 15,
            Season1_TieAndShirt = 16, Season1_Bum = 17, Season1_FrenchCat = 18, Season1_Pink = 19,
            Season1_DaisyHeart = 20, Season1_FrenchMan = 21, Season1_Thug = 22,
            Season1_LadyNecklace = 23, Season1_LadyBrunette = 24, Easter_Egg = 25,
            Easter_Sunflower = 26, Easter_Bunny = 27);
DOMAIN_PROTECTED_ENUM(PlayerProfileIconId, RequiredMigration);
// Numbers 0 to 7 bear the same names as in `LogoFrameId`, but this enumeration goes on to 17 and
// has a `None` of -1, so the two are not interchangeable. Here too an unset value is a real frame,
// `Frame1`.
ENGINE_ENUM(PlayerProfileFrameId, None = -1, Frame1 = 0, Frame2 = 1, Frame3 = 2, Frame4 = 3,
            Frame5 = 4, Frame6 = 5, Frame7 = 6, Frame8 = 7, Valentines1 = 8, Valentines2 = 9,
            Valentines3 = 10, Season1_Metal = 11, Season1_Wood = 12, Season1_Flowers = 13,
            Season1_Strings = 14, Easter_Candy = 15, Easter_Sunny = 16, Easter_Flowers = 17);
DOMAIN_PROTECTED_ENUM(PlayerProfileFrameId, RequiredMigration);

// The task kinds of the daily-mission balance, of both games. The missions themselves carry the
// game's own quest task numbers (`Source::QuestTaskType`), which differ from 4 on.
ENGINE_ENUM(QuestTaskType, PurchaseBuilding = 1, PurchaseBuildingUpgrade = 2,
            PurchaseBuildingUpgradeMultiple = 3, CompleteAllSoftCurrencyUpgradesInBuilding = 4,
            UpgradePet = 5, UpgradeVolunteer = 6, SpendSoftCurrency = 7, SpendHardCurrency = 8,
            CollectVolunteerCurrency = 9, SaveCatFromDogs = 10, SaveCatFromStreet = 11,
            SaveCatFromWater = 12, AdoptPets = 13, OpenBoxes = 14, EarnCostumes = 15,
            MakeResearches = 16, ConstructRooms = 17, HartholdSpendXCoins = 101,
            HartholdOpenXBoxes = 102, HartholdPlayEventXTimes = 103, HartholdSpendXGems = 104,
            HartholdUpgradeItemsXTimes = 105, HartholdUpgradeItemsInEventXTimes = 106,
            HartholdPurchaseRoomsXTimes = 107, HartholdSpinLuckyWheelXTimes = 108,
            HartholdClaimAnAllHartholdPassReward = 109, HartholdGetXCards = 110,
            HartholdCompleteXQuests = 111, HartholdGetTipsFromTheTipChestXTimes = 112);
// No kind has the number zero, so a value-initialised `QuestTaskType` matches no name. The numbers
// also jump from 17 to 101, so they cannot serve as array indexes.
DOMAIN_PROTECTED_ENUM(QuestTaskType, RequiredMigration);

// The task kind of the game's quest system, as guild missions carry it.
using GameQuestTaskType = ::Source::QuestTaskType;

// Player profiles.
struct PlayerProfileIcon {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Without an id in the message this stays `Man`, and `FrameId` stays `Frame1`; neither falls
    // back to `None`.
    PlayerProfileIconId IconId{};
    PlayerProfileFrameId FrameId{};
    // A wire list can be absent as well as empty, so test it before walking it. The same holds for
    // the other `WireList` members below.
    WireList<PlayerProfileFrameId> UnlockedFrames;
    WireList<PlayerProfileIconId> UnlockedIcons;
};

struct PlayerProfileViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    // Unique among profiles.
    WireText Name;
    // Optional so that a profile without an icon differs from one whose icon is all zeros, which
    // would read as `Man` in `Frame1`.
    std::optional<PlayerProfileIcon> Icon;
    int Rating = 0;
    // Not optional: when the message leaves it out, the default date remains and nothing marks it
    // as missing.
    DateTime LastActivity;
};

// Holds just the two editable parts of a profile; the id, rating and last activity of
// `PlayerProfileViewModel` have no place in this request.
struct PlayerProfileEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Name;
    std::optional<PlayerProfileIcon> Icon;
};

struct PlayerProfileRewardEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // The element types are those of `UnlockedIcons` and `UnlockedFrames` in `PlayerProfileIcon`,
    // so ids can pass between them without a conversion.
    WireList<PlayerProfileIconId> IconRewards;
    WireList<PlayerProfileFrameId> FrameRewards;
};

// Guilds.
struct GuildIcon {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Both ids start at zero, so an icon built without setting them is a `BallOfThread` in
    // `Frame1`, a valid choice and not an empty one.
    GuildIconId IconId{};
    LogoFrameId FrameId{};
    int IconColor = 0;
    int BackgroundColor = 0;
};

struct GuildViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    WireText Name;
    std::optional<GuildIcon> Icon;
    WireList<GuildTag> Tags;
    GuildInvitationType InvitationType{};
    GuildRegionId RegionId{};
    int Level = 0;
    int Exp = 0;
    // A number of its own, not derived from a list: the member entries travel separately, in
    // `GuildDetailsViewModel`.
    int MembersCount = 0;
    int MembersCapacity = 0;
    double ExpBoost = 0;
    // Absent without a boost.
    std::optional<DateTime> ExpBoostExpirationDate;
};

// A member or a join request; `IsSelf` marks the caller's own entry.
struct GuildMemberViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // The id of this entry, the one that `ChangeGuildMemberRoleEditModel::MemberId` expects. It is
    // not the user's id, which is `EncodedUserId`.
    std::int64_t Id = 0;
    std::int64_t EncodedUserId = 0;
    // Look at this before counting or listing members, since join requests share the record and
    // may stand in the same list.
    GuildMemberRecordType RecordType{};
    std::optional<PlayerProfileViewModel> PlayerProfile;
    GuildRole Role{};
    DateTime CreatedAt;
    bool IsSelf = false;
};

struct GuildDetailsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Can be absent, so test it before reading the guild, whatever `Members` holds.
    std::optional<GuildViewModel> Guild;
    WireList<GuildMemberViewModel> Members;
};

// Carries a name but no guild id; changes to an existing guild go through
// `UpdateGuildInfoEditModel`.
struct GuildEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Name;
    std::optional<GuildIcon> Icon;
    WireList<GuildTag> Tags;
    GuildInvitationType InvitationType{};
    GuildRegionId RegionId{};
};

// A guild's name cannot change, so there is no name here.
struct UpdateGuildInfoEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GuildId = 0;
    std::optional<GuildIcon> Icon;
    WireList<GuildTag> Tags;
    // This and `RegionId` have no absent state. An update that means to change only the tags must
    // still copy in the guild's present values, or it says `Open` and `Europe`.
    GuildInvitationType InvitationType{};
    GuildRegionId RegionId{};
};

struct ChangeGuildMemberRoleEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GuildId = 0;
    // The member's entry id.
    std::int64_t MemberId = 0;
    // Starts as `None`, so the caller has to set it for the request to name a real role.
    GuildRole Role{};
};

// Without a search text, the random list.
struct GuildSearchEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText SystemLanguage;
    // A whole number always gives a form field, so an offset of 0 is sent as "0", while an absent
    // `SystemLanguage` or `SearchString` gives no field at all.
    int TimeZoneOffset = 0;
    WireText SearchString;
};

} // namespace Worker

namespace Master {

struct GuildMissionRequirement {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int BaseRequirement = 0;
    int AdditionalRequirement = 0;
};

struct GuildMissionMilestone {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int MilestoneLevel = 0;
    // Optional, so a milestone without a requirement differs from one whose two numbers are zero.
    std::optional<GuildMissionRequirement> Requirement;
    // In the backend's text form.
    WireText Reward;
};

} // namespace Master

namespace Worker {

// Guild missions.
struct GuildMissionViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // The numeric id and the text `MissionParsingId` are separate identifiers, and neither is
    // derived from the other here.
    std::int64_t MissionId = 0;
    WireText MissionParsingId;
    // Of the game's enumeration, not of `Worker::QuestTaskType`. A cast between the two compiles
    // but gives another task kind from 4 on.
    GameQuestTaskType Type{};
    int Scores = 0;
    int Level = 0;
    WireList<Master::GuildMissionMilestone> Milestones;
};

struct GuildPersonalDailyMissionViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t MissionId = 0;
    WireText ParsingId;
    GameQuestTaskType MissionType{};
    // The two requirement numbers lie flat in this record, whereas a shared mission keeps them in
    // a `GuildMissionRequirement` for each milestone.
    int Requirement = 0;
    int AdditionalRequirement = 0;
    int RewardCoins = 0;
    int RewardExp = 0;
    GuildDailyMissionDifficulty Difficulty{};
    float DifficultyFactor = 0;
    int CurrentScores = 0;
    // Carried as sent and not computed from `CurrentScores` and `Requirement`, so changing the
    // scores locally leaves this flag as it was.
    bool IsCompleted = false;
    bool IsClaimed = false;
    int Order = 0;
};

struct GuildPersonalDailyMissionCollectionViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    DateTime Date;
    // Also a stored flag: it does not follow changes to `IsClaimed` in `Missions`, unlike
    // `ValidationResult::Succeeded`, which is computed on each call.
    bool IsAllMissionsClaimed = false;
    WireList<GuildPersonalDailyMissionViewModel> Missions;
};

struct RequestGuildDailyMissionEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // The client sends the device's current UTC time.
    std::optional<DateTime> Date;
    // The list may be absent, but its elements are plain strings and so cannot be.
    WireList<std::string> QuestIds;
};

struct RerollGuildDailyMissionEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Names the one mission to reroll by its numeric id, not by its `ParsingId`.
    std::int64_t MissionId = 0;
    WireList<std::string> QuestIds;
};

struct UpdateGuildMissionProgressEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Both ids start at zero and have no absent state, so the caller must fill them.
    std::int64_t GuildId = 0;
    std::int64_t MemberId = 0;
    GameQuestTaskType MissionType{};
    int Score = 0;
};

// Guild shop.
struct BuyGuildItemViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText ItemId;
    // Stays 0 when the answer leaves it out, which looks the same as having spent the last coin.
    int GuildCoinsLeft = 0;
};

} // namespace Worker

} // namespace Corvane::Domain
