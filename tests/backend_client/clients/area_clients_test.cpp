/*
 * Checks the small area clients against the fixture's fake backend, both the request that a call
 * sends and the result made from the answer. A test registers answers by path with Backend.On,
 * creates its clients from Root, waits for a call with Await and then reads the recorded requests
 * back. A later On for a path replaces the earlier answer, while the recorded requests of a test
 * keep adding up. Clients made from one Root share its token, so a new client goes on with the
 * token that an earlier call left.
 */
#include "backend_client/clients/ab_test_groups_client.h"
#include "backend_client/clients/client_fixture.h"
#include "backend_client/clients/coins_client.h"
#include "backend_client/clients/game_configs_client.h"
#include "backend_client/clients/generic_client.h"
#include "backend_client/clients/provider_account_client.h"
#include "backend_client/clients/user_attributes_client.h"

namespace Testing {
namespace {

using namespace ApiClientSdk;
using Corvane::Domain::Global::ErrorCode;
using Corvane::Domain::Identity::ApplicationType;
using Corvane::Domain::Identity::Platform;

class AreaClientsTest : public ClientFixture {};

// What reached the backend for one call.
struct Sent {
    std::string Method;
    std::string Path;
    // Stands without the question mark and still encoded, so a promo code is compared as
    // code=GIFT%205%266.
    std::string Query;
    std::string Body;
};

// Runs each call of a table and compares the request it added with the expected one, text for
// text. The order of the fields in a body and the nulls written out are therefore part of what is
// checked.
TEST_F(AreaClientsTest, EachOperationSendsItsOwnRequest) {
    const auto groups = ClientServices::ABTestGroups::Create(Root);
    const auto coins = ClientServices::Coins::Create(Root);
    const auto generic = ClientServices::Generic::Create(Root);
    const auto attributes = ClientServices::UserAttributes::Create(Root);
    Backend.On("/w/api/v1/abtestgroups", 200, "42");
    Backend.On("/w/api/v2/coins", 200, R"({"HardCoins": 5, "GuildCoins": 9})");
    Backend.On("/w/api/v1/promoCodes/use", 204, "");
    Backend.On("/w/api/v1/userAttributes", 204, "");
    Backend.On("/w/api/v1/userAttributes/batch", 204, "");

    const struct {
        std::function<bool()> Call;
        Sent Expected;
    } cases[] = {
        {[&] { return Await(groups->GetABTestGroupAsync()).Value() == 42; },
         {"GET", "/w/api/v1/abtestgroups", "", ""}},
        {[&] { return Await(groups->UpdateABTestGroupAsync(17)).Value() == 42; },
         {"POST", "/w/api/v1/abtestgroups", "groupId=17", ""}},
        {[&] { return Await(coins->GetCoinsAsync(CoinsType::Hard)).Value() == 5; },
         {"GET", "/w/api/v2/coins", "", ""}},
        {[&] {
             // The kind goes out as a number, Guild as 2, and the fields left unset as 0 and null.
             // The result 9 is the guild balance from the answer, not something worked out from
             // the amount -3.
             return Await(coins->UpdateCoinsAsync(
                              {.CoinsType = CoinsType::Guild, .Amount = -3, .Source = "shop"}))
                        .Value() == 9;
         },
         {"POST", "/w/api/v2/coins", "",
          R"({"CoinsType":2,"Amount":-3,"Source":"shop","OperationType":0,"TransactionId":null})"}},
        {[&] { return Await(generic->UsePromoCodeAsync("GIFT 5&6")).IsSuccess(); },
         {"POST", "/w/api/v1/promoCodes/use", "code=GIFT%205%266", ""}},
        {[&] {
             return Await(attributes->SetUserAttributeAsync("StarsAmount", "12", "stars"))
                 .IsSuccess();
         },
         {"POST", "/w/api/v1/userAttributes", "",
          R"({"AttributeName":"StarsAmount","Value":"12","Description":"stars"})"}},
        {[&] {
             // Gives b before a, which shows that the attributes are sent in the order given and
             // not sorted by name.
             return Await(attributes->SetUserAttributesAsync({{"b", "2"}, {"a", "1"}})).IsSuccess();
         },
         {"POST", "/w/api/v1/userAttributes/batch", "",
          R"({"Attributes":[{"AttributeName":"b","Value":"2","Description":null},)"
          R"({"AttributeName":"a","Value":"1","Description":null}]})"}},
        {[&] { return Await(attributes->SetUserAttributesAsync({})).IsSuccess(); },
         {"POST", "/w/api/v1/userAttributes/batch", "", R"({"Attributes":[]})"}},
    };
    for (const auto& each : cases) {
        // Some cases share a path. For the POST of the group the earlier GET has already been
        // recorded, so before is 1 and its own request is requests[1].
        const int before = Backend.CountOf(each.Expected.Path);
        EXPECT_TRUE(each.Call()) << each.Expected.Path;
        const auto requests = Backend.RequestsTo(each.Expected.Path);
        ASSERT_EQ(requests.Count(), before + 1) << each.Expected.Path;
        const auto& got = requests[before];
        EXPECT_EQ(got.Method, each.Expected.Method) << each.Expected.Path;
        EXPECT_EQ(got.Query, each.Expected.Query) << each.Expected.Path;
        EXPECT_EQ(got.Body, each.Expected.Body) << each.Expected.Path;
        // One token serves all the cases; a second token request would have brought tok-2.
        EXPECT_EQ(AuthorizationOf(got), "Bearer tok-1") << each.Expected.Path;
    }
}

TEST_F(AreaClientsTest, TheConfigurationsOfABuildNeedNoUser) {
    Backend.On("/w/api/v1/gameConfigs/build", 200, R"([{"Id": 4}, {"Id": 5}])");
    const auto configs = Await(ClientServices::GameConfigs::Create(Root)->GetConfigsForBuildAsync(
        {.Version = "1.4.0",
         .ApplicationType = ApplicationType::Quenmark,
         .Platform = Platform::Android}));
    ASSERT_TRUE(configs.IsSuccess());
    EXPECT_EQ(configs.Value().Count(), 2);
    const auto sent = Only("/w/api/v1/gameConfigs/build");
    // Both enums travel as their names here, unlike the kind of coins, which is sent as a number.
    EXPECT_EQ(sent.Query, "version=1.4.0&applicationType=Quenmark&platform=Android");
    EXPECT_EQ(AuthorizationOf(sent), "none");
    // The fixture has already set credentials, yet no token was requested: it is fetched later,
    // with a call that needs one.
    EXPECT_EQ(Backend.CountOf("/id/connect/token"), 0);
}

TEST_F(AreaClientsTest, TimeAndVersionComeAsTheBackendSaysThem) {
    const auto generic = ClientServices::Generic::Create(Root);
    Backend.On("/w/api/v1/currentTime", 200, R"("2025-03-05T07:08:09Z")");
    Backend.On("/w/api/v1/versions", 200, R"({"VersionState": 3, "Version": "1.5.0"})");
    const auto now = Await(generic->GetCurrentTimeAsync());
    ASSERT_TRUE(now.IsSuccess());
    EXPECT_EQ(now.Value(), DateTime(2025, 3, 5, 7, 8, 9, DateTimeKind::Utc));
    const auto version = Await(generic->GetVersionStateAsync());
    ASSERT_TRUE(version.IsSuccess());
    EXPECT_EQ(version.Value()->VersionState,
              Corvane::Domain::Worker::VersionState::NewVersionRequired);

    // An empty answer is a success without a record.
    Backend.On("/w/api/v1/versions", 204, "");
    const auto none = Await(generic->GetVersionStateAsync());
    EXPECT_TRUE(none.IsSuccess());
    // Success alone does not promise a record, so a caller has to test the value before reading
    // through it.
    EXPECT_FALSE(none.Value());
}

TEST_F(AreaClientsTest, CoinsHaveABalanceOnlyForHardAndGuildCoins) {
    const auto coins = ClientServices::Coins::Create(Root);
    Backend.On("/w/api/v2/coins", 200, R"({"HardCoins": 5, "GuildCoins": 9})");
    // Reading refuses the kind before anything is sent, as the count of 0 after it shows.
    EXPECT_THROW(Await(coins->GetCoinsAsync(CoinsType::Soft)), ArgumentError);
    EXPECT_EQ(Backend.CountOf("/w/api/v2/coins"), 0);

    // The kind of an update is looked at only once the answer is there.
    EXPECT_THROW(Await(coins->UpdateCoinsAsync({.CoinsType = CoinsType::Soft, .Amount = 1})),
                 ArgumentError);
    // The update did reach the backend before the exception, so a caller who catches it can't take
    // the change as not made.
    EXPECT_EQ(Backend.CountOf("/w/api/v2/coins"), 1);

    // A refusal by the backend is reported ahead of the check of the kind: the same Soft coins now
    // give a failure with the error code and no exception.
    Backend.On("/w/api/v2/coins", 400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})");
    const auto refused =
        Await(coins->UpdateCoinsAsync({.CoinsType = CoinsType::Soft, .Amount = -100}));
    ASSERT_TRUE(refused.IsFailure());
    EXPECT_EQ(refused.Error().ResponseCode, 400);
    EXPECT_EQ(refused.Error().ErrorCodes, List<ErrorCode>{ErrorCode::NotEnoughCoins});

