/*
 * Drives the chat client over a real web socket against a ChatServer, while the test thread runs
 * the host. Answer, called on the server's thread, picks the frames to send by the type found in
 * the received text, and ListenerRecorder turns each callback into a line, so that a test can
 * compare lists of lines. A test has to set AfterToken before it connects, since the token frame
 * that follows the connection draws those answers at once.
 */
#include "backend_client/clients/chat_server.h"
#include "backend_client/clients/chat_socket_client.h"
#include "backend_client/clients/client_fixture.h"

#include <thread>

namespace Testing {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::ChatRecords;
using Frame = ChatServer::Frame;

// Each call as one line.
struct ListenerRecorder final : ITwoWayApiClientListener {
    void OnConnected() override { Add("connected"); }
    void OnDisconnected(int code, const std::string& reason) override {
        Add(Format("disconnected {0} {1}", code, reason));
    }
    void OnTransportError(std::exception_ptr, const std::string& message) override {
        Add("transport error " + message);
    }
    void OnAuthorizationCompleted(bool succeeded) override {
        Add(Format("authorised {0}", succeeded));
    }
    void OnRawMessageReceived(const std::string& message) override { Add("raw " + message); }
    void OnRawMessageReceived(const std::vector<std::uint8_t>& message) override {
        Add(Format("bytes {0}", message.size()));
    }
    void OnMessageReceived(const GeneralizedMessage& message) override {
        Add("message " + message.Message->Message.value_or(""));
    }
    void OnMessageUpdateReceived(const UpdateMessage&) override { Add("update"); }
    void OnMessageDeleteReceived(const DeleteMessage& message) override {
        Add("delete " + message.ClientMessageId.ToString());
    }
    void OnUpdateProfileReceived(const UpdateProfileMessage&) override { Add("profile"); }
    void OnErrorMessageReceived(const ErrorMessage& message) override {
        Add(Format("errors {0}", message.Errors->Count()));
    }
    void OnMessageHistoryReceived(const HistoryResponseMessage& message) override {
        Add(Format("history {0}", message.Messages->Count()));
    }

    // Without the raw lines.
    List<std::string> Typed() const {
        return Calls.Where([](const std::string& line) { return !line.starts_with("raw "); });
    }
    void Add(std::string line) { Calls.Add(std::move(line)); }
    List<std::string> Calls;
};

// Holds the server in a base class of its own, as bases are built in the order they are named: the
// server then runs before ClientFixture is given its address, and it is destroyed after the
// fixture.
struct ChatServerHolder {
    explicit ChatServerHolder(ChatServer::Script script) : Server(std::move(script)) {}
    ChatServer Server;
};

const Corvane::Domain::Guid MessageId =
    *Corvane::Domain::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");

class ChatSocketClientTest : public ChatServerHolder, public ClientFixture {
protected:
    // The script takes this while the object is still being built. That works because Answer runs
    // only when a frame arrives, and none can before a test connects.
    ChatSocketClientTest()
        : ChatServerHolder([this](const std::string& received) { return Answer(received); }),
          ClientFixture(Server.Url()) {
        // Registered before any connecting, so that the first callback, connected, is not missed.
        Chat->RegisterEventListener(Listener);
    }
    // Lets the client go while Answer's members and the server still exist; the server's
    // destructor counts on the client being gone.
    ~ChatSocketClientTest() override { Chat->Disconnect(); }

    // After the token: the answers of the server, set by the test before it connects.
    List<Frame> Answer(const std::string& received) {
        const std::lock_guard lock(_mutex);
        // The comma after the number matters: without it, type 1 would match 10 as well, and a
        // delete command would draw the answers meant for the token.
        if (received.find(R"("MessageType":1,)") != std::string::npos) return AfterToken;
        // Type 9 is what SendReport sends, which gives a test a way to make the server close.
        if (received.find(R"("MessageType":9,)") != std::string::npos)
            return {{.Data = "asked to", .CloseCode = 4000}};
        return {};
    }
    // Frames travel in real time.
    [[nodiscard]] bool Eventually(const std::function<bool()>& condition) {
        return RunUntil(
            [&] {
                // Gives the socket and the server's thread a millisecond of real time before each
                // look, as steps of the host alone might be over before a frame has arrived.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return condition();
            },
            300);
    }
    void ConnectAndWaitFor(const std::string& line) {
        Chat->Connect();
        ASSERT_TRUE(Eventually([&] { return Listener->Calls.Contains(line); }));
    }

