#include "backend_client/records/configs.h"

namespace Corvane::Domain {

WIRE_DESCRIBE(Master::GameConfigViewModel, ConfigId, ApplicationType, Platform, Key, ValueType,
              ValueId, Value, Version, Comment);
WIRE_DESCRIBE(Master::GameConfigCreateModel, ApplicationType, Platform, Key, ValueType, Value,
              Comment, Version, CopyToIosVersions, CopyToAndroidVersions);
WIRE_DESCRIBE(Master::GameConfigEditModel, ValueId, NewValue, NewComment, CopyChangesToIos,
              CopyChangesToAndroid);
WIRE_DESCRIBE(Master::GameConfigEventViewModel, OldValue, NewValue, CreatedAt, CreatedBy);
WIRE_DESCRIBE(Master::GetConfigEventsEditModel, ConfigId, Version, Platform, ApplicationType);
WIRE_DESCRIBE(Master::GameConfigVersionViewModel, Id, Version, IsEnabled, IsVirtual, Weight,
              ApplicationType, Platform);
WIRE_DESCRIBE(Master::CreateGameConfigVersionEditModel, Version, Platform, ApplicationType,
              Comment);
WIRE_DESCRIBE(Master::CopyConfigsVersionEditModel, CopyFromVersion, CopyToVersion, ApplicationType,
              Platform, Comment);

WIRE_DESCRIBE(Master::CreateConfigEditModel, ConfigType, Content, UserName);
WIRE_DESCRIBE(Master::RequestConfigModel, ConfigType, Timestamp);
WIRE_DESCRIBE(Master::ConfigViewModel, Value, Timestamp);
WIRE_DESCRIBE(Master::VersionsEntry, Application, Platform, RequiredVersion, DesiredVersion,
              CurrentVersion);
WIRE_DESCRIBE(Master::VersionsConfig, Versions);
WIRE_DESCRIBE(Master::LocationEconomyVariant, Name, Variant, IsDefault);
WIRE_DESCRIBE(Master::LocationEconomyConfig, Locations, BaseEndpoint);

WIRE_DESCRIBE(Master::GameEventViewModel, Id, ApplicationType, EventTypeId);
WIRE_DESCRIBE(Master::GameEventCalendarEconomy, EventId, GlobalStartDate, IntervalDays, StartOffset,
              Duration);
WIRE_DESCRIBE(Master::UpdateGameEventCalendarEconomyEditModel, ApplicationType, Calendars);
WIRE_DESCRIBE(Master::GameEventCalendarViewModel, StartDate, EndDate);
WIRE_DESCRIBE(Master::GameEventCalendarConfigViewModel, Id, GameEventId, ApplicationType, EventId,
              GlobalStartDate, IntervalDays, StartOffset, EventDuration, IsActive, UpcomingEvents);
WIRE_DESCRIBE(Master::GameEventCalendarConfigsViewModel, CalendarConfigs);
WIRE_DESCRIBE(Master::GameEventCalendarConfigsEditModel, GameEventId, GlobalStartDate, IntervalDays,
              StartOffset, EventDuration, IsActive);
WIRE_DESCRIBE(Master::GameEventBucketRule, Type, IsActive, PercentMin, PercentMax, RetentionMin,
              RetentionMax, IapCountMin, IapCountMax, IapRevenueMin, IapRevenueMax, RatingMin,
              RatingMax);

std::optional<Master::GameEventBucketRuleUsageAttribute>
Master::GameEventBucketRule::UsageOf(std::string_view member) {
    using Type = GameEventBucketRuleType;
    const auto only = [](Type type) { return GameEventBucketRuleUsageAttribute({type}); };
    if (member == "Type" || member == "IsActive" || member == "PercentMin" ||
        member == "PercentMax") {
        return GameEventBucketRuleUsageAttribute(ValuesOf<Type>());
    }
    if (member == "RetentionMin" || member == "RetentionMax") return only(Type::Retention);
    if (member == "IapCountMin" || member == "IapCountMax") return only(Type::IapCount);
    if (member == "IapRevenueMin" || member == "IapRevenueMax") return only(Type::IapRevenue);
    if (member == "RatingMin" || member == "RatingMax") return only(Type::EventScores);
    return std::nullopt;
}

WIRE_DESCRIBE(Master::GameEventBucketConfigViewModel, ConfigId, Capacity, ForceDisableRulesDuration,
              EventsFilter, Rules);
WIRE_DESCRIBE(Master::GameEventBucketConfigsViewModel, GameEventId, ApplicationType, EventId,
              BucketConfigs);
WIRE_DESCRIBE(Master::GameEventBucketConfigEditModel, ConfigId, Capacity, ForceDisableRulesDuration,
              MergeStrategyType, EventsFilter, Rules, IsActive);
WIRE_DESCRIBE(Master::GameEventRatingReward, RequiredPosition, RequiredScores, Reward);
WIRE_DESCRIBE(Master::GameEventRatingConfigsViewModel, GameEventId, Rewards, SkipEventFine);
WIRE_DESCRIBE(Master::GameEventRatingConfigEditModel, GameEventId, Rewards, SkipEventFine);

WIRE_DESCRIBE(Master::PromoCodeViewModel, Id, Code, Status, UsedByUserId);
WIRE_DESCRIBE(Master::PromoCodeRewardViewModel, Id, ApplicationType, Reward, Type, TypeDescription,
              UniversalCode, Count, UsedCount, IsActive);
WIRE_DESCRIBE(Master::PromoCodeRewardDetailsViewModel, Id, ApplicationType, PromoCodeType,
              TypeDescription, UniversalCode, Reward, Count, UsedCount, IsActive, Codes);
WIRE_DESCRIBE(Master::CreatePromoCodesEditModel, ApplicationType, PromoCodeType, UniversalCode,
              Reward, Count);

} // namespace Corvane::Domain
