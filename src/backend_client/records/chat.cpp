#include "backend_client/records/chat.h"

namespace Corvane::Domain {

WIRE_DESCRIBE(Chat::ChatMessageViewModel, ClientId, GuildId, MessageType, SenderType, Sender,
              Message, Timestamp, ReportsCount);
WIRE_DESCRIBE(Chat::ServiceMessagePayload, Token, ProfileId, UserName, GuildLevel, PrestigeLevel);
WIRE_DESCRIBE(Chat::MessageBase, MessageType);

// Each message class: the base's member, then its own.
#define CHAT_MESSAGE_DESCRIBE(Type, ...)                                                           \
    void Chat::Type::Describe(Fields& fields) {                                                    \
        MessageBase::Describe(fields);                                                             \
        WIRE_MEMBERS(fields, __VA_ARGS__)                                                          \
    }                                                                                              \
    static_assert(true)

CHAT_MESSAGE_DESCRIBE(TokenMessage, Token);
CHAT_MESSAGE_DESCRIBE(ErrorMessage, Errors);
CHAT_MESSAGE_DESCRIBE(UserTextMessage, ClientId, Message);
CHAT_MESSAGE_DESCRIBE(GeneralizedMessage, Message);
CHAT_MESSAGE_DESCRIBE(UpdateMessage, Message);
CHAT_MESSAGE_DESCRIBE(HistoryRequestMessage, StartTime);
CHAT_MESSAGE_DESCRIBE(HistoryResponseMessage, Messages);
CHAT_MESSAGE_DESCRIBE(ReportMessage, ClientMessageId);
CHAT_MESSAGE_DESCRIBE(DeleteMessage, ClientMessageId);
CHAT_MESSAGE_DESCRIBE(UpdateProfileMessage, Message);

void Chat::AuthResponseMessage::Describe(Fields& fields) {
    MessageBase::Describe(fields);
    WIRE_MEMBERS(fields, Error)
    ReadOnly<bool> succeeded{Succeeded()};
    fields("Succeeded", succeeded);
}

bool Chat::AuthResponseMessage::Succeeded() const { return !Error || IsBlank(*Error); }

WIRE_DESCRIBE(Chat::ChatEventEditModel, GuildId, SenderType, SenderName, Message);
WIRE_DESCRIBE(Chat::ChatForceUpdateProfileEditModel, UserId, GuildId);
WIRE_DESCRIBE(Chat::ChatNotificationEditModel, GuildId, Message);

WIRE_DESCRIBE(Monitoring::HealthCheckResultViewModel, Result, Duration);
WIRE_DESCRIBE(Monitoring::EndpointHealthState, EndpointName, State);
WIRE_DESCRIBE(Monitoring::HealthCheckDetailedResultViewModel, EndpointsHealth);

} // namespace Corvane::Domain