    List<Frame> AfterToken;
    const Shared<ITwoWayApiClient> Chat = ClientServices::TwoWay::CreateChat(Root);
    const Shared<ListenerRecorder> Listener = Make<ListenerRecorder>();

private:
    std::mutex _mutex;
};

TEST_F(ChatSocketClientTest, TheTokenGoesFirstAndTheServersMessagesReachTheListener) {
    // The last frame gives a line that no earlier one does, authorised False, so once it is there
    // the frames before it have been handled. The first has an error of blanks only, which counts
    // as none and gives authorised True.
    AfterToken = {
        {.Data = R"({"MessageType": 2, "Error": "  "})"},
        {.Data = R"({"MessageType": 5, "Message": {"Message": "Welcome to the guild"}})"},
        {.Data = R"({"MessageType": 8, "Messages": [{}, {}]})"},
        {.Data =
             R"({"MessageType": 10, "ClientMessageId": "0f8fad5b-d9cb-469f-a165-70867728950e"})"},
        {.Data = R"({"MessageType": 3, "Errors": [48]})"},
        {.Data = R"({"MessageType": 6, "Message": {}})"},
        {.Data = R"({"MessageType": 11, "Message": {}})"},
        {.Data = R"({"MessageType": 2, "Error": "expired"})"},
    };
    ConnectAndWaitFor("authorised False");
    EXPECT_EQ(Server.Received().First(), R"({"MessageType":1,"Token":"tok-1"})");
    EXPECT_EQ(Listener->Typed(),
              (List<std::string>{"connected", "authorised True", "message Welcome to the guild",
                                 "history 2", "delete 0f8fad5b-d9cb-469f-a165-70867728950e",
                                 "errors 1", "update", "profile", "authorised False"}));
    // Index 0 is connected, and the raw text of a frame comes before the line made from it.
    EXPECT_EQ(Listener->Calls[1], "raw " + AfterToken[0].Data);
    EXPECT_TRUE(Chat->IsConnected());
    EXPECT_EQ(Log->Count("warning") + Log->Count("error"), 0);
}

TEST_F(ChatSocketClientTest, CommandsGoOutAsFramesOnceConnected) {
    // Sent too early, this is logged and dropped, not kept for later: otherwise a second Hello
    // would stand at received[2].
    Chat->Send(MessageId, "Hello");
    EXPECT_EQ(Log->Of("error"), List<std::string>{"WebSocket isn't connected"});

    ConnectAndWaitFor("connected");
    // Waits for the token frame, which takes index 0, so the three commands are found at 1 to 3.
    ASSERT_TRUE(Eventually([&] { return Server.Received().Count() == 1; }));
    Chat->Send(MessageId, "Hello");
    Chat->SendDeleteCommand(MessageId);
    Chat->RequestMessageHistory(DateTime(2025, 3, 3, 12, 0, 0, DateTimeKind::Utc));
    ASSERT_TRUE(Eventually([&] { return Server.Received().Count() == 4; }));
    const auto received = Server.Received();
    EXPECT_EQ(
        received[1],
        R"({"MessageType":4,"ClientId":"0f8fad5b-d9cb-469f-a165-70867728950e","Message":"Hello"})");
    EXPECT_EQ(received[2],
              R"({"MessageType":10,"ClientMessageId":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
    EXPECT_EQ(received[3], R"({"MessageType":7,"StartTime":"2025-03-03T12:00:00Z"})");
    EXPECT_EQ(Log->Count("error"), 1);
}

TEST_F(ChatSocketClientTest, FramesThatAreNoMessageForTheClientAreDropped) {
    // Five frames, of which the last alone reaches a typed callback. It has no Error at all, which
    // counts as authorised, and it marks the end for the wait.
    AfterToken = {
        {.Data = R"({"MessageType": 4, "Message": "echo"})"},
        {.Data = R"({"MessageType": 0})"},
        {.Data = "not json"},
        {.Data = "\x01\x02\x03", .IsBinary = true},
        {.Data = R"({"MessageType": 2})"},
    };
    ConnectAndWaitFor("authorised True");
    // Dropping concerns the typed callbacks. The listener still gets each frame raw, the binary
    // one as its 3 bytes.
    EXPECT_EQ(Listener->Calls,
              (List<std::string>{"connected", "raw " + AfterToken[0].Data,
                                 "raw " + AfterToken[1].Data, "raw not json", "bytes 3",
                                 "raw " + AfterToken[4].Data, "authorised True"}));
    EXPECT_EQ(Log->Of("warning"),
              (List<std::string>{"Message of type UserText is unsupported. Message = " +
                                     AfterToken[0].Data,
                                 "Binary message is not supported."}));
    ASSERT_EQ(Log->Count("error"), 1);
    EXPECT_THAT(Log->Of("error")[0], testing::StartsWith("ChatTextMessageBuilder. "));
}

// A token frame is the client's own kind; one that comes back is refused like any other, but the
// token it carries stays out of the log.
TEST_F(ChatSocketClientTest, ATokenFrameFromTheServerIsRefusedWithoutLoggingTheToken) {
    AfterToken = {
        {.Data = R"({"MessageType": 1, "Token": "tok-secret"})"},
        {.Data = R"({"MessageType": 2})"},
    };
    ConnectAndWaitFor("authorised True");
    // The listener is still given the whole text, token included; only the log leaves it out.
    EXPECT_TRUE(Listener->Calls.Contains("raw " + AfterToken[0].Data));
    ASSERT_EQ(Log->Count("warning"), 1);
    EXPECT_THAT(Log->Of("warning")[0],
                testing::StartsWith("Message of type Token is unsupported."));
    for (const char* level : {"info", "request", "response", "warning", "error", "critical"}) {
        for (const std::string& line : Log->Of(level))
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("tok-secret"))) << level;
    }
}

