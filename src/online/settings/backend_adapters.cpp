/*
 * Passes the backend client's messages to the game's log and decides whether a failed call is
 * logged as an error or as an exception. The overloads that take an `ApiError` differ only in the
 * test for an expected code, which they hand to one shared function that makes the choice.
 */
#include "online/settings/backend_adapters.h"

#include "core/text/string_utils.h"
#include "engine/base/stack_trace.h"

namespace BackendApi {
namespace {

constexpr int BadRequest = 400;

const Color RequestTagColor{0, 0, 1, 1};
const Color ResponseTagColor{0, 1, 0, 1};

} // namespace

void BackendApiLogger::LogInfo(const std::string& message) { Log::Info(message); }

void BackendApiLogger::LogRequest(const std::string& message) {
    Log::Info(StringUtils::AddColorTag("Backend request:", RequestTagColor) + " " + message);
}

void BackendApiLogger::LogResponse(const std::string& message) {
    Log::Info(StringUtils::AddColorTag("Backend response:", ResponseTagColor) + " " + message);
}

void BackendApiLogger::LogWarning(const std::string& message) { Log::Warning(message); }

void BackendApiLogger::LogError(const std::string& message, const std::any&) {
    Log::Error(message);
}

void BackendApiLogger::LogCritical(const std::string& message) {
    Log::Exception(Error(message + " at " + CurrentStackTrace()));
}

namespace ApiErrorExtensions {
namespace {

// `isExpected` is asked only about the codes of a 400. A response code that neither branch below
// names, such as 500, is logged as an error.
void LogBy(const ApiError& error, const std::function<bool(ErrorCode)>& isExpected) {
    try {
        bool asError = true;
        if (error.ResponseCode == BadRequest) {
            const bool hasCodes = error.ErrorCodes && !error.ErrorCodes->IsEmpty();
            // One unexpected code is enough for an exception: with A expected, a 400 with A alone
            // is an error, one with A and B an exception. A 400 without codes is an exception too.
            asError = hasCodes && error.ErrorCodes->All(isExpected);
        } else if (error.ResponseCode == ApiClientSdk::CustomHttpErrorCodes::GenericError ||
                   error.ResponseCode == ApiClientSdk::CustomHttpErrorCodes::ParsingError) {
            asError = false;
        }
        if (asError) return Log::Error(error.ToString());
        Log::Exception(BuildException(error));
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
}

} // namespace

void LogApiError(const ApiError& error) { LogApiError(error, ErrorCode::None); }

void LogApiError(const ApiError& error, ErrorCode errorCodeException) {
    LogBy(error, [errorCodeException](ErrorCode code) {
        // `None` stands for no expected code, so it matches nothing, even a `None` among the
        // error's own codes.
        return errorCodeException != ErrorCode::None && code == errorCodeException;
    });
}

void LogApiError(const ApiError& error, const List<ErrorCode>& errorCodeExceptions) {
    // The list can be captured by reference because `LogBy` uses the test only before it returns.
    LogBy(error,
          [&errorCodeExceptions](ErrorCode code) { return errorCodeExceptions.Contains(code); });
}

Engine::Error BuildException(const ApiError& error) { return Engine::Error(error.ToString()); }

} // namespace ApiErrorExtensions

} // namespace BackendApi
