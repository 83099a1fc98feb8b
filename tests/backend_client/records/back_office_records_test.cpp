// Back-office messages: players, moderation, mails to groups, guild balance and access.
#include "backend_client/records/back_office.h"
#include "backend_client/records/read_back.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;
using namespace Corvane::Domain::Master;

class BackOfficeRecordsTest : public EngineTest {};

TEST_F(BackOfficeRecordsTest, AccountViewComputesItsTwoFlagsFromTheStoredTexts) {
    const struct {
        WireText Statistics;
        WireText Json;
        bool Expected;
    } cases[] = {
        {"   ", "{\"A\":1}", false},
        {"{}", std::nullopt, true},
        {std::nullopt, "{}", false},
        {"", "{}", false},
    };
    for (const auto& [statistics, json, expected] : cases) {
        UserInfoViewModel user;
        user.GeneralStatistics = statistics;
        user.JsonGeneralStatistics = json;
        user.PlayerProgress = statistics;
        EXPECT_EQ(user.HasGeneralStatistics(), expected) << statistics.value_or("(absent)");
        EXPECT_EQ(user.HasPlayerProgress(), expected);
    }

    UserInfoViewModel user;
    user.PlayerProgress = "{}";
    const std::string text = ToWireText(user);
    EXPECT_TRUE(text.ends_with(R"("IsCheater":false,"IsTestUser":false,)"
                               R"("HasGeneralStatistics":false,"HasPlayerProgress":true})"))
        << text;
    // The computed flags in an answer are ignored.
    const auto read = *FromWireText<UserInfoViewModel>(
        R"({"GeneralStatistics":null,"HasGeneralStatistics":true,"Logins":[{"Login":"q_1",)"
        R"("RegisteredAt":"2025-11-02T10:00:00Z","LastLoginAt":"2026-04-01T07:00:00Z",)"
        R"("LocalUserId":3,"GoogleIosUserId":0,"AppleUserId":0,"FacebookUserId":8}]})");
    EXPECT_FALSE(read.HasGeneralStatistics());
    EXPECT_EQ((*read.Logins)[0].FacebookUserId, 8);
}

TEST_F(BackOfficeRecordsTest, PlayerFilterIsEmptyOnlyWithoutConditions) {
    const auto condition = [](ComparisonType type) {
        Int32ConditionValue value;
        value.Value = 3;
        value.ComparisonType = type;
        return value;
    };
    UsersCountEditModel filter;
    filter.Retention = condition(ComparisonType::NotSet);
    filter.IapRevenue = SingleConditionValue{};
    filter.Login = "";
    EXPECT_TRUE(filter.IsEmpty());
    filter.Login = " ";
    EXPECT_TRUE(filter.IsEmpty());

    const std::function<void(UsersCountEditModel&)> selectors[] = {
        [](UsersCountEditModel& f) { f.Login = "q_1"; },
        [](UsersCountEditModel& f) { f.HasNoAds = false; },
        [&](UsersCountEditModel& f) { f.Retention = condition(ComparisonType::Equal); },
        [&](UsersCountEditModel& f) { f.IapTransactions = condition(ComparisonType::LessThan); },
        [&](UsersCountEditModel& f) { f.DaysSinceLastLogin = condition(ComparisonType::NotEqual); },
        [&](UsersCountEditModel& f) {
            f.DaysSinceLastTransaction = condition(ComparisonType::GreaterThan);
        },
        [](UsersCountEditModel& f) {
            f.IapRevenue->ComparisonType = ComparisonType::GreaterThanOrEqual;
        },
    };
    for (const auto& select : selectors) {
        SendMailsEditModel mails;
        static_cast<UsersCountEditModel&>(mails) = filter;
        select(mails);
        EXPECT_FALSE(mails.IsEmpty());
    }

    SendMailsEditModel mails;
    mails.Application = Identity::ApplicationType::Quenmark;
    mails.Retention = condition(ComparisonType::GreaterThan);
    mails.TemplateId = 14;
    mails.Importance = Worker::MailImportance::Important;
    const std::string text = ToWireText(mails);
    EXPECT_EQ(text, R"({"Application":1,"Login":null,"Retention":{"Value":3,"ComparisonType":3},)"
                    R"("HasNoAds":null,"IapTransactions":null,"DaysSinceLastLogin":null,)"
                    R"("DaysSinceLastTransaction":null,"IapRevenue":null,"TemplateId":14,)"
                    R"("MailType":0,"Importance":1,"SenderType":0,"Reward":null})");
    EXPECT_EQ(ToWireText(*FromWireText<SendMailsEditModel>(text)), text);
}

