/*
 * Runs the time helper against loopback servers and saved values to see which clock the game ends
 * up following. An HTTP server plays the world clock and a UDP socket the time server; tests put
 * their addresses in Settings, trigger a lookup and compare GetTime with a known instant. The
 * sources disagree on purpose, so a result shows which one was used. The last tests play whole
 * sessions with extreme times and check what was earned and saved.
 */
#include "core/time/network_time_helper.h"
#include "state/serialization/save_file.h"
#include "support/game_state.h"
#include "support/host_test.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <atomic>
#include <thread>

namespace Testing {

namespace {

class WorldClockServer {
public:
    WorldClockServer(int status, std::string body) {
        _server.Get("/now", [status, body](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        });
        Url = Format("http://127.0.0.1:{0}/now", _server.bind_to_any_port("127.0.0.1"));
        // The port is bound before this thread starts, so Url is already final. The wait below
        // holds the constructor until the loop runs, which gives the destructor's stop a running
        // loop to end.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~WorldClockServer() {
        _server.stop();
        _thread.join();
    }

    std::string Url;

private:
    httplib::Server _server;
    std::thread _thread;
};

// Gives its answers in turn to the well-formed requests. With `forged`, another socket sends that
// ahead of each.
class TimeServer {
public:
    explicit TimeServer(List<std::string> answers, std::string forged = {}) {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        Address = Format("127.0.0.1:{0}", ntohs(address.sin_port));
        _thread = std::thread([=, this] {
            for (const std::string& answer : answers) Serve(answer, forged);
        });
    }
    ~TimeServer() {
        // Wakes a recvfrom still waiting for a request; Serve then leaves by its size check for
        // each answer left. Closing after the join keeps the descriptors valid while the thread
        // runs.
        shutdown(_socket, SHUT_RDWR);
        _thread.join();
        close(_socket);
        close(_stranger);
    }

    std::string Address;
    std::atomic<int> Requests = 0;

private:
    void Serve(const std::string& answer, const std::string& forged) {
        char request[64];
        sockaddr peer{};
        socklen_t size = sizeof peer;
        // An NTP client request is 48 bytes and starts with 0x23, version 4 in client mode.
        // Anything else uses up this answer without a reply or a count.
        if (recvfrom(_socket, request, sizeof request, 0, &peer, &size) != 48 || request[0] != 0x23)
            return;
        ++Requests;
        if (!forged.empty()) sendto(_stranger, forged.data(), forged.size(), 0, &peer, size);
        sendto(_socket, answer.data(), answer.size(), 0, &peer, size);
    }

    int _socket = socket(AF_INET, SOCK_DGRAM, 0);
    int _stranger = socket(AF_INET, SOCK_DGRAM, 0);
    std::thread _thread;
};

// Builds a 48-byte reply that is zero except for the transmit timestamp in its last two words, in
// network byte order: seconds since 1900, then a fraction in units of 1/2^32. The 32-bit seconds
// wrap in February 2036, so the time given must lie before that.
std::string TimeServerAnswer(DateTime time, std::uint32_t fraction = 0) {
    const auto seconds =
        static_cast<std::uint32_t>((time - DateTime(1900, 1, 1)).Ticks / TimeSpan::TicksPerSecond);
    const std::uint32_t words[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, htonl(seconds), htonl(fraction)};
    return {reinterpret_cast<const char*>(words), sizeof words};
}

} // namespace

class NetworkTimeTest : public HostTest {
protected:
    void Attempt() { Await(NetworkTimeHelper::GetWorldClockApiTimeAsync(true)); }
    double SecondsPast(DateTime time) {
        return (NetworkTimeHelper::GetTime() - time).TotalSeconds();
    }

    const DateTime TrueTime{2030, 6, 1, 8, 30, 0, DateTimeKind::Utc};
};

TEST_F(NetworkTimeTest, TheWorldClockGoesBeforeTheTimeServerAndOutlastsTheDeviceClock) {
    const WorldClockServer clock(
        200, R"({"$id":"1","currentDateTime":"2030-06-01T08:30Z","utcOffset":"00:00:00"})");
    // A day ahead of the world clock, so using this server would add 86400 seconds to the result.
    const TimeServer server({TimeServerAnswer(TrueTime.AddDays(1))});
    Settings.WorldClockUrl = clock.Url;
    Settings.TimeServer = server.Address;

    Attempt();
    SetUtcNow(DateTime(2040, 1, 1));
    Pass(TimeSpan::FromHours(1));

    EXPECT_NEAR(SecondsPast(TrueTime), 3600, 0.1);
    EXPECT_EQ(server.Requests, 0);
}

TEST_F(NetworkTimeTest, AnUnusableWorldClockAnswerIsNotTrusted) {
    // The first three bodies carry no time; the last is well formed, so there the 500 status alone
    // must rule it out.
    const std::pair<int, const char*> answers[] = {
        {200, "<html>"},
        {200, "{}"},
        {200, "null"},
        {500, R"({"currentDateTime":"2030-06-01T08:30Z"})"}};
    for (const auto& [status, body] : answers) {
        const WorldClockServer clock(status, body);
        Settings.WorldClockUrl = clock.Url;
        Attempt();
        EXPECT_FALSE(NetworkTimeHelper::IsHaveNotCheatedTime()) << body;
    }
}

TEST_F(NetworkTimeTest, RetriesUntilTheTimeServerItselfAnswersProperly) {
    const std::string good = TimeServerAnswer(TrueTime);
    // One byte short, then full length with a zero timestamp, then valid: the first two must each
    // cost one more request, giving 3 in all. The forged packet is sent first each time and is
    // nine days off, so accepting it would fail the last check.
    const TimeServer server({good.substr(0, 47), std::string(48, '\0'), good},
                            TimeServerAnswer(TrueTime.AddDays(9)));
    Settings.TimeServer = server.Address;

    NetworkTimeHelper::InitNetworkTime(true);
    EXPECT_EQ(NetworkTimeHelper::GetTime(), DateTime::UtcNow());
    ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsSync));

    EXPECT_EQ(server.Requests, 3);
    EXPECT_NEAR(SecondsPast(TrueTime), 0, 0.1);
}

