#include "backend_client/clients/client_fixture.h"
#include "backend_client/clients/game_events_client.h"
#include "backend_client/clients/inbox_client.h"
#include "backend_client/clients/progress_client.h"

namespace Testing {
namespace {

using namespace ApiClientSdk;

class CloudProgressClientTest : public ClientFixture {};

TEST_F(CloudProgressClientTest, EachGameHasItsOwnCopyButOneInstallationPath) {
    Backend.On("/w/api/v1/hartholdprogress", 200,
               R"({"PlayerProgress": "{}", "ForceUpdate": true, "PopupToken": "Hello"})");
    Backend.On("/w/api/v1/mossburrowprogress", 404, "");
    Backend.On("/w/api/v1/hartholdprogress/forceDelete", 204, "");
    Backend.On("/w/api/v1/installationData", 204, "");
    const Shared<IProgressApiClient> ours = ClientServices::Progress::CreateHarthold(Root);
    const Shared<IProgressApiClient> theirs = ClientServices::Progress::CreateMossburrow(Root);

    const auto sent = Await(ours->SendProgressAsync({.PlayerProgress = "{}", .Timestamp = 7}));
    ASSERT_TRUE(sent.IsSuccess());
    EXPECT_TRUE(sent.Value()->ForceUpdate);
    EXPECT_EQ(sent.Value()->PopupToken, "Hello");
    const auto upload = Only("/w/api/v1/hartholdprogress");
    EXPECT_EQ(upload.Method, "POST");
    EXPECT_THAT(upload.Body, testing::HasSubstr(
                                 R"("PlayerProgress":"{}","LastUpdateTimestamp":0,"Timestamp":7)"));

    const auto missing = Await(theirs->GetProgressAsync());
    ASSERT_TRUE(missing.IsFailure());
    EXPECT_EQ(missing.Error().ResponseCode, 404);
    EXPECT_EQ(Only("/w/api/v1/mossburrowprogress").Method, "GET");

    EXPECT_TRUE(Await(ours->ForceDeleteProgressAsync()).IsSuccess());
    const auto deleted = Only("/w/api/v1/hartholdprogress/forceDelete");
    EXPECT_EQ(deleted.Method, "DELETE");
    EXPECT_EQ(deleted.Body, "");

    EXPECT_TRUE(Await(ours->SendInstallationDataAsync({.Data = "a"})).IsSuccess());
    EXPECT_TRUE(Await(theirs->SendInstallationDataAsync({.Data = "b"})).IsSuccess());
    const auto installs = Backend.RequestsTo("/w/api/v1/installationData");
    ASSERT_EQ(installs.Count(), 2);
    EXPECT_EQ(installs[0].Body, R"({"Data":"a"})");
    EXPECT_EQ(installs[1].Body, R"({"Data":"b"})");
    for (const auto& request : Backend.RequestsTo("/w/api/v1/installationData"))
        EXPECT_EQ(AuthorizationOf(request), "Bearer tok-1");
}

class GameEventsClientTest : public ClientFixture {
protected:
    const Shared<IGameEventsApiClient> Events = ClientServices::GameEvents::Create(Root);
    const DateTime Start{2025, 3, 1, 10, 0, 0};
    const DateTime End{2025, 3, 8, 10, 0, 0};
};

TEST_F(GameEventsClientTest, RegisteringNamingAndScoringSendTheirRecords) {
    Backend.On("/w/api/v1/gameEvents/check", 204, "");
    Backend.On("/w/api/v1/gameEvents/update", 204, "");
    const std::string board =
        R"({"BucketId": 4, "BucketSize": 30, "PlayerId": 3,
            "Results": [{"PlayerId": 3, "PlayerName": "Keeper", "Scores": 120}]})";
    Backend.On("/w/api/v1/gameEvents/start", 200, board);
    Backend.On("/w/api/v2/gameEvents/updateResult", 200, board);

    EXPECT_TRUE(Await(Events->CheckEventAsync("fishing", Start, End)).IsSuccess());
    EXPECT_EQ(Only("/w/api/v1/gameEvents/check").Body,
              R"({"EventId":"fishing","PlayerName":null,"StarTime":"2025-03-01T10:00:00",)"
              R"("EndTime":"2025-03-08T10:00:00"})");