TEST_F(BackOfficeRecordsTest, DerivedRecordsStandInOneObject) {
    const auto details = ReadBack<CheaterDetailsViewModel>(
        R"({"UserId":44,"ApplicationType":1,"Reason":"coins","CheatingEventsCount":1,)"
        R"("HardCoins":99999,"CheatEvents":[{"Id":2,"CoinsEventType":-1,"CheatType":2,)"
        R"("Amount":-500,"Payload":null,"CreatedAt":"2026-03-03T03:03:03Z"}]})");
    EXPECT_EQ(details.Reason, "coins");
    EXPECT_EQ((*details.CheatEvents)[0].CheatType, CheatType::CoinsNotEnoughCoins);
    EXPECT_EQ((*details.CheatEvents)[0].CoinsEventType, Worker::CoinsEventType::Undefined);

    GuildShopItemsEditModel items;
    items.Items = List<GuildShopItemViewModel>{{"frame_gold", 300, GuildShopItemRarity::Epic}};
    items.ApplicationType = Identity::ApplicationType::Quenmark;
    EXPECT_EQ(ToWireText(items), R"({"Items":[{"ItemId":"frame_gold","Cost":300,"Rarity":2}],)"
                                 R"("ApplicationType":1})");

    CreateTestGameEventEditModel event;
    event.Count = 20;
    event.EndDate = DateTime(2026, 6, 1, 0, 0, 0, DateTimeKind::Utc);
    const std::string text = ToWireText(event);
    EXPECT_TRUE(text.starts_with(R"({"Count":20,"ApplicationType":0,)")) << text;
    EXPECT_TRUE(text.ends_with(R"("IsGuildOwner":false,"StartDate":"0001-01-01T00:00:00",)"
                               R"("EndDate":"2026-06-01T00:00:00Z"})"))
        << text;
}

TEST_F(BackOfficeRecordsTest, GuildBalanceUploads) {
    GuildPersonalDailyMissionsEconomyEditModel daily;
    daily.ApplicationType = Identity::ApplicationType::Quenmark;
    daily.Missions =
        List<GuildPersonalDailyMission>{{"d_coins", Worker::QuestTaskType::HartholdSpendXCoins,
                                         1000, 250, 10, 20, 1.5f, 2.0f, true}};
    EXPECT_EQ(ToWireText(daily),
              R"({"ApplicationType":1,"Missions":[{"ParsingMissionId":"d_coins","MissionType":101,)"
              R"("BaseRequirement":1000,"AdditionalRequirement":250,"RewardCoins":10,)"
              R"("RewardExp":20,"DifficultyMedium":1.5,"DifficultyHard":2.0,"IsEnabled":true}]})");

    const auto missions = ReadBack<UpdateGuildMissionsEconomyEditModel>(
        R"({"ApplicationType":1,"GeneralMissions":[{"Id":"g1","Type":1,"Milestones":[]}],)"
        R"("WeeklyMissions":null})");
    EXPECT_EQ((*missions.GeneralMissions)[0].Type, Source::QuestTaskType::PurchaseBuilding);

    const auto levels = ReadBack<GuildLevelsEditModel>(
        R"({"ApplicationType":1,"GuildLevels":[{"Level":2,"RequiredExp":500,)"
        R"("TeamCapacityBonus":2}]})");
    EXPECT_EQ((*levels.GuildLevels)[0].RequiredExp, 500);
    EXPECT_EQ(Global::ProtectedEnumOf<ResourceAccess>()->ProtectionLayer(),
              Global::EnumProtectionLayer::NumericValue);
}

} // namespace
} // namespace Testing
