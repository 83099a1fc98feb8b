/*
 * Checks how an HTTP answer becomes a value or an error for its caller. A body goes through
 * DeserializeResponse into a Result, a transport error goes through ToApiError into an ApiError,
 * and PipeToSdkResponse converts a whole Result at once. The ErrorPipeExtensions helpers are tried
 * on a plain Result of int and string. Each test builds its input by hand and shares nothing with
 * the others.
 */
#include "backend_client/results/api_response_extensions.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::ApiResponseExtensions;
using Corvane::Domain::Global::ErrorCode;
using Corvane::Domain::Identity::TokenViewModel;

using TransportResult = Result<Shared<TokenViewModel>, HttpResponseError>;

class ClientResultTest : public EngineTest {};

TEST_F(ClientResultTest, OnlyAValidationAnswerOfA400LendsItsErrorCodes) {
    // Codes keep their order and their repeats: 20, 27, 20 must come out as three entries. The
    // last two errors have no Message and still count.
    const std::string twoErrors =
        R"({"Errors": [{"PropertyName": "Login", "Error": 20, "Message": "no"},
                       {"PropertyName": "Version", "Error": 27},
                       {"PropertyName": "Login", "Error": 20}]})";
    struct Case {
        int Code;
        std::optional<std::string> Content;
        // nullopt means that no list is set at all, which differs from an empty list: an empty
        // "Errors" array must give nullopt too.
        std::optional<List<ErrorCode>> Codes;
    };
    const List<Case> cases{
        {400, twoErrors,
         List<ErrorCode>{ErrorCode::InvalidCredentials, ErrorCode::InvalidVersion,
                         ErrorCode::InvalidCredentials}},
        {400, R"({"Errors": [{"Error": 120}]})", List<ErrorCode>{static_cast<ErrorCode>(120)}},
        {400, "", std::nullopt},
        {400, "  ", std::nullopt},
        {400, "not json", std::nullopt},
        {400, R"({"Errors": []})", std::nullopt},
        {400, R"({"Errors": null})", std::nullopt},
        {400, "[1, 2]", std::nullopt},
        {401, twoErrors, std::nullopt},
        {500, "X", std::nullopt},
    };
    for (const Case& c : cases) {
        const HttpResponseError transport{.Code = c.Code, .Content = c.Content};
        const ApiError error = ToApiError(transport);
        EXPECT_EQ(error.ResponseCode, c.Code) << c.Content.value_or("");
        EXPECT_EQ(error.ErrorCodes, c.Codes) << c.Content.value_or("");
        EXPECT_EQ(error.Message, transport.ToString());
    }
}

TEST_F(ClientResultTest, ClientCodesPassUnchangedWithTheExceptionText) {
    const HttpResponseError transport{.Code = CustomHttpErrorCodes::SocketError,
                                      .Error = ExceptionToString(HttpRequestException("refused"))};
    const ApiError error = ToApiError(transport);
    // The number is written out, so renumbering SocketError fails here.
    EXPECT_EQ(error.ResponseCode, 902);
    EXPECT_EQ(error.ErrorCodes, std::nullopt);
    EXPECT_THAT(*error.Message, testing::HasSubstr(" Error = HttpRequestException: refused at "));
}

TEST_F(ClientResultTest, TextForms) {
    // The labels are printed even when their value is missing, so the text ends right after "Error
    // = ".
    EXPECT_EQ((HttpResponseError{.Code = 500, .Content = "X"}.ToString()),
              "HttpResponseError: Code = 500 Content = X Error = ");
    // A message of blanks counts as none, and missing codes leave no line either.
    EXPECT_EQ((ApiError{.ResponseCode = 404, .Message = " "}.ToString()),
              "API Error:\nResponseCode = 404\n");
    EXPECT_EQ(
        (ApiError{.ResponseCode = 400,
                  .ErrorCodes = List<ErrorCode>{ErrorCode::InvalidCredentials},
                  .Message = "M"}
             .ToString()),
        "API Error:\nResponseCode = 400\nErrorCodes = [ InvalidCredentials ]\nMessage = M\n\n");
    // Each pair ends with its own semicolon, the last one included.
    EXPECT_EQ(ErrorsToString({{"Login", ErrorCode::InvalidLogin, {}}, {"Id", ErrorCode::None, {}}}),
              "Login:InvalidLogin;Id:None;");
    EXPECT_EQ(ErrorsToString({}), "");
}

