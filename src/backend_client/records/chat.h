// The guild chat's websocket frames, each one JSON text of a transport message, with the chat's
// content records, the chat web service's edit models, and the backend's health-check answers.
#pragma once

#include "backend_client/records/guild.h"

namespace Corvane::Domain {

namespace Chat {

// Which message class a frame holds. `Default` has no class.
ENGINE_ENUM(ChatTransportMessageType, Default = 0, Token = 1, AuthResponse = 2, Error = 3,
            UserText = 4, Generalized = 5, Update = 6, HistoryRequest = 7, HistoryResponse = 8,
            Report = 9, Delete = 10, UpdateProfile = 11);
ENGINE_ENUM(ChatMessageType, ServiceMessage = 0, UserMessage = 1);
DOMAIN_PROTECTED_ENUM(ChatMessageType, NumericValue);
ENGINE_ENUM(ChatSenderType, MossburrowTeam = 0, User = 1);
DOMAIN_PROTECTED_ENUM(ChatSenderType, NumericValue);

// The tokens of the chat's service notices.
struct ChatNotificationTokens {
    static constexpr std::string_view GuildMemberAdded = "GuildMemberAdded";
    static constexpr std::string_view GuildMemberRemoved = "GuildMemberRemoved";
    static constexpr std::string_view GuildMemberLeft = "GuildMemberLeft";
    static constexpr std::string_view GuildLeaderChanged = "GuildLeaderChanged";
    static constexpr std::string_view GuildLevelReached = "GuildLevelReached";
    static constexpr std::string_view PlayerPrestigeLevelReached = "PlayerPrestigeLevelReached";
};

// One message of a guild chat.
struct ChatMessageViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Guid ClientId;
    std::int64_t GuildId = 0;
    ChatMessageType MessageType{};
    ChatSenderType SenderType{};
    std::optional<Worker::GuildMemberViewModel> Sender;
    WireText Message;
    DateTime Timestamp;
    int ReportsCount = 0;
};

// The content of a service notice.
struct ServiceMessagePayload {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Token;
    std::int64_t ProfileId = 0;
    WireText UserName;
    int GuildLevel = 0;
    int PrestigeLevel = 0;
};

// A made message carries its class's number; a read one takes the frame's.
struct MessageBase {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    ChatTransportMessageType MessageType{};
};

template <ChatTransportMessageType Type> struct TypedMessage : MessageBase {
    TypedMessage() { MessageType = Type; }
};

// Authorises the connection with the bearer token, which goes into no log.
struct TokenMessage : TypedMessage<ChatTransportMessageType::Token> {
    void Describe(Fields& fields);
    WireText Token;
};

struct AuthResponseMessage : TypedMessage<ChatTransportMessageType::AuthResponse> {
    void Describe(Fields& fields);
    // True unless `Error` holds more than white space.
    bool Succeeded() const;
    WireText Error;
};

struct ErrorMessage : TypedMessage<ChatTransportMessageType::Error> {
    void Describe(Fields& fields);
    WireList<Global::ErrorCode> Errors;
};

struct UserTextMessage : TypedMessage<ChatTransportMessageType::UserText> {
    void Describe(Fields& fields);
    // The sending client's own id for the message.
    Guid ClientId;
    WireText Message;
};

struct GeneralizedMessage : TypedMessage<ChatTransportMessageType::Generalized> {
    void Describe(Fields& fields);
    std::optional<ChatMessageViewModel> Message;
};

struct UpdateMessage : TypedMessage<ChatTransportMessageType::Update> {
    void Describe(Fields& fields);
    std::optional<ChatMessageViewModel> Message;
};

// Asks for the messages from `StartTime` back.
struct HistoryRequestMessage : TypedMessage<ChatTransportMessageType::HistoryRequest> {
    void Describe(Fields& fields);
    DateTime StartTime;
};

struct HistoryResponseMessage : TypedMessage<ChatTransportMessageType::HistoryResponse> {
    void Describe(Fields& fields);
    WireList<ChatMessageViewModel> Messages;
};

struct ReportMessage : TypedMessage<ChatTransportMessageType::Report> {
    void Describe(Fields& fields);
    Guid ClientMessageId;
};

struct DeleteMessage : TypedMessage<ChatTransportMessageType::Delete> {
    void Describe(Fields& fields);
    Guid ClientMessageId;
};

struct UpdateProfileMessage : TypedMessage<ChatTransportMessageType::UpdateProfile> {
    void Describe(Fields& fields);
    std::optional<Worker::PlayerProfileViewModel> Message;
};

// The chat web service's edit models.
struct ChatEventEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GuildId = 0;
    ChatSenderType SenderType{};
    WireText SenderName;
    WireText Message;
};

struct ChatForceUpdateProfileEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t UserId = 0;
    std::int64_t GuildId = 0;
};

struct ChatNotificationEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t GuildId = 0;
    WireText Message;
};

} // namespace Chat

namespace Monitoring {

ENGINE_ENUM(ApiHealthCheckState, Ok = 0, Failure = 1);

struct HealthCheckResultViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    ApiHealthCheckState Result{};
    TimeSpan Duration;
};

struct EndpointHealthState {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText EndpointName;
    ApiHealthCheckState State{};
};

struct HealthCheckDetailedResultViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<EndpointHealthState> EndpointsHealth;
};

} // namespace Monitoring

} // namespace Corvane::Domain
