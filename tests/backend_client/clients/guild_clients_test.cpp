/*
 * Checks the requests of the four guild clients: method, path, query, body and token. Apart from
 * the two searches, which give a list, the paths answer with an empty object, and that is enough
 * for a call to succeed. Player and shop calls go to the worker under /w, the balance data of the
 * admin client to the master. Requests add up within a test, so a path used twice is read by index
 * and a path used once with Only.
 */
#include "backend_client/clients/client_fixture.h"
#include "backend_client/clients/guild_clients.h"

namespace Testing {
namespace {

using namespace ApiClientSdk;

class GuildClientsTest : public ClientFixture {
protected:
    GuildClientsTest() {
        // Every guild path answers an empty object, so each call can be checked on its request.
        for (const char* path :
             {"/w/api/v1/playerProfile", "/w/api/v1/guilds", "/w/api/v1/guilds/7",
              "/w/api/v1/guilds/3/remove/9", "/w/api/v1/guilds/3/requests/5/approve",
              "/w/api/v1/guilds/3/requests/5/reject", "/w/api/v1/guilds/3/UpdateExp",
              "/w/api/v1/guilds/random", "/w/api/v1/guilds/search",
              "/w/api/v1/guildMissions/daily/claim/5", "/w/api/v1/guildMissions/daily/reroll",
              "/w/api/v1/guildsShop", "/w/api/v1/guildsShop/buy/crown",
              "/master/api/v1/guilds/updateLevels", "/master/api/v1/guilds/shop/updatePurchases"})
            Backend.On(path, 200, "{}");
        // Replaces the empty object for the two searches, whose results are read as lists; the
        // test of the random guilds counts these 2 records.
        for (const char* path : {"/w/api/v1/guilds/random", "/w/api/v1/guilds/search"})
            Backend.On(path, 200, R"([{"Id": 1}, {"Id": 2}])");
    }