    // An answer without a record, or without the balance asked for, is not a balance of 0: it
    // fails as an answer that cannot be read.
    for (const auto& [status, body] :
         List<std::pair<int, std::string>>{{204, ""},
                                           {200, "null"},
                                           {200, R"({"GuildCoins": 9})"},
                                           {200, R"({"HardCoins": null})"}}) {
        Backend.On("/w/api/v2/coins", status, body);
        const auto balance = Await(coins->GetCoinsAsync(CoinsType::Hard));
        ASSERT_TRUE(balance.IsFailure()) << body;
        EXPECT_EQ(balance.Error().ResponseCode, CustomHttpErrorCodes::ParsingError) << body;
        // A change that such an answer accepts was made all the same; a failure would have it
        // sent again. A body that does not read as the record stays a failure.
        EXPECT_EQ(
            Await(coins->UpdateCoinsAsync({.CoinsType = CoinsType::Hard, .Amount = 2})).IsSuccess(),
            body != "null")
            << body;
    }
}

TEST_F(AreaClientsTest, ACancelledCallEndsAsACancelledRequest) {
    // Keeps the answer back, so that the call is still running when it is cancelled.
    Backend.Hold("/w/api/v1/abtestgroups");
    const CancellationToken token;
    const auto group =
        StartTask(this, ClientServices::ABTestGroups::Create(Root)->GetABTestGroupAsync(token));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf("/w/api/v1/abtestgroups") == 1; }));
    token.Cancel();
    // The call has to end while the answer is still held, so it is the token that ends it and not
    // the backend.
    ASSERT_TRUE(RunUntil([&] { return group->has_value(); }));
    ASSERT_TRUE((*group)->IsFailure());
    EXPECT_EQ((*group)->Error().ResponseCode, 904);
    Backend.Release("/w/api/v1/abtestgroups");
}

