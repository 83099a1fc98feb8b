/*
 * Converts HTTP failures into the errors that SDK callers see, and supports the decoding of answer
 * bodies. `PipeToSdkResponse` sends a failure through `ToApiError`, which looks for validation
 * codes in the body of a 400 with `ToValidationResult`. That lookup swallows parsing errors
 * because the codes are optional, whereas `ParseAnswer` throws.
 */
#include "backend_client/results/api_response_extensions.h"

#include "engine/data/codec.h"

namespace ApiClientSdk {

void ThrowOutOfRange(std::string_view argument) {
    throw ArgumentError(
        Format("Specified argument was out of the range of valid values. (Parameter '{0}')",
               std::string(argument)));
}

const Void& Void::Instance() {
    static const Void instance;
    return instance;
}

// `IsNotSent` is not listed, so it does not appear in JSON written from these fields.
void HttpResponseError::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Code, Content, Error); }

std::string HttpResponseError::ToString() const {
    return Format("HttpResponseError: Code = {0} Content = {1} Error = {2}", Code,
                  Content.value_or(""), Error.value_or(""));
}

// Code 400 with error codes A and B gives the lines "API Error:", "ResponseCode = 400" and
// "ErrorCodes = [ A B ]". An empty code list or a blank message adds no line.
std::string ApiError::ToString() const {
    std::string text = "API Error:\n";
    text += Format("ResponseCode = {0}\n", ResponseCode);
    if (ErrorCodes && !ErrorCodes->IsEmpty()) {
        text += "ErrorCodes = [ ";
        for (const Corvane::Domain::Global::ErrorCode code : *ErrorCodes)
            text += NameOf(code) + " ";
        text += "]\n";
    }
    if (Message && !IsBlank(*Message)) text += "Message = " + *Message + "\n\n";
    return text;
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ApiResponseExtensions {

namespace {
constexpr int BadRequest = 400;
}

std::string ExceptionToString(const std::exception& e) {
    return TypeName(typeid(e)) + ": " + e.what() + " at ";
}

// The message is the full text of the HTTP error, body included, so the details remain there even
// when no codes can be read. A 500 gets no codes whatever its body holds.
ApiError ToApiError(const HttpResponseError& responseError) {
    ApiError error{.ResponseCode = responseError.Code,
                   .Message = responseError.ToString(),
                   .IsNotSent = responseError.IsNotSent};
    if (responseError.Code != BadRequest || !responseError.Content ||
        IsBlank(*responseError.Content))
        return error;
    const std::optional<ValidationResult> validation = ToValidationResult(responseError.Content);
    if (!validation || validation->Succeeded()) return error;
    error.ErrorCodes =
        validation->Errors->Select([](const PropertyResult& property) { return property.Error; });
    return error;
}

// Gives nothing for absent text, malformed JSON, JSON that is not an object, or an object whose
// members do not fit, since a 400 may carry any body.
std::optional<ValidationResult> ToValidationResult(const std::optional<std::string>& error) {
    if (!error) return std::nullopt;
    try {
        const Json json = Json::Parse(*error);
        if (!json.IsObject()) return std::nullopt;
        ValidationResult result;
        FillFromJson(result, json);
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Two errors give "Name1:Code1;Name2:Code2;", with the last semicolon kept; an empty list gives
// empty text.
std::string ErrorsToString(const List<PropertyResult>& errors) {
    std::string text;
    for (const PropertyResult& property : errors)
        text += Format("{0}:{1};", property.PropertyName.value_or(""), NameOf(property.Error));
    return text;
}

Result<Void, ApiError> PipeToSdkResponse(const Result<EmptyResponse, HttpResponseError>& response) {
    return ErrorPipeExtensions::PipeTo(
        response, [](const EmptyResponse&) { return Void::Instance(); }, &ToApiError);
}

namespace Detail {

HttpResponseError ParsingFailure(const std::string& body) {
    return {.Code = CustomHttpErrorCodes::ParsingError,
            .Error = "Parsing Error: Content = " + body};
}

HttpResponseError GenericFailure(const std::exception& e) {
    return {.Code = CustomHttpErrorCodes::GenericError, .Error = ExceptionToString(e)};
}

// An empty body and "null" both count as an answer without a value. Malformed text such as "{"
// returns false, so that a broken body is not mistaken for an absent value.
bool IsNullAnswer(const std::string& body) {
    if (IsBlank(body)) return true;
    try {
        return Json::Parse(body).IsNull();
    } catch (const FormatError&) {
        return false;
    }
}

// Unlike `IsNullAnswer`, this treats a blank body as an error. Both failures are a `FormatError`,
// so a caller can handle them alike.
Json ParseAnswer(const std::string& body) {
    if (IsBlank(body)) throw FormatError("The answer is empty");
    try {
        return Json::Parse(body);
    } catch (const FormatError&) {
        // The parser quotes the text where it stopped, which may be inside a token; the failure
        // goes to the log, so it says only how much came.
        throw FormatError(Format("The answer of {0} bytes is not valid JSON", body.size()));
    }
}

} // namespace Detail

} // namespace ApiClientSdk::ApiResponseExtensions
