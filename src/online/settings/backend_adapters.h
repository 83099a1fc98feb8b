// What the backend client needs of the game: whether the device is online, where its log goes,
// and one way to log the failure of a call.
#pragma once

#include "backend_client/http/api_http_client.h"
#include "backend_client/logging/logger_service.h"

#include <atomic>

namespace BackendApi {

using ApiClientSdk::ApiError;
using Corvane::Domain::Global::ErrorCode;

// Written by the main thread every frame, read by the client wherever it sends.
class InternetReachabilityProvider final : public ApiClientSdk::IInternetReachabilityProvider {
public:
    bool HasInternet() const override { return _hasInternet.load(); }
    void SetStatus(bool hasInternet) { _hasInternet.store(hasInternet); }

private:
    std::atomic<bool> _hasInternet = true;
};

// Passes the client's entries to the game's log. The client's texts carry no credentials.
class BackendApiLogger final : public ApiClientSdk::ILogger {
public:
    void LogInfo(const std::string& message) override;
    void LogRequest(const std::string& message) override;
    void LogResponse(const std::string& message) override;
    void LogWarning(const std::string& message) override;
    // The error object stays out of the log.
    void LogError(const std::string& message, const std::any& error) override;
    // Logged as an exception, with where it was raised.
    void LogCritical(const std::string& message) override;
};

// Failures that a caller expects (a refusal with only the given codes) are logged as errors,
// unexpected ones as exceptions. Never throws.
namespace ApiErrorExtensions {
void LogApiError(const ApiError& error);
void LogApiError(const ApiError& error, ErrorCode errorCodeException);
void LogApiError(const ApiError& error, const List<ErrorCode>& errorCodeExceptions);
Engine::Error BuildException(const ApiError& error);
} // namespace ApiErrorExtensions

} // namespace BackendApi
