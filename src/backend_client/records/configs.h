// The back office's remote game configuration with its history and versions, its stored
// configuration documents, the game events with their calendars, player buckets and rating
// rewards, and promo codes. Of these only `GameConfigViewModel` reaches the game, as the answer of
// the worker's configuration lists.
#pragma once

#include "backend_client/records/global.h"

namespace Corvane::Domain::Master {

// Game configuration.
ENGINE_ENUM(GameConfigValueType, Text = 0, Int = 1, Float = 2, Boolean = 3);
DOMAIN_PROTECTED_ENUM(GameConfigValueType, NamedValue);
ENGINE_ENUM(GameConfigEventType, Created = 0, Updated = 1, Deleted = 2);
DOMAIN_PROTECTED_ENUM(GameConfigEventType, NamedValue);
// A set of flags.
ENGINE_ENUM(GameConfigVersionDistributionStrategy, None = 0, NewUsers = 1, OldUsers = 2, All = 3);
DOMAIN_PROTECTED_ENUM(GameConfigVersionDistributionStrategy, NumericValue);

struct GameConfigViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t ConfigId = 0;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
    WireText Key;
    // How `Value` is to be read.
    GameConfigValueType ValueType{};
    std::int64_t ValueId = 0;
    WireText Value;
    // The application version the value belongs to.
    WireText Version;
    WireText Comment;
};

struct GameConfigCreateModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
    WireText Key;
    GameConfigValueType ValueType{};
    WireText Value;
    WireText Comment;
    WireText Version;
    WireList<std::string> CopyToIosVersions;
    WireList<std::string> CopyToAndroidVersions;
};

struct GameConfigEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // 32 bits here, 64 in `GameConfigViewModel`.
    int ValueId = 0;
    WireText NewValue;
    WireText NewComment;
    WireList<std::string> CopyChangesToIos;
    WireList<std::string> CopyChangesToAndroid;
};

struct GameConfigEventViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText OldValue;
    WireText NewValue;
    DateTime CreatedAt;
    WireText CreatedBy;
};

struct GetConfigEventsEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t ConfigId = 0;
    WireText Version;
    Identity::Platform Platform{};
    Identity::ApplicationType ApplicationType{};
};

struct GameConfigVersionViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int Id = 0;
    WireText Version;
    bool IsEnabled = false;
    bool IsVirtual = false;
    int Weight = 0;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
};

struct CreateGameConfigVersionEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Version;
    Identity::Platform Platform{};
    Identity::ApplicationType ApplicationType{};
    WireText Comment;
};

struct CopyConfigsVersionEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText CopyFromVersion;
    WireText CopyToVersion;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
    WireText Comment;
};

// Stored configuration documents.
ENGINE_ENUM(ConfigType, Versions = 0, LocationEconomy = 1);
DOMAIN_PROTECTED_ENUM(ConfigType, NamedValue);

// Marks a document class with its type, as its `Attribute`.
class ConfigTypeAttribute {
public:
    constexpr explicit ConfigTypeAttribute(Master::ConfigType type) : _type(type) {}
    constexpr Master::ConfigType ConfigType() const { return _type; }

private:
    Master::ConfigType _type;
};

struct CreateConfigEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Master::ConfigType ConfigType{};
    // The document as JSON text.
    WireText Content;
    WireText UserName;
};

struct RequestConfigModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Master::ConfigType ConfigType{};
    // The stamp of the copy that the caller holds.
    std::int64_t Timestamp = 0;
};

struct ConfigViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Whatever JSON the backend holds, kept as it came.
    Json Value;
    std::int64_t Timestamp = 0;
};

struct VersionsEntry {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType Application{};
    Identity::Platform Platform{};
    std::optional<Version> RequiredVersion;
    std::optional<Version> DesiredVersion;
    std::optional<Version> CurrentVersion;
};

struct VersionsConfig {
    static constexpr bool IsWireRecord = true;
    static constexpr ConfigTypeAttribute Attribute{ConfigType::Versions};
    void Describe(Fields& fields);

    WireList<VersionsEntry> Versions;
};

struct LocationEconomyVariant {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // The location.
    WireText Name;
    WireText Variant;
    bool IsDefault = false;
};

struct LocationEconomyConfig {
    static constexpr bool IsWireRecord = true;
    static constexpr ConfigTypeAttribute Attribute{ConfigType::LocationEconomy};
    void Describe(Fields& fields);

    WireList<LocationEconomyVariant> Locations;
    WireText BaseEndpoint;
};

// Game events.
ENGINE_ENUM(GameEventBucketRuleType, HasNoAds = 0, Retention = 1, NoIaps = 2, IapCount = 3,
            IapRevenue = 4, NewUser = 5, EventScores = 6);
// A set of flags.
ENGINE_ENUM(BucketMergeStrategyType, None = 0, SameConfigType = 1, ClosestRating = 2, All = 3);

// A kind of game event as the back office stores it.
struct GameEventViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    Identity::ApplicationType ApplicationType{};
    WireText EventTypeId;
};

