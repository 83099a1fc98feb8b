// Back-office messages of game configurations, stored documents, game events and promo codes.
#include "backend_client/records/configs.h"
#include "backend_client/records/read_back.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;
using namespace Corvane::Domain::Master;

class ConfigRecordsTest : public EngineTest {};

TEST_F(ConfigRecordsTest, GameConfigurationValues) {
    const auto value = ReadBack<GameConfigViewModel>(
        R"({"ConfigId":12,"ApplicationType":1,"Platform":1,"Key":"MinVersion","ValueType":0,)"
        R"("ValueId":9000000000,"Value":"1.3.0","Version":"1.4.0","Comment":null})");
    EXPECT_EQ(value.ValueId, 9'000'000'000);
    EXPECT_EQ(value.ValueType, GameConfigValueType::Text);
    EXPECT_EQ(FromWireText<GameConfigViewModel>(R"({"ValueType":"Boolean"})")->ValueType,
              GameConfigValueType::Boolean);
    ReadBack<GameConfigEditModel>(R"({"ValueId":3,"NewValue":"5","NewComment":"raise",)"
                                  R"("CopyChangesToIos":["1.4.0"],"CopyChangesToAndroid":[]})");
}

TEST_F(ConfigRecordsTest, StoredDocumentsKeepTheirValueUnchanged) {
    for (const char* value :
         {R"({"b":[1,2.5,"x"],"a":null})", R"([true,{}])", R"("text")", "42", "null"}) {
        ReadBack<ConfigViewModel>(Format(R"({{"Value":{0},"Timestamp":1711900000}})", value));
    }
    const auto versions = ReadBack<VersionsConfig>(
        R"({"Versions":[{"Application":1,"Platform":2,"RequiredVersion":"1.2.0.0",)"
        R"("DesiredVersion":"1.4.2.0","CurrentVersion":null}]})");
    EXPECT_EQ((*versions.Versions)[0].DesiredVersion, (Version{1, 4, 2, 0}));
    EXPECT_EQ(VersionsConfig::Attribute.ConfigType(), ConfigType::Versions);
    EXPECT_EQ(LocationEconomyConfig::Attribute.ConfigType(), ConfigType::LocationEconomy);
}

TEST_F(ConfigRecordsTest, BucketsRulesAndCalendars) {
    GameEventBucketRule rule;
    rule.Type = GameEventBucketRuleType::HasNoAds;
    rule.IsActive = true;
    rule.PercentMax = 100;
    EXPECT_EQ(ToWireText(rule),
              R"({"Type":0,"IsActive":true,"PercentMin":0.0,"PercentMax":100.0,)"
              R"("RetentionMin":null,"RetentionMax":null,"IapCountMin":null,"IapCountMax":null,)"
              R"("IapRevenueMin":null,"IapRevenueMax":null,"RatingMin":null,"RatingMax":null})");
    EXPECT_EQ(GameEventBucketRule::UsageOf("IapRevenueMax")->SupportedRules(),
              List{GameEventBucketRuleType::IapRevenue});
    EXPECT_EQ(GameEventBucketRule::UsageOf("PercentMin")->SupportedRules().Count(), 7);
    EXPECT_FALSE(GameEventBucketRule::UsageOf("Capacity"));

    const auto configs = ReadBack<GameEventBucketConfigsViewModel>(
        R"({"GameEventId":5,"ApplicationType":1,"EventId":"LocationLE2","BucketConfigs":[)"
        R"({"ConfigId":1,"Capacity":50,"ForceDisableRulesDuration":"1.12:00:00",)"
        R"("EventsFilter":[{"ApplicationType":1,"EventTypeId":"LocationLE2"}],"Rules":[)"
        R"({"Type":1,"IsActive":true,"PercentMin":0.0,"PercentMax":50.0,"RetentionMin":0,)"
        R"("RetentionMax":7,"IapCountMin":null,"IapCountMax":null,"IapRevenueMin":null,)"
        R"("IapRevenueMax":null,"RatingMin":null,"RatingMax":null}]},)"
        R"({"ConfigId":2,"Capacity":50,"ForceDisableRulesDuration":"00:00:00",)"
        R"("EventsFilter":[],"Rules":null},)"
        R"({"ConfigId":3,"Capacity":50,"ForceDisableRulesDuration":"00:00:00",)"
        R"("EventsFilter":null,"Rules":null}]})");
    const auto& buckets = *configs.BucketConfigs;
    EXPECT_EQ(buckets[0].ForceDisableRulesDuration, TimeSpan::FromHours(36));
    EXPECT_EQ((*buckets[0].EventsFilter)[0],
              (Worker::GameEventId{Identity::ApplicationType::Quenmark, "LocationLE2"}));
    EXPECT_EQ((*buckets[0].Rules)[0].RetentionMax, 7);
    EXPECT_TRUE(buckets[1].EventsFilter->IsEmpty());
    EXPECT_FALSE(buckets[2].EventsFilter);

    GameEventBucketConfigEditModel edit;
    edit.MergeStrategyType = static_cast<BucketMergeStrategyType>(3);
    EXPECT_TRUE(Contains(ToWireText(edit), R"("MergeStrategyType":3)"));

    ReadBack<GameEventCalendarConfigsViewModel>(
        R"({"CalendarConfigs":[{"Id":1,"GameEventId":5,"ApplicationType":1,"EventId":"LE2",)"
        R"("GlobalStartDate":"2026-01-01T00:00:00Z","IntervalDays":14,"StartOffset":"10:00:00",)"
        R"("EventDuration":"3.00:00:00","IsActive":true,"UpcomingEvents":[)"
        R"({"StartDate":"2026-04-09T10:00:00Z","EndDate":"2026-04-12T10:00:00Z"}]}]})");
}

TEST_F(ConfigRecordsTest, PromoCodes) {
    EXPECT_EQ(ToWireText(PromoCodeViewModel{1, "SPRING", PromoCodeStatus::Created, std::nullopt}),
              R"({"Id":1,"Code":"SPRING","Status":0,"UsedByUserId":null})");
    const auto details = ReadBack<PromoCodeRewardDetailsViewModel>(
        R"({"Id":3,"ApplicationType":1,"PromoCodeType":1,"TypeDescription":"Universal",)"
        R"("UniversalCode":"SPRING","Reward":"gems:50","Count":1,"UsedCount":1,"IsActive":true,)"
        R"("Codes":[{"Id":1,"Code":"SPRING","Status":1,"UsedByUserId":90001}]})");
    EXPECT_EQ(details.PromoCodeType, PromoCodeType::Universal);
    EXPECT_EQ((*details.Codes)[0].UsedByUserId, 90001);
    const std::string reward = ToWireText(PromoCodeRewardViewModel{});
    EXPECT_TRUE(reward.starts_with(R"({"Id":0,"ApplicationType":0,"Reward":null,"Type":0,)"));
}

} // namespace
} // namespace Testing
