// Chat frames and the backend's health-check answers.
#include "backend_client/records/chat.h"
#include "backend_client/records/read_back.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Corvane::Domain;
using namespace Corvane::Domain::Chat;

class ChatRecordsTest : public EngineTest {};

TEST_F(ChatRecordsTest, MadeMessagesCarryTheirTypeNumbers) {
    EXPECT_EQ(ToWireText(MessageBase{}), R"({"MessageType":0})");
    EXPECT_EQ(ToWireText(TokenMessage{}), R"({"MessageType":1,"Token":null})");
    const struct {
        MessageBase Message;
        int Number;
    } made[] = {
        {AuthResponseMessage{}, 2},    {ErrorMessage{}, 3},  {UserTextMessage{}, 4},
        {GeneralizedMessage{}, 5},     {UpdateMessage{}, 6}, {HistoryRequestMessage{}, 7},
        {HistoryResponseMessage{}, 8}, {ReportMessage{}, 9}, {DeleteMessage{}, 10},
        {UpdateProfileMessage{}, 11},
    };
    for (const auto& [message, number] : made) {
        EXPECT_EQ(static_cast<int>(message.MessageType), number);
    }
    // A read message takes the frame's number, whatever its class.
    EXPECT_EQ(FromWireText<TokenMessage>(R"({"MessageType":6,"Token":"x"})")->MessageType,
              ChatTransportMessageType::Update);
}

TEST_F(ChatRecordsTest, AuthorisationSucceedsWithoutAnErrorText) {
    for (const char* error : {"null", R"("")", R"(" ")"}) {
        const auto answer = FromWireText<AuthResponseMessage>(
            Format(R"({{"MessageType":2,"Error":{0},"Succeeded":false}})", error));
        EXPECT_TRUE(answer->Succeeded()) << error;
    }
    const auto refused =
        FromWireText<AuthResponseMessage>(R"({"MessageType":2,"Error":"expired"})");
    EXPECT_FALSE(refused->Succeeded());
    EXPECT_EQ(ToWireText(*refused), R"({"MessageType":2,"Error":"expired","Succeeded":false})");

    const auto errors = ReadBack<ErrorMessage>(R"({"MessageType":3,"Errors":[20,55]})");
    const List<Global::ErrorCode> expected{Global::ErrorCode::InvalidCredentials,
                                           Global::ErrorCode::ChatUnauthorized};
    EXPECT_EQ(*errors.Errors, expected);
}

TEST_F(ChatRecordsTest, ChatMessagesAndDeletions) {
    const auto history = ReadBack<HistoryResponseMessage>(
        R"({"MessageType":8,"Messages":[{"ClientId":"3f2504e0-4f89-11d3-9a0c-0305e82c3301",)"
        R"("GuildId":7,"MessageType":1,"SenderType":1,"Sender":{"Id":4,"EncodedUserId":90001,)"
        R"("RecordType":0,"PlayerProfile":null,"Role":10,"CreatedAt":"2026-01-05T00:00:00Z",)"
        R"("IsSelf":false},"Message":"Who has spare bricks?",)"
        R"("Timestamp":"2026-04-02T18:31:07.1234567Z","ReportsCount":0},)"
        R"({"ClientId":"00000000-0000-0000-0000-000000000000","GuildId":7,"MessageType":0,)"
        R"("SenderType":0,"Sender":null,"Message":"{\"Token\":\"GuildLevelReached\"}",)"
        R"("Timestamp":"2026-04-02T19:00:00Z","ReportsCount":0}]})");
    const auto& notice = (*history.Messages)[1];
    EXPECT_EQ(notice.MessageType, ChatMessageType::ServiceMessage);
    EXPECT_TRUE(notice.ClientId.IsEmpty());
    const auto payload = FromWireText<ServiceMessagePayload>(*notice.Message);
    EXPECT_EQ(payload->Token, ChatNotificationTokens::GuildLevelReached);

    DeleteMessage made;
    made.ClientMessageId = (*history.Messages)[0].ClientId;
    const std::string frame =
        R"({"MessageType":10,"ClientMessageId":"3f2504e0-4f89-11d3-9a0c-0305e82c3301"})";
    EXPECT_EQ(ToWireText(made), frame);
    EXPECT_EQ(ReadBack<DeleteMessage>(frame).ClientMessageId, made.ClientMessageId);
}

TEST_F(ChatRecordsTest, HealthCheckAnswers) {
    const auto result = ReadBack<Monitoring::HealthCheckResultViewModel>(
        R"({"Result":1,"Duration":"00:00:00.0420000"})");
    EXPECT_EQ(result.Result, Monitoring::ApiHealthCheckState::Failure);
    EXPECT_EQ(result.Duration, TimeSpan::FromMilliseconds(42));
    ReadBack<Monitoring::HealthCheckDetailedResultViewModel>(
        R"({"EndpointsHealth":[{"EndpointName":"db","State":0}]})");
}

} // namespace
} // namespace Testing
