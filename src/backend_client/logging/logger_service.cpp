#include "backend_client/logging/logger_service.h"

#include "engine/base/process.h"

namespace ApiClientSdk {

void LoggerService::SetLogger(Shared<ILogger> logger) {
    const std::lock_guard lock(_mutex);
    _logger = std::move(logger);
}

void LoggerService::SetLogLevel(ApiLogLevel logLevel) {
    const std::lock_guard lock(_mutex);
    _logLevel = logLevel;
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

Shared<ILogger> LoggerService::SinkFor(ApiLogLevel level) const {
    const std::lock_guard lock(_mutex);
    return _logLevel <= level ? _logger : _emptyLogger;
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Logging {
namespace {

struct LoggingState {
    Shared<LoggerService> Logger = Make<LoggerService>();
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
    Global<LoggingState>().LogLevel = logLevel;
    Logger()->SetLogLevel(logLevel);
}

} // namespace ApiClientSdk::ClientServices::Logging
