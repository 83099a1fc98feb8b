/*
 * Turns guild chat messages into JSON text and back. Writing visits the variant and serialises
 * whichever class it holds. Reading takes two passes: the first reads only `MessageType`, which
 * picks a reader from a table filled in the constructor, and the second reads the whole text as
 * that class. Text that cannot be read gives nothing instead of an exception.
 */
#include "backend_client/clients/chat_message_builder.h"

#include "backend_client/results/api_response_extensions.h"

namespace ApiClientSdk {

using ChatRecords::ChatTransportMessageType;

namespace {

// Does not catch anything itself: a parse error travels up to the `catch` in `Parse`.
template <class T> std::optional<ChatMessage> ReadAs(const std::string& text) {
    T message;
    FillFromJson(message, Json::Parse(text));
    return ChatMessage(std::move(message));
}

} // namespace

ChatTransportMessageType TypeOf(const ChatMessage& message) {
    return std::visit([](const auto& each) { return each.MessageType; }, message);
}

ChatTextMessageBuilder::ChatTextMessageBuilder(Shared<LoggerService> logger)
    : _logger(std::move(logger)) {
    using Type = ChatTransportMessageType;
    // `Default` belongs to no message class, so its reader gives nothing; the entry is there to
    // pass the check below.
    _parsers = {
        {Type::Default, [](const std::string&) { return std::optional<ChatMessage>(); }},
        {Type::Token, &ReadAs<ChatRecords::TokenMessage>},
        {Type::AuthResponse, &ReadAs<ChatRecords::AuthResponseMessage>},
        {Type::Error, &ReadAs<ChatRecords::ErrorMessage>},
        {Type::UserText, &ReadAs<ChatRecords::UserTextMessage>},
        {Type::Generalized, &ReadAs<ChatRecords::GeneralizedMessage>},
        {Type::Update, &ReadAs<ChatRecords::UpdateMessage>},
        {Type::HistoryRequest, &ReadAs<ChatRecords::HistoryRequestMessage>},
        {Type::HistoryResponse, &ReadAs<ChatRecords::HistoryResponseMessage>},
        {Type::Report, &ReadAs<ChatRecords::ReportMessage>},
        {Type::Delete, &ReadAs<ChatRecords::DeleteMessage>},
        {Type::UpdateProfile, &ReadAs<ChatRecords::UpdateProfileMessage>},
    };
    // Walks the whole enum, so a member added without a reader stops construction instead of
    // having its frames dropped unnoticed later.
    for (const auto& member : EnumTableOf(Type{}).Members()) {
        const auto type = static_cast<Type>(member.Value);
        if (!_parsers.Contains(type))
            throw StateError(Format("Chat message parser wasn't found for type {0}.", type));
    }
}

std::string ChatTextMessageBuilder::Build(const ChatMessage& message) const {
    return std::visit([](const auto& each) { return Corvane::Domain::ToWireText(each); }, message);
}

std::optional<ChatMessage> ChatTextMessageBuilder::Parse(const std::string& message) const {
    try {
        ChatRecords::MessageBase head;
        const Json json = Json::Parse(message);
        // The JSON text `null` gives nothing and is not logged, whereas malformed text throws and
        // is.
        if (json.IsNull()) return std::nullopt;
        FillFromJson(head, json);
        const Parser* parser = _parsers.Find(head.MessageType);
        // A number outside the enum can still arrive in a frame; it is skipped without a log
        // entry.
        if (!parser) return std::nullopt;
        return (*parser)(message);
    } catch (const std::exception& e) {
        _logger->LogError("ChatTextMessageBuilder. " + ApiResponseExtensions::ExceptionToString(e),
                          std::current_exception());
        return std::nullopt;
    }
}

} // namespace ApiClientSdk
