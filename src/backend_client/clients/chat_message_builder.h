// The guild chat's frames: each is the JSON text of one transport message, whose `MessageType`
// says which message class it holds.
#pragma once

#include "backend_client/logging/logger_service.h"
#include "backend_client/records/chat.h"

#include <variant>

namespace ApiClientSdk {

namespace ChatRecords = Corvane::Domain::Chat;

// One message of any class.
using ChatMessage = std::variant<
    ChatRecords::TokenMessage, ChatRecords::AuthResponseMessage, ChatRecords::ErrorMessage,
    ChatRecords::UserTextMessage, ChatRecords::GeneralizedMessage, ChatRecords::UpdateMessage,
    ChatRecords::HistoryRequestMessage, ChatRecords::HistoryResponseMessage,
    ChatRecords::ReportMessage, ChatRecords::DeleteMessage, ChatRecords::UpdateProfileMessage>;

// The number that a message carries.
ChatRecords::ChatTransportMessageType TypeOf(const ChatMessage& message);

namespace Interfaces {

class IChatMessageBuilder {
public:
    virtual ~IChatMessageBuilder() = default;
    virtual std::string Build(const ChatMessage& message) const = 0;
    // Nothing for text that is no message, or a message of no class.
    virtual std::optional<ChatMessage> Parse(const std::string& message) const = 0;
};

} // namespace Interfaces

using Interfaces::IChatMessageBuilder;

class ChatTextMessageBuilder final : public IChatMessageBuilder {
public:
    using Parser = std::function<std::optional<ChatMessage>(const std::string&)>;

    // Throws a StateError when a message type has no reader.
    explicit ChatTextMessageBuilder(Shared<LoggerService> logger);

    std::string Build(const ChatMessage& message) const override;
    std::optional<ChatMessage> Parse(const std::string& message) const override;

private:
    Map<ChatRecords::ChatTransportMessageType, Parser> _parsers;
    Shared<LoggerService> _logger;
};

} // namespace ApiClientSdk
