/*
 * Runs a chat over one websocket in two layers. The lower one wraps the platform's socket, logs
 * each step and raises its events again as signals; the upper one awaits the address, subscribes
 * to those signals and starts the connection. Once the socket opens, the client fetches an access
 * token and sends it as a message. Outgoing records all pass through `SendMessage`, which builds
 * their text; incoming text is parsed and then sorted by type to the listener's callbacks. A close
 * takes the client's handlers off the connection.
 */
#include "backend_client/clients/chat_socket_client.h"

namespace ApiClientSdk {

using namespace ChatRecords;

namespace {

// The platform's websocket reports a failure as a message only.
class WebSocketFailure final : public Engine::Error {
public:
    using Error::Error;
};

} // namespace

WebSocketLogLevel ToWebSocketLogLevel(ApiLogLevel level) {
    switch (level) {
    // `Debug` opens the connection's most detailed level, because the size of each frame is logged
    // as `Trace`. With `Info`, "Opened" and "Closed" still show, but "Connecting to" and the frame
    // sizes don't.
    case ApiLogLevel::Debug: return WebSocketLogLevel::Trace;
    case ApiLogLevel::Info: return WebSocketLogLevel::Info;
    case ApiLogLevel::Warning: return WebSocketLogLevel::Warning;
    case ApiLogLevel::Error: return WebSocketLogLevel::Error;
    case ApiLogLevel::Critical: break;
    }
    return WebSocketLogLevel::Info;
}

// The connection.

ChatSocketConnection::ChatSocketConnection(WebSocketConnectionOptions options)
    : _options(std::move(options)), _socket(Outside<IWebSocketClient>().Create(_options.Address)) {
    // The handlers are in place before `Connect` can be called, so no event of the socket goes
    // unheard. Each logs first and then raises the signal, which puts the log line ahead of
    // whatever the subscribers do.
    _socket->Opened.Add(this, [this] {
        Log(WebSocketLogLevel::Info, "Opened");
        Opened();
    });
    _socket->Closed.Add(this, [this](int code, const std::string& reason) {
        Log(WebSocketLogLevel::Info, Format("Closed: {0} {1}", code, reason));
        Closed(code, reason);
    });
    _socket->Failed.Add(this, [this](const std::string& problem) {
        Log(WebSocketLogLevel::Error, "Failed: " + problem);
        // The text is wrapped in an exception so that subscribers get something they can rethrow,
        // along with the plain message.
        Failed(std::make_exception_ptr(WebSocketFailure(problem)), problem);
    });
    _socket->MessageReceived.Add(this, [this](const std::string& text) {
        Log(WebSocketLogLevel::Trace, Format("Received a text frame of {0} bytes", text.size()));
        // Text and binary frames share one signal; the flag is what tells them apart further up.
        MessageReceived(text, false);
    });
    _socket->BinaryReceived.Add(this, [this](const std::string& bytes) {
        Log(WebSocketLogLevel::Trace, Format("Received a binary frame of {0} bytes", bytes.size()));
        MessageReceived(bytes, true);
    });
}

void ChatSocketConnection::Connect() {
    Log(WebSocketLogLevel::Debug, "Connecting to " + _options.Address);
    _socket->Connect();
}

void ChatSocketConnection::Disconnect() {
    Log(WebSocketLogLevel::Debug, "Closing");
    _socket->Disconnect();
}

void ChatSocketConnection::Send(std::string text) {
    // The size must be read before the text is moved away on the next line. Only the size is
    // logged, since a frame may carry the access token.
    Log(WebSocketLogLevel::Trace, Format("Sending a text frame of {0} bytes", text.size()));
    _socket->SendText(std::move(text));
}

bool ChatSocketConnection::IsConnected() const { return _socket->IsConnected(); }

void ChatSocketConnection::Log(WebSocketLogLevel level, const std::string& message) const {
    if (!_options.Logger) return;
    // The comparison relies on the enum running from most to least detailed. Without a level in
    // the options `Info` is the threshold, so a `Debug` line is dropped and a `Warning` passes.
    if (static_cast<int>(level) <
        static_cast<int>(_options.LogLevel.value_or(WebSocketLogLevel::Info)))
        return;
    _options.Logger->Log(level, message);
}

// The client.

WebSocketApiClient::WebSocketApiClient(const Shared<IApiCredential>& credential)
    : _credential(credential.As<IApiCredentialExtended>()),
      _chatMessageBuilder(ClientServices::Logging::Logger()) {
    // The cast leaves the field empty for a credential of another kind. Failing here lets the
    // routines use `_credential` without checking it.
    if (!_credential) throw ArgumentError("The credential is no client root");
}

// There is no socket until the address has arrived, so this is false for a while even after
// `Connect`.
bool WebSocketApiClient::IsConnected() const { return _socket && _socket->IsConnected(); }

// The listener is looked up at each event, so a new one takes over from the next event on, and an
// empty one silences the callbacks.
void WebSocketApiClient::RegisterEventListener(Shared<ITwoWayApiClientListener> listener) {
    _listener = std::move(listener);
}

void WebSocketApiClient::RegisterLogger(Shared<IWebSocketLogger> logger) {
    _logger = std::move(logger);
}

void WebSocketApiClient::Connect() {
    // Reads the old flag and sets it in one step. Nothing sets it back, so a failed or closed
    // attempt uses up the client too.
    if (std::exchange(_connectExecuted, true)) return;
    // The pinned reference keeps the client alive while the routine waits for the address.
    Run(this, ConnectRoutine(Pin(this)));
}

Routine WebSocketApiClient::ConnectRoutine(Shared<WebSocketApiClient> self) {
    const std::string address = co_await self->_credential->ApiMapProvider()->GetChatSocketAsync();
    self->_socket = Make<ChatSocketConnection>(WebSocketConnectionOptions{
        .Address = address,
        .LogLevel = ToWebSocketLogLevel(ClientServices::Logging::LogLevel()),
        .Logger = self->_logger});
    // The handlers hold a plain pointer: a shared one would close a cycle from client to
    // connection to handler and back to the client, and none of them would be freed.
    WebSocketApiClient* client = self.Get();
    self->_socket->Opened.Add(client, [client] { client->OnOpened(); });
    self->_socket->MessageReceived.Add(client, [client](const std::string& message, bool isBinary) {
        client->OnMessage(message, isBinary);
    });
    self->_socket->Closed.Add(
        client, [client](int code, const std::string& reason) { client->OnClosed(code, reason); });
    self->_socket->Failed.Add(client,
                              [client](std::exception_ptr exception, const std::string& message) {
                                  client->OnError(exception, message);
                              });
    // Comes last, so that an early open, failure or close already finds its handler.
    self->_socket->Connect();
}

void WebSocketApiClient::Disconnect() {
    if (_socket) _socket->Disconnect();
}

void WebSocketApiClient::OnOpened() {
    // The listener hears of the open connection before the token is even requested. Being
    // connected is therefore not yet being authorised, which `OnAuthorizationCompleted` reports
    // later.
    if (_listener) _listener->OnConnected();
    Run(this, AuthorizeRoutine(Pin(this)));
}

Routine WebSocketApiClient::AuthorizeRoutine(Shared<WebSocketApiClient> self) {
    const auto token = co_await self->_credential->AuthService()->GetTokenAsync();
    // Without a token nothing is sent, and the listener hears nothing of authorisation.
    if (!token.IsSuccess() || !token.Value()) co_return;
    TokenMessage message;
    message.Token = token.Value()->AccessToken;
    // The connection may have closed during the wait for the token; `SendMessage` checks again and
    // then only logs an error.
    self->SendMessage(message);
}

void WebSocketApiClient::Send(Corvane::Domain::Guid clientId, std::string message) {
    UserTextMessage text;
    text.ClientId = clientId;
    text.Message = std::move(message);
    SendMessage(text);
}

void WebSocketApiClient::SendReport(Corvane::Domain::Guid clientMessageId) {
    ReportMessage report;
    report.ClientMessageId = clientMessageId;
    SendMessage(report);
}

// Uses the same record that arrives through `OnMessageDeleteReceived` when the backend announces a
// deletion.
void WebSocketApiClient::SendDeleteCommand(Corvane::Domain::Guid clientMessageId) {
    DeleteMessage command;
    command.ClientMessageId = clientMessageId;
    SendMessage(command);
}

// Returns nothing itself: history reaches the listener as a message of its own, through
// `OnMessageHistoryReceived`.
void WebSocketApiClient::RequestMessageHistory(DateTime startTime) {
    HistoryRequestMessage request;
    request.StartTime = startTime;
    SendMessage(request);
}

void WebSocketApiClient::SendMessage(const ChatMessage& message) {
    // A message without an open connection is dropped, not queued, and the caller learns of it
    // only from the log. The check also covers the missing socket that the send below would
    // dereference.
    if (!IsConnected()) {
        ClientServices::Logging::Logger()->LogError("WebSocket isn't connected", {});
        return;
    }
    _socket->Send(_chatMessageBuilder.Build(message));
}

void WebSocketApiClient::OnMessage(const std::string& message, bool isBinary) {
    if (isBinary) {
        // Binary content goes to the listener as a copy of its bytes and no further; it isn't
        // parsed.
        if (_listener)
            _listener->OnRawMessageReceived(
                std::vector<std::uint8_t>(message.begin(), message.end()));
        ClientServices::Logging::Logger()->LogWarning("Binary message is not supported.");
        return;
    }
    // The raw text is handed over before parsing, so the listener also sees frames that can't be
    // parsed or have no callback of their own.
    if (_listener) _listener->OnRawMessageReceived(message);
    const std::optional<ChatMessage> parsed = _chatMessageBuilder.Parse(message);
    if (!parsed) return;
    Deliver(*parsed, message);
}

void WebSocketApiClient::Deliver(const ChatMessage& message, const std::string& text) {
    const ChatTransportMessageType type = TypeOf(message);
    // Each type calls for its own class; anything else is not for this client.
    const auto deliver = [&]<class T>(void (ITwoWayApiClientListener::*call)(const T&)) {
        // Gives null when the message holds another class than the callback takes, so type and
        // content must agree before anything is called.
        const T* typed = std::get_if<T>(&message);
        if (!typed) return false;
        // A missing listener still counts as delivered; the warning below is about messages that
        // have no callback, not about nobody listening.
        if (_listener) (_listener.Get()->*call)(*typed);
        return true;
    };
    bool delivered = false;
    switch (type) {
    case ChatTransportMessageType::AuthResponse:
        // Handled apart from the others because its callback takes a yes or no instead of the
        // record.
        if (const auto* response = std::get_if<AuthResponseMessage>(&message)) {
            if (_listener) _listener->OnAuthorizationCompleted(response->Succeeded());
            delivered = true;
        }
        break;
    case ChatTransportMessageType::Error:
        delivered = deliver(&ITwoWayApiClientListener::OnErrorMessageReceived);
        break;
    case ChatTransportMessageType::Generalized:
        delivered = deliver(&ITwoWayApiClientListener::OnMessageReceived);
        break;
    case ChatTransportMessageType::Update:
        delivered = deliver(&ITwoWayApiClientListener::OnMessageUpdateReceived);
        break;
    case ChatTransportMessageType::HistoryResponse:
        delivered = deliver(&ITwoWayApiClientListener::OnMessageHistoryReceived);
        break;
    case ChatTransportMessageType::Delete:
        delivered = deliver(&ITwoWayApiClientListener::OnMessageDeleteReceived);
        break;
    case ChatTransportMessageType::UpdateProfile:
        delivered = deliver(&ITwoWayApiClientListener::OnUpdateProfileReceived);
        break;
    // Types without a case, `Token` among them, leave `delivered` false and end in the warning.
    default: break;
    }
    // A token frame carries an access token, which no log may hold.
    if (!delivered)
        ClientServices::Logging::Logger()->LogWarning(Format(
            "Message of type {0} is unsupported. Message = {1}", NameOf(type),
            type == ChatTransportMessageType::Token ? "(left out: it holds a token)" : text));
}

void WebSocketApiClient::OnClosed(int code, const std::string& reason) {
    // The handlers go first, so nothing more from this connection reaches the client once the
    // listener has heard of the close. The connection object itself stays, and `IsConnected` keeps
    // asking it.
    _socket->Opened.RemoveAllOf(this);
    _socket->MessageReceived.RemoveAllOf(this);
    _socket->Closed.RemoveAllOf(this);
    _socket->Failed.RemoveAllOf(this);
    if (_listener) _listener->OnDisconnected(code, reason);
}

void WebSocketApiClient::OnError(std::exception_ptr exception, const std::string& message) {
    if (_listener) _listener->OnTransportError(exception, message);
    // Closing comes after the report, so the listener learns the cause before a disconnect that
    // follows from it.
    Disconnect();
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::TwoWay {

// Does not connect yet, which leaves the caller room to register the logger and the listener
// first.
Shared<ITwoWayApiClient> CreateChat(const Shared<IApiCredential>& credential) {
    return Make<WebSocketApiClient>(credential);
}

} // namespace ApiClientSdk::ClientServices::TwoWay
