// Guild and player-profile messages.
#include "backend_client/records/form_fields.h"
#include "backend_client/records/identity.h"
#include "backend_client/records/read_back.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;
using namespace Corvane::Domain::Worker;

class GuildRecordsTest : public EngineTest {};

// One member object shared by two tests, which insert it as argument {0} of Format. Its braces are
// single because an argument is not scanned for placeholders, while the templates around it double
// theirs. Spacing, member order and spelled-out nulls all matter, since ReadBack compares the
// written text with this one character by character.
constexpr std::string_view MemberJson =
    R"({"Id":4,"EncodedUserId":90001,"RecordType":0,"PlayerProfile":{"Id":31,"Name":"Mara",)"
    R"("Icon":{"IconId":-1,"FrameId":17,"UnlockedFrames":[-1,0,17],"UnlockedIcons":null},)"
    R"("Rating":1500,"LastActivity":"2026-04-02T18:30:00Z"},"Role":30,)"
    R"("CreatedAt":"2026-01-05T00:00:00Z","IsSelf":true})";

TEST_F(GuildRecordsTest, GuildWithMembersAndRequests) {
    const std::string json =
        Format(R"({{"Guild":{{"Id":7,"Name":"Lantern Keepers","Icon":{{"IconId":11,"FrameId":7,)"
               R"("IconColor":16711680,"BackgroundColor":255}},"Tags":[0,5],"InvitationType":1,)"
               R"("RegionId":0,"Level":4,"Exp":1250,"MembersCount":2,"MembersCapacity":30,)"
               R"("ExpBoost":1.5,"ExpBoostExpirationDate":null}},"Members":[{0},)"
               R"({{"Id":5,"EncodedUserId":90002,"RecordType":1,"PlayerProfile":null,"Role":15,)"
               R"("CreatedAt":"2026-04-01T00:00:00Z","IsSelf":false}}]}})",
               MemberJson);
    // The read alone would accept fewer members, but the write-back must give the same text, so
    // ExpBoostExpirationDate and the second PlayerProfile appear as explicit nulls.
    const auto details = ReadBack<GuildDetailsViewModel>(json);
    EXPECT_FALSE(details.Guild->ExpBoostExpirationDate);
    EXPECT_EQ((*details.Guild->Tags)[1], GuildTag::Together);
    const auto& members = *details.Members;
    EXPECT_EQ(members[0].Role, GuildRole::Leader);
    EXPECT_TRUE(members[0].IsSelf);
    // IconId travels as -1 and reads as None, so this enumeration must keep a signed value.
    EXPECT_EQ(members[0].PlayerProfile->Icon->IconId, PlayerProfileIconId::None);
    EXPECT_EQ(members[1].RecordType, GuildMemberRecordType::Request);
    // Role is compared by number here: the 15 from the text must arrive unchanged.
    EXPECT_EQ(static_cast<int>(members[1].Role), 15);

    // The record above covers the null date, this one a set date. Only a fragment is searched for,
    // because the other members keep their defaults and are not the point. The Utc kind is what
    // puts the Z at the end.
    GuildViewModel boosted;
    boosted.ExpBoostExpirationDate = DateTime(2026, 4, 3, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_TRUE(
        Contains(ToWireText(boosted), R"("ExpBoostExpirationDate":"2026-04-03T00:00:00Z")"));
}

TEST_F(GuildRecordsTest, UserSummaryEmbedsTheMembership) {
    // The membership object sits inside a record from the Identity namespace, and must nest there
    // with the same text as it has in a guild's member list.
    const auto user = ReadBack<Identity::UserInfoViewModel>(
        Format(R"({{"UserId":90001,"Login":"q_1","GuildId":7,"GuildMember":{0},)"
               R"("ApplicationType":1}})",
               MemberJson));
    EXPECT_EQ(user.GuildMember->PlayerProfile->Name, "Mara");
}

TEST_F(GuildRecordsTest, SearchTravelsAsFormFields) {
    GuildSearchEditModel search;
    search.SystemLanguage = "English";
    search.TimeZoneOffset = -120;
    const List<FormField> random{{"SystemLanguage", "English"}, {"TimeZoneOffset", "-120"}};
    EXPECT_EQ(ToFormFields(search), random);
    // Resetting makes the member absent, so its field disappears from the form instead of going
    // out empty.
    search.SystemLanguage.reset();
    search.SearchString = "lan";
    // Fields follow the record's own order, not the order of assignment: TimeZoneOffset was set
    // long before SearchString, but SystemLanguage would still come first if it were set.
    const List<FormField> query{{"TimeZoneOffset", "-120"}, {"SearchString", "lan"}};
    EXPECT_EQ(ToFormFields(search), query);
}

TEST_F(GuildRecordsTest, MissionsKeepTheTwoTaskNumberings) {
    const auto mission = ReadBack<GuildMissionViewModel>(
        R"({"MissionId":3,"MissionParsingId":"gm_stars","Type":4,"Scores":40,"Level":2,)"
        R"("Milestones":[{"MilestoneLevel":1,"Requirement":{"BaseRequirement":10,)"
        R"("AdditionalRequirement":5},"Reward":"coins:100"}]})");
    EXPECT_EQ(mission.Type, Source::QuestTaskType::CollectStars);
    EXPECT_EQ((*mission.Milestones)[0].Requirement->AdditionalRequirement, 5);
    // The same 4 that reads as CollectStars in Source names a different task in Worker. A cast
    // between the two enumerations would compile and silently change the task, so the mission
    // record has to keep the Source type.
    EXPECT_EQ(static_cast<int>(Worker::QuestTaskType::CompleteAllSoftCurrencyUpgradesInBuilding),
              4);
    EXPECT_EQ(static_cast<int>(Worker::QuestTaskType::HartholdGetTipsFromTheTipChestXTimes), 112);

    RequestGuildDailyMissionEditModel request;
    request.Date = DateTime(2026, 4, 2, 9, 0, 0, DateTimeKind::Utc);
    request.QuestIds = List<std::string>{"d1", "d2"};
    EXPECT_EQ(ToWireText(request), R"({"Date":"2026-04-02T09:00:00Z","QuestIds":["d1","d2"]})");
    // In JSON an unset member is written as null, whereas the search form above leaves it out.
    EXPECT_EQ(ToWireText(RequestGuildDailyMissionEditModel{}), R"({"Date":null,"QuestIds":null})");

    const auto daily = ReadBack<GuildPersonalDailyMissionCollectionViewModel>(
        R"({"Date":"2026-04-02T00:00:00Z","IsAllMissionsClaimed":false,"Missions":[)"
        R"({"MissionId":8,"ParsingId":"spend","MissionType":2,"Requirement":20,)"
        R"("AdditionalRequirement":0,"RewardCoins":15,"RewardExp":30,"Difficulty":2,)"
        R"("DifficultyFactor":1.25,"CurrentScores":4,"IsCompleted":false,"IsClaimed":false,)"
        R"("Order":1}]})");
    // MissionType and Difficulty are both 2 in the text, but each is read through its own member;
    // for Difficulty the 2 means Hard.
    EXPECT_EQ((*daily.Missions)[0].Difficulty, GuildDailyMissionDifficulty::Hard);
}

TEST_F(GuildRecordsTest, EnumerationsCarryTheirProtectionMarks) {
    using Global::EnumProtectionLayer;
    using Global::ProtectedEnumOf;
    EXPECT_EQ(ProtectedEnumOf<GuildRole>()->ProtectionLayer(), EnumProtectionLayer::NumericValue);
    EXPECT_EQ(ProtectedEnumOf<PlayerProfileIconId>()->ProtectionLayer(),
              EnumProtectionLayer::RequiredMigration);
    EXPECT_EQ(ProtectedEnumOf<Worker::QuestTaskType>()->ProtectionLayer(),
              EnumProtectionLayer::RequiredMigration);
    // The lookup goes by exact type: Worker::QuestTaskType has a mark, while the enumeration of
    // the same name in Source gives an empty result.
    EXPECT_FALSE(ProtectedEnumOf<Source::QuestTaskType>());
    EXPECT_FALSE(ProtectedEnumOf<GuildMemberRecordType>());
}

} // namespace
} // namespace Testing