// The repeating schedule of one event kind.
struct GameEventCalendarEconomy {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText EventId;
    DateTime GlobalStartDate;
    int IntervalDays = 0;
    TimeSpan StartOffset;
    TimeSpan Duration;
};

struct UpdateGameEventCalendarEconomyEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
    WireList<GameEventCalendarEconomy> Calendars;
};

// One run of an event.
struct GameEventCalendarViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    DateTime StartDate;
    DateTime EndDate;
};

struct GameEventCalendarConfigViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    std::int64_t GameEventId = 0;
    Identity::ApplicationType ApplicationType{};
    WireText EventId;
    DateTime GlobalStartDate;
    int IntervalDays = 0;
    TimeSpan StartOffset;
    TimeSpan EventDuration;
    bool IsActive = false;
    WireList<GameEventCalendarViewModel> UpcomingEvents;
};

struct GameEventCalendarConfigsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<GameEventCalendarConfigViewModel> CalendarConfigs;
};

struct GameEventCalendarConfigsEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GameEventId = 0;
    DateTime GlobalStartDate;
    int IntervalDays = 0;
    TimeSpan StartOffset;
    TimeSpan EventDuration;
    bool IsActive = false;
};

// Names the rule types that use a member of `GameEventBucketRule`.
class GameEventBucketRuleUsageAttribute {
public:
    explicit GameEventBucketRuleUsageAttribute(List<GameEventBucketRuleType> rules)
        : _rules(std::move(rules)) {}
    const List<GameEventBucketRuleType>& SupportedRules() const { return _rules; }

private:
    List<GameEventBucketRuleType> _rules;
};

struct GameEventBucketRule {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);
    // The marking of a member, by its name; empty for a name that is no member.
    static std::optional<GameEventBucketRuleUsageAttribute> UsageOf(std::string_view member);

    GameEventBucketRuleType Type{};
    bool IsActive = false;
    double PercentMin = 0;
    double PercentMax = 0;
    std::optional<int> RetentionMin;
    std::optional<int> RetentionMax;
    std::optional<int> IapCountMin;
    std::optional<int> IapCountMax;
    std::optional<double> IapRevenueMin;
    std::optional<double> IapRevenueMax;
    std::optional<int> RatingMin;
    std::optional<int> RatingMax;
};

struct GameEventBucketConfigViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t ConfigId = 0;
    // Players per bucket.
    int Capacity = 0;
    TimeSpan ForceDisableRulesDuration;
    // An empty filter names no event kind; an absent one is no filter.
    WireList<Worker::GameEventId> EventsFilter;
    WireList<GameEventBucketRule> Rules;
};

struct GameEventBucketConfigsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GameEventId = 0;
    Identity::ApplicationType ApplicationType{};
    WireText EventId;
    WireList<GameEventBucketConfigViewModel> BucketConfigs;
};

struct GameEventBucketConfigEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t ConfigId = 0;
    int Capacity = 0;
    TimeSpan ForceDisableRulesDuration;
    BucketMergeStrategyType MergeStrategyType{};
    WireList<Worker::GameEventId> EventsFilter;
    WireList<GameEventBucketRule> Rules;
    bool IsActive = false;
};

// One reward step of an event's rating.
struct GameEventRatingReward {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int RequiredPosition = 0;
    int RequiredScores = 0;
    int Reward = 0;
};

struct GameEventRatingConfigsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GameEventId = 0;
    WireList<GameEventRatingReward> Rewards;
    int SkipEventFine = 0;
};

struct GameEventRatingConfigEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GameEventId = 0;
    WireList<GameEventRatingReward> Rewards;
    int SkipEventFine = 0;
};

// Promo codes.
ENGINE_ENUM(PromoCodeStatus, Created = 0, Used = 1, Completed = 2, Revoked = 3);
DOMAIN_PROTECTED_ENUM(PromoCodeStatus, NumericValue);
ENGINE_ENUM(PromoCodeType, Regular = 0, Universal = 1, Permanent = 2);
DOMAIN_PROTECTED_ENUM(PromoCodeType, NumericValue);

struct PromoCodeViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    WireText Code;
    PromoCodeStatus Status{};
    // Absent until the code is used.
    std::optional<std::int64_t> UsedByUserId;
};

struct PromoCodeRewardViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    Identity::ApplicationType ApplicationType{};
    WireText Reward;
    PromoCodeType Type{};
    WireText TypeDescription;
    WireText UniversalCode;
    int Count = 0;
    int UsedCount = 0;
    bool IsActive = false;
};

// Unlike `PromoCodeRewardViewModel`, the kind is named `PromoCodeType` and comes third.
struct PromoCodeRewardDetailsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    Identity::ApplicationType ApplicationType{};
    Master::PromoCodeType PromoCodeType{};
    WireText TypeDescription;
    WireText UniversalCode;
    WireText Reward;
    int Count = 0;
    int UsedCount = 0;
    bool IsActive = false;
    WireList<PromoCodeViewModel> Codes;
};

struct CreatePromoCodesEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Identity::ApplicationType ApplicationType{};
    Master::PromoCodeType PromoCodeType{};
    WireText UniversalCode;
    WireText Reward;
    int Count = 0;
};

} // namespace Corvane::Domain::Master
