// Every answer that the game reads from its backend, beyond the gems' own, damaged as a hostile
// backend would damage it, on its way from the stand-in through a proxy. Whatever the damage, the
// game starts, neither asks again without end nor gives anything, keeps what the player owns, and
// reads the next honest answer as it reads any.
#include "app/game.h"
#include "backend/stand_in_store.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "online/api_service.h"
#include "online/settings/user_credentials.h"
#include "support/backend_game_test.h"
#include "support/game_state.h"
#include "support/loopback_proxy.h"

#include <atomic>

namespace Testing {
namespace {

using GameState::Held;
using GameState::Hold;
using Rewrite = std::function<std::string(const std::string&)>;

// Each number of the JSON text, outside its strings, written as `number`.
std::string EveryNumber(const std::string& body, const std::string& number) {
    std::string text;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            text += c;
            if (c == '\\' && i + 1 < body.size())
                text += body[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) {
            text += c;
            continue;
        }
        while (i + 1 < body.size() && std::strchr("0123456789.eE+-", body[i + 1])) ++i;
        text += number;
    }
    return text;
}

// Each string of the JSON text that is a value, not a key, as `value`.
std::string EveryString(const std::string& body, const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '"') {
            text += body[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < body.size() && body[end] != '"') end += body[end] == '\\' ? 2 : 1;
        std::size_t next = end + 1;
        while (next < body.size() && std::isspace(static_cast<unsigned char>(body[next]))) ++next;
        const bool isKey = next < body.size() && body[next] == ':';
        text += isKey ? body.substr(i, end + 1 - i) : Json(value).ToString();
        i = end;
    }
    return text;
}

// The entries of a list answer, each repeated that often; another answer as it is.
std::string EachEntryRepeated(const std::string& body, int times) {
    Json answer;
    try {
        answer = Json::Parse(body);
    } catch (const FormatError&) {
        return body;
    }
    if (!answer.IsArray() || answer.Items().IsEmpty()) return body;
    Json::Array items;
    for (int i = 0; i < times; ++i)
        for (const Json& item : answer.Items()) items.Add(item);
    return Json::MakeArray(std::move(items)).ToString();
}