    // The clients are created before the constructor's body registers the answers, so creating
    // them has to do without a request to those paths.
    const Shared<IGuildsApiClient> Guilds = ClientServices::Guilds::Create(Root);
    const Shared<IGuildMissionsApiClient> Missions = ClientServices::Guilds::CreateMissions(Root);
    const Shared<IGuildShopApiClient> Shop = ClientServices::Guilds::CreateShop(Root);
    const Shared<IGuildAdminApiClient> Admin = ClientServices::Guilds::CreateMissionsAdmin(Root);
};

TEST_F(GuildClientsTest, IdsFillTheirPlacesInThePath) {
    // Two ids in one path are different numbers, so a swap would show: removing member 9 from
    // guild 3 must give 3/remove/9 and not 9/remove/3.
    const struct {
        std::function<bool()> Call;
        const char* Method;
        const char* Path;
        const char* Query;
    } cases[] = {
        {[&] { return Await(Guilds->GetGuildAsync()).IsSuccess(); }, "GET", "/w/api/v1/guilds", ""},
        {[&] { return Await(Guilds->GetGuildAsync(7)).IsSuccess(); }, "GET", "/w/api/v1/guilds/7",
         ""},
        {[&] { return Await(Guilds->DeleteGuildAsync(7)).IsSuccess(); }, "DELETE",
         "/w/api/v1/guilds/7", ""},
        {[&] { return Await(Guilds->RemoveGuildMemberAsync(3, 9)).IsSuccess(); }, "POST",
         "/w/api/v1/guilds/3/remove/9", ""},
        {[&] { return Await(Guilds->ApproveRequestAsync(3, 5)).IsSuccess(); }, "POST",
         "/w/api/v1/guilds/3/requests/5/approve", ""},
        {[&] { return Await(Guilds->RejectRequestAsync(3, 5)).IsSuccess(); }, "POST",
         "/w/api/v1/guilds/3/requests/5/reject", ""},
        {[&] { return Await(Guilds->UpdateExpAsync(3, 250)).IsSuccess(); }, "POST",
         "/w/api/v1/guilds/3/UpdateExp", "exp=250"},
        {[&] { return Await(Shop->BuyItemsAsync("crown")).IsSuccess(); }, "POST",
         "/w/api/v1/guildsShop/buy/crown", ""},
    };
    for (const auto& each : cases) {
        // The path /w/api/v1/guilds/7 is used by a GET and then a DELETE, so the second finds
        // before at 1 and its request at that index.
        const int before = Backend.CountOf(each.Path);
        EXPECT_TRUE(each.Call()) << each.Path;
        const auto requests = Backend.RequestsTo(each.Path);
        ASSERT_EQ(requests.Count(), before + 1) << each.Path;
        EXPECT_EQ(requests[before].Method, each.Method) << each.Path;
        EXPECT_EQ(requests[before].Query, each.Query) << each.Path;
        // Holds for the POST calls too: their values travel in the path or the query.
        EXPECT_EQ(requests[before].Body, "") << each.Path;
        EXPECT_EQ(AuthorizationOf(requests[before]), "Bearer tok-1") << each.Path;
    }
}

TEST_F(GuildClientsTest, AProfileIsCreatedWithPostAndUpdatedWithPut) {
    EXPECT_TRUE(Await(Guilds->CreatePlayerProfileAsync({.Name = "Keeper"})).IsSuccess());
    EXPECT_TRUE(Await(Guilds->UpdatePlayerProfileAsync({.Name = "Host"})).IsSuccess());
    const auto sent = Backend.RequestsTo("/w/api/v1/playerProfile");
    // Both calls share the path, so the two requests are told apart by their order.
    ASSERT_EQ(sent.Count(), 2);
    EXPECT_EQ(sent[0].Method, "POST");
    EXPECT_EQ(sent[0].Body, R"({"Name":"Keeper","Icon":null})");
    EXPECT_EQ(sent[1].Method, "PUT");
    EXPECT_EQ(sent[1].Body, R"({"Name":"Host","Icon":null})");
}

TEST_F(GuildClientsTest, SearchesTravelAsFormsWithTheTextIntact) {
    const auto random = Await(Guilds->GetRandomGuildsAsync(std::nullopt, -120));
    ASSERT_TRUE(random.IsSuccess());
    EXPECT_EQ(random.Value().Count(), 2);
    const auto randomSent = Only("/w/api/v1/guilds/random");
    // The language is nullopt and is left out of the form altogether, not sent as an empty field.
    EXPECT_EQ(randomSent.Body, "TimeZoneOffset=-120");
    EXPECT_THAT(randomSent.Headers.GetOr("Content-Type", ""),
                testing::StartsWith("application/x-www-form-urlencoded"));

    EXPECT_TRUE(Await(Guilds->SearchGuildsAsync("EN", 60, "Inn & Tavern")).IsSuccess());
    // A form writes the space as a plus and the ampersand as %26, which keeps the text from being
    // split into another field. A promo code in a query has %20 for the space instead.
    EXPECT_EQ(Only("/w/api/v1/guilds/search").Body,
              "SystemLanguage=EN&TimeZoneOffset=60&SearchString=Inn+%26+Tavern");
}

TEST_F(GuildClientsTest, MissionsAndTheShopSendTodaysDate) {
    // The clock runs on while a call is awaited, so each call starts from the same moment.
    const auto now = [this] { SetUtcNow(DateTime(2025, 3, 5, 7, 8, 9, DateTimeKind::Utc)); };
    // The date is in round trip form with its colons encoded as %3A.
    const std::string today = "date=2025-03-05T07%3A08%3A09.0000000Z";

    now();
    EXPECT_TRUE(Await(Missions->ClaimDailyMissionAsync(5, 1.5f)).IsSuccess());
    EXPECT_EQ(Only("/w/api/v1/guildMissions/daily/claim/5").Query, today + "&difficultyFactor=1.5");

    now();
    EXPECT_TRUE(Await(Missions->RerollDailyMissionsAsync(5, {"q1", "q2"})).IsSuccess());
    const auto reroll = Only("/w/api/v1/guildMissions/daily/reroll");
    EXPECT_EQ(reroll.Query, today);
    EXPECT_EQ(reroll.Body, R"({"MissionId":5,"QuestIds":["q1","q2"]})");

    now();
    EXPECT_TRUE(Await(Shop->GetItemsAsync()).IsSuccess());
    EXPECT_EQ(Only("/w/api/v1/guildsShop").Query, today);
}

TEST_F(GuildClientsTest, BalanceDataGoesToTheMaster) {
    // Even empty data has to go out as an object, which the check for a leading brace below relies
    // on.
    EXPECT_TRUE(Await(Admin->UpdateGuildLevelsAsync({})).IsSuccess());
    EXPECT_TRUE(Await(Admin->UpdateGuildPurchasesAsync({})).IsSuccess());
    for (const char* path :
         {"/master/api/v1/guilds/updateLevels", "/master/api/v1/guilds/shop/updatePurchases"}) {
        const auto sent = Only(path);
        EXPECT_EQ(sent.Method, "POST") << path;
        EXPECT_THAT(sent.Body, testing::StartsWith("{")) << path;
    }
    // The same path under the worker must stay unused, which rules out a request sent to both
    // hosts.
    EXPECT_EQ(Backend.CountOf("/w/api/v1/guilds/updateLevels"), 0);
}

} // namespace
} // namespace Testing