TEST_F(ChatSocketClientTest, AClosedClientStaysClosed) {
    ConnectAndWaitFor("connected");
    ASSERT_TRUE(Eventually([&] { return Server.Received().Count() == 1; }));
    // Brings the server's answer to type 9, a close with code 4000 and the reason "asked to".
    Chat->SendReport(MessageId);
    ASSERT_TRUE(Eventually([&] { return !Chat->IsConnected(); }));
    // Awaited on its own, as the callback need not have run by the time the state has changed.
    ASSERT_TRUE(Eventually([&] { return Listener->Calls.Contains("disconnected 4000 asked to"); }));
    EXPECT_EQ(Server.Received()[1],
              R"({"MessageType":9,"ClientMessageId":"0f8fad5b-d9cb-469f-a165-70867728950e"})");

    Chat->Connect();
    // That nothing happens can't be waited for by a condition, so the host gets 100 steps, with at
    // least a millisecond before each, for a new connection to show itself.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    EXPECT_FALSE(Chat->IsConnected());
    EXPECT_EQ(
        Listener->Calls.Where([](const std::string& line) { return line == "connected"; }).Count(),
        1);
}

TEST_F(ChatSocketClientTest, TheConnectionLogsItsStepsButNoFrame) {
    struct Recorder final : IWebSocketLogger {
        void Log(WebSocketLogLevel level, const std::string& message) override {
            const std::lock_guard lock(Mutex);
            Lines.Add(NameOf(level) + " " + message);
        }
        std::mutex Mutex;
        List<std::string> Lines;
    };
    const auto logger = Make<Recorder>();
    ClientServices::Logging::SetLogLevel(ApiLogLevel::Info);
    Chat->RegisterLogger(logger);
    AfterToken = {{.Data = R"({"MessageType": 2})"}};
    ConnectAndWaitFor("authorised True");
    // Info and up: neither the connecting nor the frames.
    EXPECT_EQ(logger->Lines, List<std::string>{"Info Opened"});
    for (const std::string& line : logger->Lines)
        EXPECT_THAT(line, testing::Not(testing::HasSubstr("tok-1")));
}

// Needs neither host nor backend, because the mapping is a plain function. The names do not always
// agree: Debug becomes Trace.
TEST(ChatSocketLogLevels, FollowTheLibrarysLevel) {
    const std::pair<ApiLogLevel, WebSocketLogLevel> cases[] = {
        {ApiLogLevel::Debug, WebSocketLogLevel::Trace},
        {ApiLogLevel::Info, WebSocketLogLevel::Info},
        {ApiLogLevel::Warning, WebSocketLogLevel::Warning},
        {ApiLogLevel::Error, WebSocketLogLevel::Error},
        {ApiLogLevel::Critical, WebSocketLogLevel::Info},
    };
    for (const auto& [library, connection] : cases)
        EXPECT_EQ(ToWebSocketLogLevel(library), connection) << NameOf(library);
}

class ChatMessageBuilderTest : public HostTest {};

TEST_F(ChatMessageBuilderTest, EveryTypeHasAReaderAndAMessageReadsBackAsItsClass) {
    const ChatTextMessageBuilder builder(ClientServices::Logging::Logger());
    DeleteMessage command;
    command.ClientMessageId = MessageId;
    // The round trip has to give back the same alternative of the variant, not just the same id,
    // as the delete and report commands both carry a ClientMessageId and differ in their type.
    const auto parsed = builder.Parse(builder.Build(command));
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(std::holds_alternative<DeleteMessage>(*parsed));
    EXPECT_EQ(std::get<DeleteMessage>(*parsed).ClientMessageId, MessageId);
    // The text null is valid JSON but holds no message; the result is empty and no exception is
    // thrown.
    EXPECT_FALSE(builder.Parse("null"));
}

} // namespace
} // namespace Testing
