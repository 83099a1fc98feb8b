// Turning the transport's results into the client's public ones, decoding answers, and the text
// forms of failures that the logs carry.
#pragma once

#include "backend_client/results/errors.h"
#include "backend_client/results/result.h"
#include "core/prelude.h"
#include "engine/platform/network.h"

#include <optional>

namespace ApiClientSdk::ApiResponseExtensions {

using Corvane::Domain::Global::PropertyResult;
using Corvane::Domain::Global::ValidationResult;

// "Class: message at trace". Exceptions carry no trace here, so the text ends after " at ".
std::string ExceptionToString(const std::exception& e);

// A 400 answer with a validation result lends its codes; anything else keeps only the status.
ApiError ToApiError(const HttpResponseError& responseError);
// Absent for a text that is no validation result.
std::optional<ValidationResult> ToValidationResult(const std::optional<std::string>& error);
// "Name:Code;" for each.
std::string ErrorsToString(const List<PropertyResult>& errors);

template <class T>
Result<T, ApiError> PipeToSdkResponse(const Result<T, HttpResponseError>& response) {
    return ErrorPipeExtensions::PipeTo(response, [](const T& value) { return value; }, &ToApiError);
}
Result<Void, ApiError> PipeToSdkResponse(const Result<EmptyResponse, HttpResponseError>& response);

namespace Detail {

// Numbers and dates must be in the body; anything else may also come as null, which is a failure
// of its own.
template <class T>
inline constexpr bool IsPlainAnswer = std::is_arithmetic_v<T> || std::same_as<T, DateTime>;

HttpResponseError ParsingFailure(const std::string& body);
HttpResponseError GenericFailure(const std::exception& e);
bool IsNullAnswer(const std::string& body);
// Throws a FormatError for a body that is not JSON.
Json ParseAnswer(const std::string& body);

} // namespace Detail

// Decodes a success answer's body into T.
template <class T> Result<T, HttpResponseError> DeserializeResponse(const HttpResponse& response) {
    using Failure = Result<T, HttpResponseError>;
    try {
        if constexpr (!Detail::IsPlainAnswer<T>) {
            if (Detail::IsNullAnswer(response.Body))
                return Failure::CreateFailure(Detail::ParsingFailure(response.Body));
        }
        T value{};
        FillFromJson(value, Detail::ParseAnswer(response.Body));
        return Result<T, HttpResponseError>::CreateSuccess(std::move(value));
    } catch (const std::exception& e) {
        return Failure::CreateFailure(Detail::GenericFailure(e));
    }
}

template <class T>
Task<Result<T, HttpResponseError>> DeserializeResponseAsync(HttpResponse response) {
    co_return DeserializeResponse<T>(response);
}

} // namespace ApiClientSdk::ApiResponseExtensions
