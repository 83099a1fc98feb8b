// The proxy as the model test of the gems ends a run: its callers killed, their requests perhaps
// still on their way to the server.
#include "support/loopback_proxy.h"

#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Testing {
namespace {

using namespace std::chrono_literals;

// A socket connected to the proxy, or -1.
int ConnectTo(const LoopbackProxy& proxy) {
    const std::string url = proxy.Url();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    close(socket);
    return -1;
}

// Sends a change of the gems to the proxy and goes, as a game killed just after it.
void SendAndGo(const LoopbackProxy& proxy) {
    const int socket = ConnectTo(proxy);
    ASSERT_GE(socket, 0);
    const std::string request =
        "POST /coins HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}";
    ASSERT_EQ(write(socket, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    close(socket);
}

bool Within(std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A server slow to answer, as a loaded machine's: the proxy has passed the change on when its
// caller goes, and tells the exchange once the server answers.
TEST(LoopbackProxyTest, EndingTheSessionsWaitsForTheChangesOnTheirWayAndTellsThem) {
    std::promise<void> answer;
    const std::shared_future<void> answered = answer.get_future().share();
    LoopbackServer server([answered](const LoopbackServer::Request&) {
        answered.wait();
        return LoopbackServer::Answer{.Status = 200, .Body = "{}"};
    });
    LoopbackProxy proxy(server.Url());
    std::atomic<int> told = 0;
    proxy.OnExchange([&](const LoopbackProxy::Exchange&) { ++told; });
    SendAndGo(proxy);
    ASSERT_TRUE(Within(30s, [&] { return server.Requests().Count() == 1; }));

    auto ended = std::async(std::launch::async, [&] { proxy.EndSessions(); });
    EXPECT_EQ(ended.wait_for(200ms), std::future_status::timeout)
        << "the sessions ended before the server answered";
    answer.set_value();
    ended.get();
    EXPECT_EQ(told, 1);
}

// An answer held back for longer than the run is let go: the caller is gone anyway.
TEST(LoopbackProxyTest, EndingTheSessionsLetsAnAnswerHeldBackGo) {
    LoopbackServer server(
        [](const LoopbackServer::Request&) { return LoopbackServer::Answer{.Body = "{}"}; });
    LoopbackProxy proxy(server.Url());
    std::atomic<int> told = 0;
    proxy.OnExchange([&](const LoopbackProxy::Exchange&) { ++told; });
    proxy.DelayAnswers("POST", "/coins", 600);
    SendAndGo(proxy);
    ASSERT_TRUE(Within(30s, [&] { return told == 1; }));
    const auto began = std::chrono::steady_clock::now();
    proxy.EndSessions();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 60s);
}

// Sends a request to the proxy and reads its answer to the end: empty where the proxy closed the
// connection without one.
std::string AskThrough(const LoopbackProxy& proxy, const std::string& method,
                       const std::string& path) {
    const int socket = ConnectTo(proxy);
    if (socket < 0) return "";
    // Only so that a proxy that never closes fails the test rather than hanging it.
    const timeval wait{.tv_sec = 120, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string request = method + " " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Length: 2\r\n\r\n{}";
    std::string answer;
    if (write(socket, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t got; (got = read(socket, buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(socket);
    return answer;
}

// A drop for any method loses the answer of the first request of its path, whichever its method,
// once the server has carried it out, and of no other.
TEST(LoopbackProxyTest, ADropOfAnyMethodLosesTheFirstAnswerOfItsPathAlone) {
    LoopbackServer server(
        [](const LoopbackServer::Request&) { return LoopbackServer::Answer{.Body = "{}"}; });
    LoopbackProxy proxy(server.Url());
    proxy.DropAnswers("", "/links");
    EXPECT_NE(AskThrough(proxy, "POST", "/coins"), "");
    EXPECT_EQ(AskThrough(proxy, "DELETE", "/links"), "");
    EXPECT_NE(AskThrough(proxy, "POST", "/links"), "");
    EXPECT_NE(AskThrough(proxy, "DELETE", "/links"), "");
    EXPECT_EQ(server.Requests().Count(), 4);
    EXPECT_EQ(proxy.Dropped(), 1);
}

} // namespace
} // namespace Testing
