/*
 * Covers the assembly of a request: joining host and endpoint, adding the query, filling path
 * parameters, attaching a body and printing the request for the log. The helpers that take a
 * builder hand one back, so calls nest, and Build then yields the method, address, headers and
 * body to compare. Escaping differs by place, and the tests fix each variant: query values, path
 * segments and form bodies. Nothing is sent here; the checks read only the addresses, the built
 * requests and the log text.
 */
#include "backend_client/http/api_request_extensions.h"
#include "backend_client/records/global.h"
#include "backend_client/records/guild.h"
#include "backend_client/records/identity.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::ApiRequestExtensions;
using namespace ApiClientSdk::UriExtensions;
using namespace Corvane::Domain::Identity;

class RequestBuildingTest : public EngineTest {};

TEST_F(RequestBuildingTest, AddressesJoinWithOneSlash) {
    // The four pairs have no slash, one or several at the seam, and all must give the same
    // address.
    for (const auto& [host, endpoint] :
         List<std::pair<std::string, std::string>>{{"https://id.example", "/connect/token"},
                                                   {"https://id.example/", "/connect/token"},
                                                   {"https://id.example//", "connect/token"},
                                                   {"https://id.example", "//connect/token"}})
        EXPECT_EQ(BuildUri(host, endpoint), "https://id.example/connect/token");
    EXPECT_EQ(CleanHost("https://w.example///"), "https://w.example");
}

TEST_F(RequestBuildingTest, QueryValuesAreEscapedAndComeBeforeTheFragment) {
    const Map<std::string, std::string> query{{"name", "a&b=c+d: e"}, {"page", "2"}};
    // Characters with a meaning in a query are escaped, or the value would split: a bare & would
    // start a new parameter and a bare + could be read as a space. The space itself becomes %20.
    EXPECT_EQ(AddQueryString("https://w/x", query), "https://w/x?name=a%26b%3Dc%2Bd%3A%20e&page=2");
    // An address that already has a query is extended with & instead of a second question mark.
    // The new part goes before #top, since anything after the # belongs to the fragment and is not
    // sent to the server.
    EXPECT_EQ(AddQueryString("https://w/x?v=1#top", query),
              "https://w/x?v=1&name=a%26b%3Dc%2Bd%3A%20e&page=2#top");
    // An empty value still keeps its name and equals sign.
    EXPECT_EQ(AddQueryString("https://w/x", {{"empty", ""}}), "https://w/x?empty=");

    const auto builder =
        WithQueryParams(CreateDefaultRequestBuilder(HttpMethod::Get, "https://w/x"), {{"id", "7"}});
    EXPECT_EQ(builder->GetUrl(), "https://w/x?id=7");
    EXPECT_EQ(builder->Build().Url, "https://w/x?id=7");
}

TEST_F(RequestBuildingTest, PathParametersAreFilledOrDropped) {
    // Each occurrence of the placeholder is replaced, not just the first.
    EXPECT_EQ(SetParam("/v1/users/{id}/mail/{id}", "id", std::int64_t{12}, true),
              "/v1/users/12/mail/12");
    // The last argument says whether the value is required. An absent optional value only removes
    // the placeholder and leaves the slash before it; an absent required one throws.
    EXPECT_EQ(SetParam("/v1/events/{id}", "id", std::optional<std::string>(), false),
              "/v1/events/");
    EXPECT_THROW(SetParam("/v1/events/{id}", "id", std::optional<std::string>(), true),
                 ArgumentError);
}

// A value fills one path segment and nothing else: it cannot climb to another endpoint, start a
// query or a fragment, or stand for the segment itself or the one above.
TEST_F(RequestBuildingTest, APathParameterStaysOneSegment) {
    const std::string path = "/api/v1/mailbox/updateLocalization/{key}";
    // Letters, digits and the marks . _ ~ - pass unchanged, and the rest is percent-encoded. In
    // ../../coins the slashes become %2F, so the dots remain part of one segment and no longer
    // climb.
    for (const auto& [value, filled] :
         List<std::pair<std::string, std::string>>{{"welcome.mail_2~", "welcome.mail_2~"},
                                                   {"../../coins", "..%2F..%2Fcoins"},
                                                   {"a/b", "a%2Fb"},
                                                   {"x?Amount=900", "x%3FAmount%3D900"},
                                                   {"x#top", "x%23top"},
                                                   {"50% off", "50%25%20off"},
                                                   {"...", "..."}})
        EXPECT_EQ(SetParam(path, "key", value, true),
                  "/api/v1/mailbox/updateLocalization/" + filled)
            << value;
    // Escaping leaves dots alone, so these two would still mean the current or the parent segment.
    // They have to be refused outright, while three dots are an ordinary name.
    for (const std::string value : {".", ".."})
        EXPECT_THROW(SetParam(path, "key", value, true), ArgumentError) << value;
    EXPECT_EQ(SetParam("/v1/guilds/{guildId}", "guildId", std::int64_t{-4}, true), "/v1/guilds/-4");
}

