// The client library's log. Nothing is written until the application has installed a sink.
#pragma once

#include "core/prelude.h"

#include <any>
#include <functional>
#include <mutex>

namespace ApiClientSdk {

class ApiRequestBuilder;

ENGINE_ENUM(ApiLogLevel, Debug, Info, Warning, Error, Critical);

// Called from any thread.
class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void LogInfo(const std::string& message) = 0;
    virtual void LogRequest(const std::string& message) = 0;
    virtual void LogResponse(const std::string& message) = 0;
    virtual void LogWarning(const std::string& message) = 0;
    virtual void LogError(const std::string& message, const std::any& error) = 0;
    virtual void LogCritical(const std::string& message) = 0;
};

class EmptyLoggerService final : public ILogger {
public:
    void LogInfo(const std::string&) override {}
    void LogRequest(const std::string&) override {}
    void LogResponse(const std::string&) override {}
    void LogWarning(const std::string&) override {}
    void LogError(const std::string&, const std::any&) override {}
    void LogCritical(const std::string&) override {}
};

// Passes on to its sink what its level allows.
class LoggerService final : public ILogger {
public:
    void SetLogger(Shared<ILogger> logger);
    void SetLogLevel(ApiLogLevel logLevel);
    bool IsLogged(ApiLogLevel level) const;

    // At debug level only; the text is not even made otherwise.
    void LogRequest(const ApiRequestBuilder& requestBuilder);
    // "Response successful: url: status: json", the JSON indented and without tokens or
    // passwords. `writeJson` gives the answer's JSON text; when it fails, a warning goes out
    // instead.
    void LogResponse(int statusCode, const std::string& url,
                     const std::function<std::string()>& writeJson);

    void LogInfo(const std::string& message) override;
    void LogRequest(const std::string& message) override;
    void LogResponse(const std::string& message) override;
    void LogWarning(const std::string& message) override;
    void LogError(const std::string& message, const std::any& error) override;
    void LogCritical(const std::string& message) override;

private:
    // The empty sink when entries of that level are filtered out.
    Shared<ILogger> SinkFor(ApiLogLevel level) const;

    const Shared<ILogger> _emptyLogger = Make<EmptyLoggerService>();
    mutable std::mutex _mutex;
    Shared<ILogger> _logger = _emptyLogger;
    ApiLogLevel _logLevel = ApiLogLevel::Error;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Logging {

// Ask on the main thread; the logger itself serves any thread.
const Shared<LoggerService>& Logger();
ApiLogLevel LogLevel();
// Ignores an absent logger. A sink that is installed before any level gets every entry.
void SetLogger(const Shared<ILogger>& logger);
void SetLogLevel(ApiLogLevel logLevel);

} // namespace ApiClientSdk::ClientServices::Logging
