/*
 * Filters log entries by level and hands those that pass to the installed sink. A text entry asks
 * `SinkFor` for a sink and gets either the installed one or the empty one, so a filtered entry
 * needs no branch of its own. The mutex guards sink and level only while they are read or set; the
 * sink is called outside it and may therefore log again without a deadlock. The free functions at
 * the end keep one shared logger, plus a level that is applied again with each new sink.
 */
#include "backend_client/logging/logger_service.h"

#include "backend_client/http/api_request_builder.h"
#include "backend_client/results/api_response_extensions.h"
#include "engine/base/process.h"

namespace ApiClientSdk {

namespace {

// The whole name must match, whatever its case: "Password" is lowered to "password" and is
// dropped, as is the "access_token" of `TokenViewModel`.
bool IsSecretMember(const std::string& key) {
    const std::string lower = ToLower(key);
    return lower == "access_token" || lower == "accesstoken" || lower == "password";
}

// Drops matching members before it descends, so a secret goes together with whatever is nested in
// it. Plain values end the recursion.
void RemoveSecrets(Json& json) {
    if (json.IsArray()) {
        for (Json& item : json.Items()) RemoveSecrets(item);
    } else if (json.IsObject()) {
        json.GetMembers().RemoveAll(
            [](const Json::Member& member) { return IsSecretMember(member.Key); });
        for (Json::Member& member : json.GetMembers()) RemoveSecrets(member.Value);
    }
}

} // namespace

void LoggerService::SetLogger(Shared<ILogger> logger) {
    const std::lock_guard lock(_mutex);
    _logger = std::move(logger);
}

void LoggerService::SetLogLevel(ApiLogLevel logLevel) {
    const std::lock_guard lock(_mutex);
    _logLevel = logLevel;
}

bool LoggerService::IsLogged(ApiLogLevel level) const {
    const std::lock_guard lock(_mutex);
    return _logLevel <= level;
}

void LoggerService::LogRequest(const ApiRequestBuilder& requestBuilder) {
    if (IsLogged(ApiLogLevel::Debug)) LogRequest(requestBuilder.ToString());
}

void LoggerService::LogResponse(int statusCode, const std::string& url,
                                const std::function<std::string()>& writeJson) {
    // Past this point `writeJson` is called and its text parsed, which costs too much for an entry
    // that nobody reads.
    if (!IsLogged(ApiLogLevel::Debug)) return;
    std::string text;
    try {
        // Secrets are found by member name, so the text has to be parsed first. A standard
        // exception from any of these steps becomes a warning, and no response entry is written.
        Json json = Json::Parse(writeJson());
        RemoveSecrets(json);
        text = json.ToIndentedString();
    } catch (const std::exception& e) {
        return LogWarning("Exception during logging: " +
                          ApiResponseExtensions::ExceptionToString(e));
    }
    LogResponse(Format("Response successful: {0}: {1}: {2}", url, statusCode, text));
}

void LoggerService::LogInfo(const std::string& message) {
    SinkFor(ApiLogLevel::Info)->LogInfo(message);
}

void LoggerService::LogRequest(const std::string& message) {
    SinkFor(ApiLogLevel::Debug)->LogRequest(message);
}

void LoggerService::LogResponse(const std::string& message) {
    SinkFor(ApiLogLevel::Debug)->LogResponse(message);
}

void LoggerService::LogWarning(const std::string& message) {
    SinkFor(ApiLogLevel::Warning)->LogWarning(message);
}

void LoggerService::LogError(const std::string& message, const std::any& error) {
    SinkFor(ApiLogLevel::Error)->LogError(message, error);
}

void LoggerService::LogCritical(const std::string& message) {
    SinkFor(ApiLogLevel::Critical)->LogCritical(message);
}

// Levels rise from `Debug` to `Critical`: at `Warning` an error passes and an info entry gets the
// empty sink. The pointer is returned by value, so the sink outlives the call even when
// `SetLogger` replaces it meanwhile.
Shared<ILogger> LoggerService::SinkFor(ApiLogLevel level) const {
    const std::lock_guard lock(_mutex);
    return _logLevel <= level ? _logger : _emptyLogger;
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Logging {
namespace {

struct LoggingState {
    Shared<LoggerService> Logger = Make<LoggerService>();
    // Starts lower than the `Error` of a new `LoggerService`; `SetLogger` below carries it over.
    ApiLogLevel LogLevel = ApiLogLevel::Debug;
};

} // namespace

const Shared<LoggerService>& Logger() { return Global<LoggingState>().Logger; }

ApiLogLevel LogLevel() { return Global<LoggingState>().LogLevel; }

void SetLogger(const Shared<ILogger>& logger) {
    if (!logger) return;
    Logger()->SetLogger(logger);
    Logger()->SetLogLevel(LogLevel());
}

void SetLogLevel(ApiLogLevel logLevel) {
    // Kept here too, because `SetLogger` sets the logger's level from this copy.
    Global<LoggingState>().LogLevel = logLevel;
    Logger()->SetLogLevel(logLevel);
}

} // namespace ApiClientSdk::ClientServices::Logging