TEST_F(RequestBuildingTest, AFormCarriesNamesTextsAndLeavesAbsentMembersOut) {
    const RequestTokenModel model{.Grant_Type = "password",
                                  .Login = "inn keeper",
                                  .Password = "p&ss=1",
                                  .Scope = "openid inn",
                                  .ApplicationType = ApplicationType::Quenmark,
                                  .Platform = Platform::Android,
                                  .Version = "1.4.0",
                                  .IsTestUser = false};
    const auto builder = WithFormUrlEncodedContentModel(
        CreateDefaultRequestBuilder(HttpMethod::Post, "https://id/connect/token"), &model);
    const HttpRequest request = builder->Build();
    EXPECT_EQ(request.Method, "POST");
    // Form encoding turns a space into +, unlike the %20 used in the query.
    EXPECT_EQ(request.Body,
              "Grant_Type=password&Login=inn+keeper&Password=p%26ss%3D1&Scope=openid+inn"
              "&ApplicationType=Quenmark&Platform=Android&Version=1.4.0&IsTestUser=False");
    EXPECT_EQ(request.Headers.At("Content-Type"), "application/x-www-form-urlencoded");
    // The collection has nine entries but the body only eight fields: the absent member is still
    // listed here and is dropped when the body is written.
    EXPECT_EQ(GetPropertiesKeyValueCollection(model).Count(), 9);
}

TEST_F(RequestBuildingTest, NothingToSendGivesNoBody) {
    const DeleteUserModel nobody{};
    const auto form = WithFormUrlEncodedContentModel(
        CreateDefaultRequestBuilder(HttpMethod::Post, "https://id/delete"), &nobody);
    const auto json = WithJsonContent(CreateDefaultRequestBuilder(HttpMethod::Put, "https://w/p"),
                                      std::string("  "));
    // A model without values and a text of blanks both count as nothing to send. The Content-Type
    // must then be missing as well, not merely the body.
    for (const auto& builder : {form, json}) {
        const HttpRequest request = builder->Build();
        EXPECT_EQ(request.Body, "");
        EXPECT_FALSE(request.Headers.Contains("Content-Type"));
    }
    const auto sent = WithJsonContent(CreateDefaultRequestBuilder(HttpMethod::Put, "https://w/p"),
                                      std::string("{\"A\":1}"));
    // Build is called twice on the same builder, so it must not use up the content.
    EXPECT_EQ(sent->Build().Body, "{\"A\":1}");
    EXPECT_EQ(sent->Build().Headers.At("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(RequestBuildingTest, TheLogTextNeverShowsATokenOrAPassword) {
    const auto bearer = WithJsonContent(
        WithToken(CreateDefaultRequestBuilder(HttpMethod::Post, "https://w/progress"),
                  "secret-token"),
        std::string("{\"Stars\":3}"));
    const std::string bearerText = bearer->ToString();
    EXPECT_THAT(bearerText, testing::HasSubstr("Url = POST: https://w/progress"));
    EXPECT_THAT(bearerText, testing::HasSubstr("Content = {\"Stars\":3}"));
    // The token is set on the builder, yet the log text may show only the method, address and
    // content.
    EXPECT_THAT(bearerText, testing::Not(testing::HasSubstr("secret-token")));

    const RequestTokenModel model{.Login = "keeper", .Password = "hunter2"};
    // The password enters twice, in the form body and as the request's credentials. The log text
    // has to leave it out in both places, while the user name stays readable.
    const auto basic = WithPassword(
        WithFormUrlEncodedContentModel(
            CreateDefaultRequestBuilder(HttpMethod::Post, "https://id/connect/token"), &model),
        "keeper", "hunter2");
    const std::string basicText = basic->ToString();
    EXPECT_THAT(basicText, testing::HasSubstr("Username = keeper"));
    EXPECT_THAT(basicText, testing::Not(testing::HasSubstr("hunter2")));
}

} // namespace
} // namespace Testing