    const auto started = Await(Events->StartEventAsync("fishing", "Keeper", Start, End));
    ASSERT_TRUE(started.IsSuccess());
    EXPECT_EQ(started.Value()->BucketId, 4);
    EXPECT_EQ((*started.Value()->Results)[0].PlayerName, "Keeper");
    EXPECT_THAT(Only("/w/api/v1/gameEvents/start").Body,
                testing::StartsWith(R"({"EventId":"fishing","PlayerName":"Keeper",)"));

    EXPECT_TRUE(Await(Events->UpdateEventAsync("fishing", "Inn", Start, End)).IsSuccess());
    EXPECT_THAT(Only("/w/api/v1/gameEvents/update").Body,
                testing::HasSubstr(R"("PlayerName":"Inn")"));

    const auto scored = Await(Events->UpdateLeadearboardAsync("e", Start, End, 120, 15, 2.0));
    ASSERT_TRUE(scored.IsSuccess());
    EXPECT_EQ((*scored.Value()->Results)[0].Scores, 120);
    const auto result = Only("/w/api/v2/gameEvents/updateResult");
    EXPECT_EQ(result.Method, "POST");
    EXPECT_EQ(result.Body, R"({"EventId":"e","StarTime":"2025-03-01T10:00:00",)"
                           R"("EndTime":"2025-03-08T10:00:00","Scores":120,)"
                           R"("OfflineScoresPerHour":15,"MaxOfflineDurationHours":2.0})");
}

TEST_F(GameEventsClientTest, TheSeasonBoardIsAskedForByDate) {
    Backend.On("/w/api/v1/gameEventSeasons", 200, R"({"PlayersCount": 800})");
    const auto season =
        Await(Events->GetSeasonLeadearboardAsync(DateTime(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc)));
    ASSERT_TRUE(season.IsSuccess());
    EXPECT_EQ(season.Value()->PlayersCount, 800);
    const auto sent = Only("/w/api/v1/gameEventSeasons");
    EXPECT_EQ(sent.Method, "GET");
    EXPECT_EQ(sent.Query, "date=2024-03-05T07%3A08%3A09.0000000Z");
}

class MailboxClientTest : public ClientFixture {};

TEST_F(MailboxClientTest, MailsArriveSinceATimeAndAreMarkedOneByOne) {
    const auto inbox = ClientServices::Inbox::Create(Root);
    Backend.On("/w/api/v1/mailbox", 200, R"([{"Id": 42, "Reward": "HC:5"}, {"Id": 43}])");
    Backend.On("/w/api/v1/mailbox/42/read", 204, "");
    Backend.On("/w/api/v1/mailbox/42/claimReward", 204, "");

    const auto mails = Await(inbox->GetNewMails(DateTime(2025, 3, 3, 12, 0, 0, DateTimeKind::Utc)));
    ASSERT_TRUE(mails.IsSuccess());
    ASSERT_EQ(mails.Value().Count(), 2);
    EXPECT_EQ(mails.Value()[0].Reward, "HC:5");
    EXPECT_EQ(Only("/w/api/v1/mailbox").Query,
              "lastReceivedMailTimestamp=2025-03-03T12%3A00%3A00.0000000Z");

    EXPECT_TRUE(Await(inbox->SetMailRead(42)).IsSuccess());
    EXPECT_TRUE(Await(inbox->SetRewardClaimed(42)).IsSuccess());
    for (const char* path : {"/w/api/v1/mailbox/42/read", "/w/api/v1/mailbox/42/claimReward"}) {
        const auto sent = Only(path);
        EXPECT_EQ(sent.Method, "PUT") << path;
        EXPECT_EQ(sent.Body, "") << path;
    }

    Backend.On("/w/api/v1/mailbox", 500, "down");
    const auto failed = Await(inbox->GetNewMails(DateTime(2025, 3, 3, 12, 0, 0)));
    ASSERT_TRUE(failed.IsFailure());
    EXPECT_EQ(failed.Error().ResponseCode, 500);
}

TEST_F(MailboxClientTest, TemplateTextsGoToTheMaster) {
    Backend.On("/master/api/v1/mailbox/updateLocalization/welcome", 204, "");
    const auto updated =
        Await(ClientServices::Inbox::CreateAdmin(Root)->UpdateLocalization("welcome", {}));
    EXPECT_TRUE(updated.IsSuccess());
    const auto sent = Only("/master/api/v1/mailbox/updateLocalization/welcome");
    EXPECT_EQ(sent.Method, "PUT");
    EXPECT_THAT(sent.Body, testing::StartsWith("{"));
    EXPECT_EQ(AuthorizationOf(sent), "Bearer tok-1");
}

} // namespace
} // namespace Testing