TEST_F(NetworkTimeTest, ReadsTheFractionOfASecond) {
    // 2^31 out of 2^32 is exactly half a second.
    const TimeServer server({TimeServerAnswer(TrueTime, 1u << 31)});
    Settings.TimeServer = server.Address;

    EXPECT_EQ(Await(NetworkTimeHelper::GetNTPNetworkTime()), TrueTime.AddSeconds(0.5));
}

TEST_F(NetworkTimeTest, WithoutAnySourceTheDeviceClockStandsIn) {
    NetworkTimeHelper::InitNetworkTime(true);

    EXPECT_TRUE(NetworkTimeHelper::IsHaveNotCheatedTime());
    EXPECT_EQ(NetworkTimeHelper::GetTime(), DateTime::UtcNow());
}

TEST_F(NetworkTimeTest, ASavedTimeIsCarriedForwardOnlyWhileTheClockKeptStep) {
    const int uptimeThen = NetworkTimeHelper::GetNativeTimeSecond();
    Pass(TimeSpan::FromSeconds(60));
    // The saved set is device time 2,000,000, the earlier uptime and network time 1,000,000.
    // Uptime has grown by 60, so the device clock should read 2,000,060: 2,000,065 is 5 off and
    // refused, 2,000,064 is 4 off and accepted. The restored time advances by uptime, to
    // 1,000,060, not by the clock's 64.
    const auto restoresAt = [&](int deviceTime) {
        SetUtcNow(DateTime::UnixEpoch().AddSeconds(deviceTime));
        return NetworkTimeHelper::CheckIsSystemHaveValidTime(2'000'000, uptimeThen, 1'000'000);
    };

    EXPECT_FALSE(restoresAt(2'000'065));
    EXPECT_FALSE(NetworkTimeHelper::IsHaveNotCheatedTime());
    EXPECT_TRUE(restoresAt(2'000'064));
    EXPECT_EQ(SecondsPast(DateTime::UnixEpoch()), 1'000'060);
    EXPECT_FALSE(NetworkTimeHelper::IsSync());
}

// A time near either end of the calendar or of the save's 32-bit seconds, from any source, must not
// stop the game or its timers: it plays on by the device's clock, earning and saving as ever.
class TimeAtTheEdgeTest : public GameTest {
protected:
    void PlayAMinute() {
        const int savedAt = GameState::Progress().UnixTime;
        const float coins = GameState::Held(CurrencyType::Soft);
        RunFor(60);
        EXPECT_GT(GameState::Held(CurrencyType::Soft), coins);
        // The save is read back from disk next, so queued writes must land first.
        Utils::FinishPendingWrites();
        const auto saved = SaveFile<PlayerProgressData>("progress").Load();
        ASSERT_TRUE(saved);
        // Asking for 50 rather than 60 leaves room for the last save to fall some seconds before
        // the minute ends.
        EXPECT_GE(saved->UnixTime - savedAt, 50);
        EXPECT_NEAR((NetworkTimeHelper::GetTime() - DateTime::UtcNow()).TotalSeconds(), 0, 1);
    }
};

TEST_F(TimeAtTheEdgeTest, NetworkSourcesBeyondWhatTheSaveHoldsHaveNotAnswered) {
    // The 2037 and 1960 values would still fit signed 32-bit Unix seconds, which end on 19 January
    // 2038, yet they must be refused like the rest.
    const List<std::string> clockAnswers{R"({"currentDateTime":"9999-12-31T23:59:59Z"})",
                                         R"({"currentDateTime":"0001-01-01T00:00:00Z"})",
                                         R"({"currentDateTime":"9950-06-01T00:00:00Z"})",
                                         R"({"currentDateTime":"2100-01-01T00:00:00Z"})",
                                         R"({"currentDateTime":"2037-12-01T00:00:00Z"})",
                                         R"({"currentDateTime":"1960-06-01T00:00:00Z"})"};
    for (const std::string& answer : clockAnswers) {
        const WorldClockServer clock(200, answer);
        Settings.WorldClockUrl = clock.Url;
        StartGame();
        PlayAMinute();
        EXPECT_FALSE(NetworkTimeHelper::IsSync()) << answer;
        Quit();
    }
}

// Also those beyond it, as a damaged or hand-made file may hold them, up to the ends of what the
// statistics' file can hold.
TEST_F(TimeAtTheEdgeTest, SavedTrustedTimesAtTheEndsOfTheirRangeCarryOn) {
    // Besides the 32-bit and 64-bit limits, this tries 2^53 + 1, the first positive whole number a
    // double cannot hold exactly.
    for (const std::int64_t saved :
         {std::int64_t{std::numeric_limits<int>::max()},
          std::int64_t{std::numeric_limits<int>::min()}, std::int64_t{9'007'199'254'740'993},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        // The first session just plants the value on disk; the second starts with it there and
        // must play normally.
        StartGame();
        GameState::Statistic().CurrentNetworkTime = saved;
        Get::Service<Data::GameStatisticService>()->SaveProgress();
        Quit();
        StartGame();
        PlayAMinute();
        Quit();
    }
}

} // namespace Testing
