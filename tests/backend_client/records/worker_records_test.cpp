// Messages of the worker hosts' everyday calls, as the backend sends and expects them.
#include "backend_client/records/read_back.h"
#include "backend_client/records/worker.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;
using namespace Corvane::Domain::Worker;

class WorkerRecordsTest : public EngineTest {};

TEST_F(WorkerRecordsTest, ProgressExchange) {
    PlayerProgressEditModel upload;
    // Statistic and progress are strings that happen to contain JSON. They are written as quoted
    // text with inner quotes escaped, not embedded as objects, and the answer below returns "{}"
    // in the same manner.
    upload.GeneralStatistic = R"({"GC":{}})";
    upload.PlayerProgress = R"({"HC":12})";
    upload.LastUpdateTimestamp = 1'700'000'000;
    upload.Timestamp = 1'700'000'600;
    upload.IsBackground = true;
    upload.Source = "pause>sync";
    EXPECT_EQ(ToWireText(upload),
              R"({"GeneralStatistic":"{\"GC\":{}}","PlayerProgress":"{\"HC\":12}",)"
              R"("LastUpdateTimestamp":1700000000,"Timestamp":1700000600,"NeedBackup":false,)"
              R"("ForceUpdate":false,"IsBackground":true,"Source":"pause>sync"})");

    const auto answer = ReadBack<PlayerProgressViewModel>(
        R"({"GeneralStatistic":null,"PlayerProgress":"{}","ForceUpdate":true,"IsCheater":true,)"
        R"("PopupToken":"CheaterProgressDeleted"})");
    EXPECT_TRUE(answer.ForceUpdate && answer.IsCheater);
    EXPECT_EQ(answer.PopupToken, "CheaterProgressDeleted");
    // An empty answer gives no record at all, which callers can tell from a record full of
    // defaults.
    EXPECT_EQ(FromWireText<PlayerProgressViewModel>(""), std::nullopt);
}

TEST_F(WorkerRecordsTest, CoinsChangeAndBalance) {
    UpdateCoinsEditModel spend;
    spend.CoinsType = CoinsType::Hard;
    // The amount is signed: spending is sent as a negative number in addition to the operation
    // type.
    spend.Amount = -50;
    spend.Source = "Upgrade";
    spend.OperationType = CoinsOperationType::Spend;
    // TransactionId is plain text here, while the analytics event further down holds a Guid; both
    // appear on the wire as a quoted string.
    spend.TransactionId = "0f8a3c2e-51b7-4d09-9e3a-7c1d2b4e6f80";
    EXPECT_EQ(ToWireText(spend),
              R"({"CoinsType":1,"Amount":-50,"Source":"Upgrade","OperationType":2,)"
              R"("TransactionId":"0f8a3c2e-51b7-4d09-9e3a-7c1d2b4e6f80"})");
    EXPECT_EQ(ReadBack<CoinsViewModel>(R"({"HardCoins":310,"GuildCoins":4})").HardCoins, 310);
    // A balance the backend leaves out stays absent instead of reading as 0, so an unknown amount
    // is not mistaken for an empty purse.
    EXPECT_EQ(FromWireText<CoinsViewModel>(R"({"GuildCoins":4})")->HardCoins, std::nullopt);
    // Since Undefined is -1, a zero-initialised value does not mean Undefined.
    EXPECT_EQ(static_cast<int>(CoinsEventType::Undefined), -1);
}

TEST_F(WorkerRecordsTest, LeaderboardRequestsAndBoard) {
    GameEventEditModel start;
    start.EventId = "LocationLE2";
    // UnixEpoch is turned into an unspecified time so that no Z is written. AddDays keeps that
    // kind, so the end time has no Z either.
    start.StarTime = DateTime::UnixEpoch().WithKind(DateTimeKind::Unspecified);
    start.EndTime = start.StarTime.AddDays(3);
    EXPECT_EQ(ToWireText(start), R"({"EventId":"LocationLE2","PlayerName":null,)"
                                 R"("StarTime":"1970-01-01T00:00:00",)"
                                 R"("EndTime":"1970-01-04T00:00:00"})");

    // One row has a Z and a fraction, the other has neither, and each must be written back in its
    // own form. This only works because the kind is stored with each time.
    const auto board = ReadBack<EventLeaderboardViewModel<>>(
        R"({"BucketId":77,"BucketConfigId":3,"BucketSize":2,"PlayerId":9,"Results":[)"
        R"({"PlayerId":9,"PlayerName":"Hillside Inn","Scores":1200,"OfflineScoresPerHour":40,)"
        R"("MaxOfflineDurationHours":8.5,"TotalCompletedLocations":3,)"
        R"("LastUpdateTimestamp":"2026-03-01T10:15:30.25Z"},)"
        R"({"PlayerId":12,"PlayerName":null,"Scores":900,"OfflineScoresPerHour":0,)"
        R"("MaxOfflineDurationHours":0.0,"TotalCompletedLocations":0,)"
        R"("LastUpdateTimestamp":"2026-03-01T09:00:00"}]})");
    // Stops the test on a wrong count, because the lines below index both rows.
    ASSERT_EQ(board.Results->Count(), 2);
    EXPECT_EQ((*board.Results)[0].LastUpdateTimestamp.Kind(), DateTimeKind::Utc);
    EXPECT_EQ((*board.Results)[1].PlayerName, std::nullopt);

    // A null list and an empty one remain distinct after reading, and a null for the plain
    // BucketId is refused.
    EXPECT_FALSE(FromWireText<EventLeaderboardViewModel<>>(R"({"Results":null})")->Results);
    EXPECT_TRUE(FromWireText<EventLeaderboardViewModel<>>(R"({"Results":[]})")->Results->IsEmpty());
    EXPECT_THROW(FromWireText<EventLeaderboardViewModel<>>(R"({"BucketId":null})"), FormatError);
}