TEST_F(AreaClientsTest, AProviderAccountsAnswerBringsTheTokenOfEveryLaterRequest) {
    const auto accounts = ClientServices::ProviderAccounts::Create(Root);
    Backend.On("/id/api/v1/provideraccounts", 200, R"({"access_token": "linked"})");
    Backend.On("/id/api/v1/provideraccounts/forceDelete", 200, R"({"access_token": null})");
    Backend.On("/w/api/v1/abtestgroups", 200, "1");

    const auto unlinked =
        Await(accounts->LogoutFromAccountAsync(ProviderAccountType::Google, "g-1"));
    ASSERT_TRUE(unlinked.IsSuccess());
    EXPECT_EQ(unlinked.Value(), "linked");
    const auto sent = Only("/id/api/v1/provideraccounts");
    // The DELETE carries a body. Google goes out as type 1, and the fields that the call does not
    // set are written as null.
    EXPECT_EQ(sent.Method, "DELETE");
    EXPECT_EQ(sent.Body,
              R"({"ProviderId":"g-1","Type":1,"PlayerName":null,"TeamId":null,"GameId":null})");
    EXPECT_EQ(AuthorizationOf(sent), "Bearer tok-1");

    Await(ClientServices::ABTestGroups::Create(Root)->GetABTestGroupAsync());
    // This client was created after the answer came and still sends the new token, so the token is
    // kept behind Root and not in a single client.
    EXPECT_EQ(AuthorizationOf(Only("/w/api/v1/abtestgroups")), "Bearer linked");

    // An answer without a token leaves the kept one.
    const auto deleted =
        Await(accounts->ForceDeleteAccountAsync(ProviderAccountType::AppleSignIn, "a-1"));
    ASSERT_TRUE(deleted.IsSuccess());
    EXPECT_EQ(deleted.Value(), std::nullopt);
    EXPECT_EQ(Only("/id/api/v1/provideraccounts/forceDelete").Method, "DELETE");
    Await(ClientServices::ABTestGroups::Create(Root)->GetABTestGroupAsync());
    // Two requests have reached this path by now, so Only would throw; index 1 is the later one.
    EXPECT_EQ(AuthorizationOf(Backend.RequestsTo("/w/api/v1/abtestgroups")[1]), "Bearer linked");
    // The one token request is that of the first call. The linked token came with the answer and
    // cost no further request.
    EXPECT_EQ(Backend.CountOf("/id/connect/token"), 1);
}

