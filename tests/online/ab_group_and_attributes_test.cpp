#include "engine/platform/preferences.h"
#include "online/account/api_authorization_service.h"
#include "online/api_ab_test_groups_service.h"
#include "online/api_user_attributes_service.h"
#include "online/attributes_store.h"
#include "online/online_test.h"
#include "online/settings/user_credentials.h"
#include "support/game_state.h"

namespace Testing {
namespace {

using BackendApi::ApiUserAttributesService;

ABTestGroupsModel& Group() { return *GameState::Progress().ABTestGroups; }

using ABTestGroupTest = OnlineTest;

TEST_F(ABTestGroupTest, ADeviceGroupStandsInUntilTheBackendGivesItsOwn) {
    // No login within the time limit: the game starts with a group of its own.
    Backend.Hold(SignUpPath);
    StartGame();
    EXPECT_EQ(Group().Source, GroupIdSource::Client);
    const int drawn = Group().GroupId;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 100);
    EXPECT_EQ(Backend.CountOf(ABTestGroupsPath), 0);
    Backend.Release(SignUpPath);

    // The next start offers it to the backend and keeps the answer for good.
    Restart();
    ASSERT_TRUE(RunUntil([] { return Group().Source == GroupIdSource::Server; }, 10));
    EXPECT_EQ(Group().GroupId, 42);
    const auto offered = Backend.RequestsTo(ABTestGroupsPath);
    ASSERT_EQ(offered.Count(), 1);
    EXPECT_EQ(offered[0].Method, "POST");
    EXPECT_EQ(offered[0].Query, Format("groupId={0}", drawn));

    Restart();
    RunFor(6);
    EXPECT_EQ(Backend.CountOf(ABTestGroupsPath), 1);
    EXPECT_EQ(Group().GroupId, 42);
}

TEST_F(ABTestGroupTest, AFailingBackendLeavesTheDeviceGroupAsItWas) {
    Backend.On(ABTestGroupsPath, 500, "down");
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Group().Source == GroupIdSource::Client; }, 10));
    const int drawn = Group().GroupId;
    EXPECT_EQ(Backend.RequestsTo(ABTestGroupsPath)[0].Method, "GET");

    Restart();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ABTestGroupsPath) == 2; }, 10));
    Step();
    EXPECT_EQ(Group().Source, GroupIdSource::Client);
    EXPECT_EQ(Group().GroupId, drawn);
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("ResponseCode = 500");
}

class CheaterMarkTest : public OnlineTest,
                        public testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(CheaterMarkTest, OnlyTheBackendsMarkOfOneMakesTheSaveACheaters) {
    const auto [value, isCheater] = GetParam();
    Backend.On(UserAttributesPath, 200,
               value ? Format(R"({{"Attributes": [{{"Key": "HasNoAds", "Value": "1"}},
                                                  {{"Key": "Cheater", "Value": "{0}"}}]}})",
                              value)
                     : R"({"Attributes": [{"Key": "HasNoAds", "Value": "1"}]})");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return !RequestsTo(UserAttributesPath, "GET").IsEmpty(); }, 5));
    RunFor(1);
    EXPECT_EQ(GameState::Progress().IsCheater, isCheater);
    // Read once per run, however often the progress loads.
    EXPECT_EQ(RequestsTo(UserAttributesPath, "GET").Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Values, CheaterMarkTest,
                         testing::Values(std::pair{"1", true}, std::pair{"true", false},
                                         std::pair{"0", false},
                                         std::pair{static_cast<const char*>(nullptr), false}));

using UserAttributesTest = OnlineTest;

TEST_F(UserAttributesTest, AttributesAreSentInOneRequestOnlyWhileLoggedIn) {
    Backend.Hold(SignUpPath);
    StartGame();
    const auto attributes = Get::Service<ApiUserAttributesService>();
    attributes->UpdateUserPropertiesAsync({{"StarsAmount", "3"}});
    Backend.Release(SignUpPath);
    const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
    ASSERT_TRUE(
        RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 5));
    Step();
    const int before = Backend.CountOf(UserAttributesBatchPath);

    attributes->UpdateUserPropertiesAsync({{"StarsAmount", "4"}, {"PrestigeRank", "1"}});
    ASSERT_TRUE(
        RunUntil([&] { return Backend.CountOf(UserAttributesBatchPath) == before + 1; }, 5));
    const auto sent = Backend.RequestsTo(UserAttributesBatchPath);
    EXPECT_EQ(Json::Parse(sent[sent.Count() - 1].Body), Json::Parse(R"({"Attributes": [
                  {"AttributeName": "StarsAmount", "Value": "4", "Description": null},
                  {"AttributeName": "PrestigeRank", "Value": "1", "Description": null}]})"));
    for (const auto& request : sent) EXPECT_EQ(request.Body.find("\"3\""), std::string::npos);
}