TEST_F(WorkerRecordsTest, MailsCarryLanguagesAndNamedValues) {
    const auto mails = ReadBack<MailboxViewModel>(
        R"({"Mails":[{"Id":501,"ContentId":12,"UserId":88,"MailType":0,"Importance":1,)"
        R"("SenderType":0,"Subject":[{"LanguageKey":"EN","Value":"CheaterDetected"},)"
        R"({"LanguageKey":"DE","Value":"Betrug"}],"Body":null,)"
        R"("NamedProperties":[{"Key":"gift","Value":"gems"}],"Reward":null,)"
        R"("CreationDate":"2026-02-14T08:00:00Z"}]})");
    // Refers into the list owned by mails, so that object has to stay alive while the reference is
    // used.
    const Mail& mail = (*mails.Mails)[0];
    // The mailbox request answers a bare list of mails.
    const std::string list = ToWireText(*mails.Mails);
    EXPECT_EQ(ToWireText(*FromWireText<List<Mail>>(list)), list);
    EXPECT_EQ(mail.Importance, MailImportance::Important);
    // LanguageKey is text holding the name of a LanguageCode, not its number, so it is compared
    // through NameOf.
    EXPECT_EQ((*mail.Subject)[1].LanguageKey, NameOf(Worker::LanguageCode::DE));
    EXPECT_EQ((*mail.NamedProperties)[0].Value, "gems");
    EXPECT_EQ(NameOf(static_cast<Worker::LanguageCode>(189)), "UK");
}

TEST_F(WorkerRecordsTest, AttributesVersionsAndAnalytics) {
    const auto attributes = ReadBack<UserAttributesViewModel>(
        R"({"Attributes":[{"Key":"Cheater","Value":"false"},{"Key":"Tier","Value":null}]})");
    EXPECT_EQ((*attributes.Attributes)[0].Key, "Cheater");

    UpdateAttributesCollectionEditModel batch;
    // The braces fill name, value and description in that order; the absent description is written
    // as null.
    batch.Attributes = List<UpdateAttributeEditModel>{{"Level", "12", std::nullopt}};
    EXPECT_EQ(ToWireText(batch),
              R"({"Attributes":[{"AttributeName":"Level","Value":"12","Description":null}]})");

    // The time and the A/B group come as bare values.
    EXPECT_EQ(FromWireText<DateTime>(R"("2026-04-02T18:30:00.25Z")")->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(FromWireText<int>("3"), 3);
    // The whole text must be one value: null3 may be read neither as null nor as 3.
    EXPECT_THROW(FromWireText<int>("null3"), FormatError);

    EXPECT_EQ(ReadBack<VersionsViewModel>(R"({"VersionState":3,"Version":"1.5.0"})").VersionState,
              VersionState::NewVersionRequired);

    AnalyticsEventEditModel event;
    event.TransactionId = *Guid::Parse("6f9619ff-8b86-d011-b42d-00cf4fc964ff");
    event.EventName = "level_up";
    // The values after the type are the text, whole, float and double slots. An Int event fills
    // only the whole number, 4, but the other slots are written too, as null and 0.0.
    event.EventParams = AnalyticsEventParamsCollection{
        List<AnalyticsEventParameter>{{"level", AnalyticsEventType::Int, std::nullopt, 4, 0, 0}}};
    const std::string text = ToWireText(AnalyticsEventsEditModel{List{event}});
    // Compares texts after a second trip, so nesting from the batch down to a single parameter is
    // covered in both directions.
    EXPECT_EQ(ToWireText(*FromWireText<AnalyticsEventsEditModel>(text)), text);
    EXPECT_TRUE(Contains(text, R"("TransactionId":"6f9619ff-8b86-d011-b42d-00cf4fc964ff")"));
    EXPECT_TRUE(Contains(text, R"("Params":[{"Key":"level","Type":1,"StringValue":null,)"
                               R"("IntValue":4,"FloatValue":0.0,"DoubleValue":0.0}])"));
    EXPECT_TRUE(Contains(text, R"("UserProperties":null)"));
}

} // namespace
} // namespace Testing