TEST_F(ClientResultTest, ASuccessIsToldByItsKindEvenWithoutAValue) {
    // The kind decides, not the value: a null token must not be taken for a failure.
    const auto empty = PipeToSdkResponse(TransportResult::CreateSuccess(nullptr));
    EXPECT_TRUE(empty.IsSuccess());
    EXPECT_FALSE(empty.Value());

    const auto none =
        PipeToSdkResponse(Result<EmptyResponse, HttpResponseError>::CreateSuccess({}));
    EXPECT_TRUE(none.IsSuccess());
    EXPECT_EQ(none.Value(), Void::Instance());

    const auto failed = PipeToSdkResponse(TransportResult::CreateFailure({.Code = 401}));
    EXPECT_TRUE(failed.IsFailure());
    EXPECT_EQ(failed.Error().ResponseCode, 401);
}

TEST_F(ClientResultTest, PipesMapTheirSideAndRejectAResultOfNeitherKind) {
    using IntResult = Result<int, std::string>;
    namespace Pipe = ErrorPipeExtensions;
    const auto doubled = [](int value) { return value * 2; };

    EXPECT_EQ(Pipe::PipeTo(IntResult::CreateSuccess(4), doubled).Value(), 8);
    EXPECT_EQ(Pipe::PipeTo(IntResult::CreateFailure("e"), doubled).Error(), "e");
    // A third function that returns a value maps the error: "e" has one letter and becomes 1.
    EXPECT_EQ(Pipe::PipeTo(IntResult::CreateFailure("e"), doubled,
                           [](const std::string& e) { return int(e.size()); })
                  .Error(),
              1);
    // A third function that returns nothing only watches: it runs once, and the failure is passed
    // on.
    int failures = 0;
    const auto kept = Pipe::PipeTo(IntResult::CreateFailure("e"), doubled,
                                   [&](const std::string&) { ++failures; });
    EXPECT_TRUE(kept.IsFailure());
    EXPECT_EQ(failures, 1);
    // Both functions give an int here, so the Result is left behind: "abc" becomes its length, 3.
    EXPECT_EQ(Pipe::PipeToValue(IntResult::CreateFailure("abc"), doubled,
                                [](const std::string& e) { return int(e.size()); }),
              3);
    EXPECT_EQ(Pipe::UnwrapOrDefault(IntResult::CreateFailure("e")), 0);
    EXPECT_EQ(Pipe::UnwrapOrException(IntResult::CreateSuccess(3)), 3);
    EXPECT_THROW(Pipe::UnwrapOrException(IntResult::CreateFailure("e")), Error);

    // A default-made Result is neither success nor failure. It must throw, since treating it as a
    // failure would let UnwrapOrDefault return a believable 0.
    EXPECT_THROW(Pipe::PipeTo(IntResult(), doubled), ArgumentError);
    EXPECT_THROW(Pipe::UnwrapOrDefault(IntResult()), ArgumentError);
    EXPECT_THROW(PipeToSdkResponse(TransportResult()), ArgumentError);
}

TEST_F(ClientResultTest, DecodingFailsApartForNothingAndForNonsense) {
    const auto answer = [](std::string body) { return HttpResponse{.Status = 200, .Body = body}; };
    // For a shared object these bodies hold nothing to decode, which is 903, and the body is
    // quoted back unchanged.
    for (const char* body : {"null", "", " \n"}) {
        const auto decoded = DeserializeResponse<Shared<TokenViewModel>>(answer(body));
        ASSERT_TRUE(decoded.IsFailure()) << body;
        EXPECT_EQ(decoded.Error().Code, 903);
        EXPECT_EQ(decoded.Error().Error, std::string("Parsing Error: Content = ") + body);
    }
    // An int has no null, so the "null" and "" that gave 903 above give 901, like text that cannot
    // be read.
    for (const char* body : {"null", "", "\"seven\""}) {
        const auto decoded = DeserializeResponse<int>(answer(body));
        ASSERT_TRUE(decoded.IsFailure()) << body;
        EXPECT_EQ(decoded.Error().Code, 901) << body;
    }
    EXPECT_EQ(DeserializeResponse<Shared<TokenViewModel>>(answer("{oops")).Error().Code, 901);
    EXPECT_EQ(DeserializeResponse<int>(answer("42")).Value(), 42);

    // Only the access token goes by a name unlike its member's; the other fields checked use the
    // member's own name.
    const auto token = DeserializeResponse<Shared<TokenViewModel>>(answer(
        R"({"access_token": "T", "EncodedUserId": 7, "AppVersion": "1.0", "IsTestUser": true})"));
    ASSERT_TRUE(token.IsSuccess());
    EXPECT_EQ(token.Value()->AccessToken, "T");
    EXPECT_EQ(token.Value()->EncodedUserId, 7);
    EXPECT_TRUE(token.Value()->IsTestUser);
}

} // namespace
} // namespace Testing
