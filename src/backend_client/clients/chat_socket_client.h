// The client side of the guild chat: a websocket to the chat socket of the API map, authorised by
// sending the user's access token first, which hands every typed message that arrives to one
// listener. A client connects once; a new connection needs a new client.
#pragma once

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/clients/chat_message_builder.h"
#include "engine/platform/network.h"

#include <exception>

namespace ApiClientSdk {

// The connection's own log levels, most detailed first.
ENGINE_ENUM(WebSocketLogLevel, Trace, Debug, Info, Warning, Error, Fatal);

class IWebSocketLogger {
public:
    virtual ~IWebSocketLogger() = default;
    virtual void Log(WebSocketLogLevel level, const std::string& message) = 0;
};

struct WebSocketConnectionOptions {
    std::string Address;
    std::optional<WebSocketLogLevel> LogLevel;
    Shared<IWebSocketLogger> Logger;
};

// A websocket that reports its own steps to its logger, from the options' level up. It never
// logs what a frame holds.
class ChatSocketConnection final : public Object {
public:
    explicit ChatSocketConnection(WebSocketConnectionOptions options);

    void Connect();
    void Disconnect();
    void Send(std::string text);
    bool IsConnected() const;

    Signal<> Opened;
    Signal<int, std::string> Closed;
    // The failure and its message.
    Signal<std::exception_ptr, std::string> Failed;
    // The frame's content, and whether it carried bytes instead of text.
    Signal<std::string, bool> MessageReceived;

private:
    void Log(WebSocketLogLevel level, const std::string& message) const;

    WebSocketConnectionOptions _options;
    Shared<WebSocket> _socket;
};

// The connection's level for the library's level.
WebSocketLogLevel ToWebSocketLogLevel(ApiLogLevel level);

namespace Interfaces {

class ITwoWayApiClientListener {
public:
    virtual ~ITwoWayApiClientListener() = default;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected(int code, const std::string& reason) = 0;
    virtual void OnTransportError(std::exception_ptr exception, const std::string& message) = 0;
    virtual void OnAuthorizationCompleted(bool succeeded) = 0;
    virtual void OnRawMessageReceived(const std::string& message) = 0;
    virtual void OnRawMessageReceived(const std::vector<std::uint8_t>& message) = 0;
    virtual void OnMessageReceived(const ChatRecords::GeneralizedMessage& message) = 0;
    virtual void OnMessageUpdateReceived(const ChatRecords::UpdateMessage& message) = 0;
    virtual void OnMessageDeleteReceived(const ChatRecords::DeleteMessage& message) = 0;
    virtual void OnUpdateProfileReceived(const ChatRecords::UpdateProfileMessage& message) = 0;
    virtual void OnErrorMessageReceived(const ChatRecords::ErrorMessage& message) = 0;
    virtual void OnMessageHistoryReceived(const ChatRecords::HistoryResponseMessage& message) = 0;
};

// Called from one thread at a time; the listener hears on the thread of the websocket's events.
class ITwoWayApiClient {
public:
    virtual ~ITwoWayApiClient() = default;
    virtual bool IsConnected() const = 0;
    virtual void RegisterEventListener(Shared<ITwoWayApiClientListener> listener) = 0;
    // Read when the connection is made, so it must come before `Connect`.
    virtual void RegisterLogger(Shared<IWebSocketLogger> logger) = 0;
    // Works once per client.
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual void Send(Corvane::Domain::Guid clientId, std::string message) = 0;
    virtual void SendReport(Corvane::Domain::Guid clientMessageId) = 0;
    virtual void SendDeleteCommand(Corvane::Domain::Guid clientMessageId) = 0;
    virtual void RequestMessageHistory(DateTime startTime) = 0;
};

} // namespace Interfaces

using Interfaces::ITwoWayApiClient;
using Interfaces::ITwoWayApiClientListener;

class WebSocketApiClient final : public Object, public ITwoWayApiClient {
public:
    // Throws an ArgumentError for a credential that is no client root.
    explicit WebSocketApiClient(const Shared<IApiCredential>& credential);

    bool IsConnected() const override;
    void RegisterEventListener(Shared<ITwoWayApiClientListener> listener) override;
    void RegisterLogger(Shared<IWebSocketLogger> logger) override;
    void Connect() override;
    void Disconnect() override;
    void Send(Corvane::Domain::Guid clientId, std::string message) override;
    void SendReport(Corvane::Domain::Guid clientMessageId) override;
    void SendDeleteCommand(Corvane::Domain::Guid clientMessageId) override;
    void RequestMessageHistory(DateTime startTime) override;

private:
    static Routine ConnectRoutine(Shared<WebSocketApiClient> self);
    static Routine AuthorizeRoutine(Shared<WebSocketApiClient> self);

    void OnOpened();
    void OnMessage(const std::string& message, bool isBinary);
    void OnClosed(int code, const std::string& reason);
    void OnError(std::exception_ptr exception, const std::string& message);
    void Deliver(const ChatMessage& message, const std::string& text);
    void SendMessage(const ChatMessage& message);

    Shared<IApiCredentialExtended> _credential;
    ChatTextMessageBuilder _chatMessageBuilder;
    Shared<ChatSocketConnection> _socket;
    Shared<ITwoWayApiClientListener> _listener;
    Shared<IWebSocketLogger> _logger;
    bool _connectExecuted = false;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::TwoWay {
Shared<ITwoWayApiClient> CreateChat(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::TwoWay