struct Damage {
    const char* Name;
    Rewrite Body;
    // In place of a rewrite: each request reaches the server twice, the caller getting the second
    // answer, or its answer is lost after the server carried it out.
    enum class Way { Rewritten, Repeated, Dropped } Kind = Way::Rewritten;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"Null", [](const std::string&) { return std::string("null"); }},
        {"EmptyRecord", [](const std::string&) { return std::string("{}"); }},
        {"EmptyList", [](const std::string&) { return std::string("[]"); }},
        {"NotJson", [](const std::string&) { return std::string("<html>"); }},
        {"Cut", [](const std::string& body) { return body.substr(0, body.size() / 2); }},
        {"AText", [](const std::string&) { return std::string(R"("a text")"); }},
        {"NumbersNegative", [](const std::string& body) { return EveryNumber(body, "-5"); }},
        {"Numbers2To31", [](const std::string& body) { return EveryNumber(body, "2147483648"); }},
        {"Numbers2To53",
         [](const std::string& body) { return EveryNumber(body, "9007199254740993"); }},
        {"Numbers1e300", [](const std::string& body) { return EveryNumber(body, "1e300"); }},
        {"NumbersNaN", [](const std::string& body) { return EveryNumber(body, "NaN"); }},
        {"NumbersText", [](const std::string& body) { return EveryNumber(body, R"("7")"); }},
        {"StringsLong",
         [](const std::string& body) { return EveryString(body, std::string(200'000, '7')); }},
        {"StringsEmpty", [](const std::string& body) { return EveryString(body, ""); }},
        {"StringsNumbers", [](const std::string& body) { return EveryString(body, "12"); }},
        {"Deep",
         [](const std::string&) { return std::string(500'000, '[') + std::string(500'000, ']'); }},
        {"Huge", [](const std::string&) { return "\"" + std::string(100 << 20, 'a') + "\""; }},
        {"EntriesRepeated",
         [](const std::string& body) { return EachEntryRepeated(body, 10'000); }},
        {"AskedTwice", {}, Damage::Way::Repeated},
        {"Dropped", {}, Damage::Way::Dropped},
    };
    return damages;
}

struct Answered {
    const char* Name;
    const char* Method;
    // The end of the request's path.
    const char* Path;
    // Asked again while unanswered, in a damaged start of 15 seconds.
    int MostAsked = 6;
    // Asked in the event inn.
    bool IsInEventInn = false;
    // The stand-in's copy is another device's, newer than this one's, after the first start.
    bool IsCopyFromElsewhere = false;
};

// What the game reads once logged in: at the first start, or at every start.
const Answered Readers[] = {
    {"Versions", "GET", "/api/v1/versions"},
    // The trusted clock asks its sources every second and a half until one answers.
    {"Time", "GET", "/api/v1/currentTime", 16},
    {"Group", "GET", "/api/v1/abtestgroups"},
    {"Attributes", "GET", "/api/v1/userAttributes"},
    {"Mailbox", "GET", "/api/v1/mailbox"},
    {"CopySent", "POST", "/api/v1/hartholdprogress"},
    {"CopyOfElsewhere", "POST", "/api/v1/hartholdprogress", 6, false, true},
    {"EventStart", "POST", "/api/v1/gameEvents/start", 6, true},
};

struct Row {
    const Answered* Reader;
    const Damage* Damage;
};

// The stand-in behind a proxy.
class HostileBackendTest : public BackendGameTest {
protected:
    HostileBackendTest() {
        Settings.BackendProductionApiMap = StandInBackend::ApiMap(Proxy.Url());
        Outside<IPreferences>().SetInt("IsBackendFullyEnabledKey", 1);
    }
    // The game quits while the proxy still passes its requests on.
    ~HostileBackendTest() override { EndProcess(); }

    LoopbackProxy Proxy{Backend->Url()};
};

class HostileAnswerTest : public HostileBackendTest, public ::testing::WithParamInterface<Row> {
protected:
    // The proxy outlives this part of the fixture while the game quits, so what it counts lives
    // apart from the fixture.
    HostileAnswerTest() {
        Proxy.OnExchange([reader = *GetParam().Reader, asked = _asked](const auto& exchange) {
            if (exchange.Path.find(reader.Path) != std::string::npos &&
                exchange.Method == reader.Method)
                ++*asked;
        });
    }

    std::shared_ptr<std::atomic<int>> _asked = std::make_shared<std::atomic<int>>(0);
    std::atomic<int>& Asked = *_asked;
};

TEST_P(HostileAnswerTest, TheGameGoesOnAndTakesTheNextHonestAnswer) {
    const Answered& reader = *GetParam().Reader;
    Backend->Change([](StandIn::Store& store) {
        store.MailBook.Letters.Add({.Id = 7, .Subject = "News", .Body = "The inn is open"});
        store.SaveMails();
    });
    // The same damage for every answer of its kind, from the first start on.
    constexpr int Always = 1'000'000;
    switch (GetParam().Damage->Kind) {
    case Damage::Way::Rewritten:
        Proxy.RewriteAnswers(reader.Method, reader.Path, GetParam().Damage->Body, Always);
        break;
    case Damage::Way::Repeated: Proxy.RepeatRequests(reader.Method, reader.Path, Always); break;
    case Damage::Way::Dropped: Proxy.DropAnswers(reader.Method, reader.Path, Always); break;
    }
    StartGame();
    WaitForLogin();
    const float gems = Held(CurrencyType::Hard) + 60;
    Hold(CurrencyType::Hard, gems);
    // Settled with the 60 on the device and on the backend alike: on a loaded machine a start may
    // still be taking the backend's balance as they are given.
    ASSERT_TRUE(SettledWith([&] { return BackendGems() == gems ? BackendGems() : -1; }));
    int damaged = 0;
    for (int start = 0; start < 2; ++start) {
        if (start) {
            Quit();
            if (reader.IsCopyFromElsewhere)
                Backend->Change([](StandIn::Store& store) {
                    for (StandIn::CloudCopy& copy : store.CopyBook.Copies) {
                        copy.Timestamp += 60;
                        copy.Writer = 999;
                    }
                    store.SaveCopies();
                });
            Asked = 0;
            StartGame();
            WaitForLogin();
        }
        if (reader.IsInEventInn) EnterEventInn("EventFishing");
        RunFor(15);
        EXPECT_TRUE(HasGameLoaded());
        EXPECT_EQ(Held(CurrencyType::Hard), gems) << "start " << start + 1;
        // A damaged answer is asked again now and then, never in a loop.
        EXPECT_LE(Asked.load(), reader.MostAsked) << "start " << start + 1;
        damaged += Asked;
    }
    EXPECT_GE(damaged, 1) << "the game never asked";
    Quit();

    Proxy.ForgetFaults();
    Asked = 0;
    StartGame();
    WaitForLogin();
    EXPECT_TRUE(Settled());
    RunFor(5);
    EXPECT_EQ(Held(CurrencyType::Hard), gems);
    EXPECT_EQ(BackendGems(), gems);
    Logged.TakeErrors("");
}

// Lies that only one answer can tell: a reminder of a version that is no version number.
const Damage VersionLies[] = {
    {"ReminderOfALongVersion",
     [](const std::string&) {
         return Format(R"({{"VersionState": 1, "Version": "{0}"}})", std::string(60'000, '9'));
     }},
    {"ReminderOfNoVersion",
     [](const std::string&) { return std::string(R"({"VersionState": 3, "Version": "soon"})"); }},
};

// The settings show the application's version that the sign-up or the token names; one that is no
// version number is not taken, and the next honest token's is.
TEST_F(HostileBackendTest, ATokenNamingAVersionThatIsNoVersionNumberIsNotShown) {
    const auto shown = [] { return Get::Service<BackendApi::ApiService>()->Version(); };
    for (const char* path : {"/connect/signup", "/connect/token"})
        Proxy.RewriteAnswers(
            "POST", path,
            [](const std::string& body) {
                Json answer = Json::Parse(body);
                answer.Set("AppVersion", std::string(60'000, '9'));
                return answer.ToString();
            },
            1'000'000);
    StartGame();
    WaitForLogin();
    EXPECT_TRUE(
        shown().starts_with(std::string(BackendApi::UserCredentials::InitialAppVersion) + "_"))
        << shown().size() << " characters";
    Play("tap SettingsButton \n until-window SettingsWindowWithBackend \n expect-text " + shown());
    Quit();
    Proxy.ForgetFaults();
    StartGame();
    WaitForLogin();
    EXPECT_TRUE(shown().starts_with(Outside<Application>().Version + "_")) << shown();
    Logged.TakeErrors("");
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const Answered& reader : Readers)
        for (const Damage& damage : Damages()) rows.push_back({&reader, &damage});
    for (const Damage& damage : VersionLies) rows.push_back({&Readers[0], &damage});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, HostileAnswerTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) {
                             return std::string(info.param.Reader->Name) + info.param.Damage->Name;
                         });

} // namespace
} // namespace Testing