TEST_F(AreaClientsTest, ARequestTimeIsSentInRoundTripForm) {
    using ClientRequests::RoundTripText;
    // Seven digits of a second are written even when they are zero. The ending tells the kind: Z
    // for Utc, nothing for a time without a kind and an offset for Local.
    EXPECT_EQ(RoundTripText(DateTime(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc)),
              "2024-03-05T07:08:09.0000000Z");
    EXPECT_EQ(RoundTripText(DateTime(2024, 3, 5, 7, 8, 9)), "2024-03-05T07:08:09.0000000");
    // Holds where the local zone has no offset from UTC on that day.
    EXPECT_EQ(RoundTripText(DateTime(2024, 3, 5, 7, 8, 9, DateTimeKind::Local)),
              "2024-03-05T07:08:09.0000000+00:00");
    EXPECT_EQ(ClientRequests::InvariantText(1.5f), "1.5");
    // The float is written in its own precision; widened to double first, 0.1f would show as
    // 0.10000000149011612.
    EXPECT_EQ(ClientRequests::InvariantText(0.1f), "0.1");
}

TEST_F(AreaClientsTest, AClientNeedsAClientRoot) {
    // A credential that fits the interface but is not a client root. Its methods throw StateError,
    // so a client that called one of them would not pass as the expected ArgumentError.
    struct NoRoot : IApiCredential {
        Task<Result<Shared<SignUpViewModel>, ApiError>>
        SignUpAsync(bool, std::optional<std::string>) override {
            throw StateError("unused");
        }
        Task<Result<Shared<TokenViewModel>, ApiError>>
        AuthorizeAsync(std::optional<std::string>, std::optional<std::string>, bool,
                       std::optional<std::string>, std::optional<std::string>) override {
            throw StateError("unused");
        }
        Task<Result<Void, ApiError>> DeleteUserAsync(std::optional<std::string>) override {
            throw StateError("unused");
        }
    };
    const Shared<IApiCredential> stranger = Make<NoRoot>();
    EXPECT_THROW(ClientServices::ProviderAccounts::Create(stranger), ArgumentError);
    EXPECT_THROW(ClientServices::Coins::Create(stranger), ArgumentError);
}

} // namespace
} // namespace Testing