// The users given up are named by reading the account's attributes and writing this install's
// key back with the new ones. An answer without the list of attributes says nothing of the names
// written there: a write over it could drop this install's earlier ones. Nothing is written then,
// and the next look asks again; an empty list is an account without names. Names under other keys
// are other installs' (or those of versions that wrote one shared key), and stay as they are.
struct AttributesAnswer {
    const char* Name;
    const char* Body;
    std::optional<std::string> Written;
};

constexpr const char* InstallMark = "m1";

class GemsGivenUpAnswerTest : public OnlineTest,
                              public testing::WithParamInterface<AttributesAnswer> {};

TEST_P(GemsGivenUpAnswerTest, NamesAreAddedOnlyToAListThatTheBackendGave) {
    Outside<IPreferences>().SetString(BackendApi::UserCredentials::InstallMarkKey, InstallMark);
    Backend.On(UserAttributesPath, 200, GetParam().Body);
    Backend.On(UserAttributesBatchPath, 204, "");
    LaunchAndLogIn();
    const auto attributes = Get::Service<ApiUserAttributesService>();
    const bool isRead = GetParam().Written.has_value();
    EXPECT_EQ(Await(attributes->ReadGemsGivenUpUsers()).has_value(), isRead);
    EXPECT_EQ(Await(attributes->NameGemsGivenUpUsers({5})), isRead);
    const List<FakeBackend::Request> writes = RequestsTo(UserAttributesBatchPath, "POST");
    if (!isRead) {
        EXPECT_TRUE(writes.IsEmpty());
        EXPECT_GE(Logged.TakeErrors(""), 1);
        return;
    }
    ASSERT_EQ(writes.Count(), 1);
    EXPECT_EQ(Json::Parse(writes[0].Body), Json::Parse(Format(R"({{"Attributes": [
                  {{"AttributeName": "GemsGivenUpUsers.{0}", "Value": "{1}", "Description": null}}]}})",
                                                              InstallMark, *GetParam().Written)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GemsGivenUpAnswerTest,
    testing::Values(AttributesAnswer{"Null", "null", std::nullopt},
                    AttributesAnswer{"EmptyRecord", "{}", std::nullopt},
                    AttributesAnswer{"NoList", R"({"Attributes": null})", std::nullopt},
                    AttributesAnswer{"EmptyList", R"({"Attributes": []})", "5"},
                    AttributesAnswer{"OtherAttributes",
                                     R"({"Attributes": [{"Key": "HasNoAds", "Value": "1"}]})", "5"},
                    AttributesAnswer{
                        "NamedBefore",
                        R"({"Attributes": [{"Key": "GemsGivenUpUsers.m1", "Value": "8,5,3"}]})",
                        "8,3,5"},
                    AttributesAnswer{"NamedByOthers", R"({"Attributes": [
                             {"Key": "GemsGivenUpUsers", "Value": "8"},
                             {"Key": "GemsGivenUpUsers.m2", "Value": "3"}]})",
                                     "5"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Two devices of the player name the users they gave up on one account at once: each reads, then
// writes. The other device's names, written between this one's read and its write, stay; so do
// those that a version before named under the shared key. Under one key for all, this write would
// have dropped the other device's user, whose gems that device's share then never moves.
TEST_F(OnlineTest, NamesThatAnotherDeviceWritesWhileThisOneNamesStay) {
    const auto store = std::make_shared<AttributesStore>(
        List<std::pair<std::string, std::string>>{{"GemsGivenUpUsers", "3"}});
    Backend.On(UserAttributesPath, [store](const FakeBackend::Request& request) {
        if (request.Method != "GET") return FakeBackend::Answer{404, ""};
        return store->Read();
    });
    Backend.On(UserAttributesBatchPath,
               [store](const FakeBackend::Request& request) { return store->Write(request); });
    LaunchAndLogIn();
    RunFor(2);
    store->WritesAfterNextRead({"GemsGivenUpUsers.m2", "8"});
    const auto attributes = Get::Service<ApiUserAttributesService>();
    ASSERT_TRUE(Await(attributes->NameGemsGivenUpUsers({5})));
    EXPECT_EQ(Await(attributes->ReadGemsGivenUpUsers()), (List<std::int64_t>{3, 8, 5}));
}

} // namespace
} // namespace Testing
