/*
 * Runs the engine's HTTP, UDP and WebSocket clients against servers on the loopback address, so
 * the tests need no outside network. Each fixture fetches its client through Outside and waits for
 * the result by running the game: HTTP and UDP tests await one answer, WebSocket tests turn events
 * into strings and take them from a queue in order. Normal answers come from the loopback servers,
 * while refusals, silence and dropped connections come from bare sockets that a test leaves bound,
 * listening or briefly served.
 */
#include "engine/platform/files.h"
#include "engine/platform/network.h"
#include "host/descriptor.h"
#include "support/host_test.h"
#include "support/loopback_server.h"
#include "support/loopback_websocket.h"

#include <deque>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

namespace {

// A socket on a free port that answers nothing by itself.
struct BoundSocket {
    // Bound is not yet listening: a SOCK_STREAM socket left like this refuses connections, and its
    // port stays taken meanwhile. A test that wants the connection to succeed calls listen itself.
    explicit BoundSocket(int type) : Socket(socket(AF_INET, type, 0)) {
        // The port is left at zero, which asks the system for any free one; getsockname then reads
        // back which it chose.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(Socket.Number(), reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(Socket.Number(), reinterpret_cast<sockaddr*>(&address), &size);
        Port = ntohs(address.sin_port);
    }
    std::string Url(const std::string& scheme) const {
        return Format("{0}://127.0.0.1:{1}/", scheme, Port);
    }

    Host::Descriptor Socket;
    int Port = 0;
};

} // namespace

class HttpClientTest : public HostTest {
protected:
    HttpResponse Send(HttpRequest request, CancellationToken token = {}) {
        return Await(Outside<IHttpClient>().Send(std::move(request), token));
    }

    // The path picks the answer. "/moved/301/8080" gives status 301, as the seven characters of
    // "/moved/" are skipped and three are read; its Location, "/new", then falls through to the
    // last line.
    LoopbackServer Server{[](const LoopbackServer::Request& request) -> LoopbackServer::Answer {
        if (request.Path == "/big") return {200, std::string(1 << 20, 'x')};
        if (request.Path.starts_with("/moved/"))
            return {std::stoi(request.Path.substr(7, 3)), "", {{"Location", "/new"}}};
        // "/away/CODE/PORT": to the same machine under another name, which is another host.
        if (request.Path.starts_with("/away/")) {
            const std::string port = request.Path.substr(request.Path.rfind('/') + 1);
            // For "/away/302/8080" this parses "302/8080", and stoi stops at the slash, giving
            // 302.
            return {std::stoi(request.Path.substr(6)),
                    "",
                    {{"Location", "http://localhost:" + port + "/new"}}};
        }
        // Echoing the method and body lets a test see what arrived after redirects: "POST +60" if
        // both were kept, "GET " if the body was dropped.
        return {request.Path == "/missing" ? 404 : 200, request.Method + " " + request.Body};
    }};
};

TEST_F(HttpClientTest, CarriesMethodHeadersAndBodyAndAnswersInTheNextFrame) {
    // The explicit length keeps the zero byte and the "b"; built from the literal alone, the
    // string would end after "a".
    const std::string body("a\0b", 3);
    const HttpResponse response =
        Send({"PUT", Server.Url("/save?name=" + EscapeForUrl("é &")), {{"X-Inn", "7"}}, body});

    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.Body, "PUT " + body);
    // "é" is two bytes in UTF-8, C3 A9, and an unescaped "&" would start another query parameter.
    EXPECT_EQ(Server.Requests()[0].Query, "name=%C3%A9%20%26");
    EXPECT_EQ(Server.Requests()[0].Headers.At("X-Inn"), "7");
    EXPECT_EQ(Clock::FrameCount(), 1);
}

// A POST that a redirect turned into a GET would be answered by what the new address holds, and
// read as the answer to a change that was never made. Moved to another host, a request with a
// body is not followed, and no request carries its token there.
TEST_F(HttpClientTest, ARequestMovedGoesOnAsItWasSentAndOnlyOnItsHost) {
    LoopbackServer elsewhere{[](const LoopbackServer::Request& request) -> LoopbackServer::Answer {
        return {200, request.Method + " " + request.Body};
    }};
    const std::string port = elsewhere.Url().substr(elsewhere.Url().rfind(':') + 1);
    // An empty Answer stands for a redirect that must not be followed, so it also means that the
    // response is no success. The 303 is the one case where a POST is expected to go on as a GET.
    const struct {
        std::string Path;
        std::string Method;
        std::string Answer;
    } cases[] = {
        {"/moved/301", "POST", "POST +60"}, {"/moved/302", "POST", "POST +60"},
        {"/moved/307", "POST", "POST +60"}, {"/moved/308", "PUT", "PUT +60"},
        {"/moved/301", "PUT", "PUT +60"},   {"/moved/303", "POST", "GET "},
        {"/away/302", "POST", ""},          {"/away/307", "POST", ""},
        {"/away/301", "GET", "GET "},
    };
    for (const auto& move : cases) {
        const std::string url = Server.Url(move.Path + "/" + port);
        // Every case passes the body "+60", the GET too, yet "GET " is the answer expected there:
        // no body arrives with it.
        const HttpResponse response =
            Send({move.Method, url, {{"Authorization", "Bearer secret"}}, "+60"});
        EXPECT_EQ(response.IsSuccess(), !move.Answer.empty()) << move.Path << " " << move.Method;
        EXPECT_EQ(response.Body, move.Answer) << move.Path << " " << move.Method;
    }
    // Of the three "/away/" cases only the GET may get here. The assertion stops the test before
    // an empty list is indexed.
    ASSERT_EQ(elsewhere.Requests().Count(), 1);
    EXPECT_EQ(elsewhere.Requests()[0].Method, "GET");
    EXPECT_FALSE(elsewhere.Requests()[0].Headers.Contains("Authorization"));
}

TEST_F(HttpClientTest, ADownloadIsKeptOnlyWhenItSucceeds) {
    const std::string path = DataPath("item.temp");
    float progress = 0;
    const Action<float> report(this, [&](float share) { progress = share; });
    EXPECT_TRUE(
        Send({.Url = Server.Url("/big"), .DownloadPath = path, .OnProgress = report}).IsSuccess());
    EXPECT_EQ(Files::Read(path)->size(), 1u << 20);
    EXPECT_EQ(progress, 1);

    // The path still holds the finished download from above, so the last check also requires that
    // a failed download leaves no earlier file there.
    const HttpResponse missing = Send({.Url = Server.Url("/missing"), .DownloadPath = path});
    EXPECT_EQ(missing.Status, 404);
    EXPECT_NE(missing.Error, "");
    EXPECT_FALSE(Files::Exists(path));
}

// Each fails before a byte of it leaves, and says so: a caller may then count it as never made.
TEST_F(HttpClientTest, WhatCannotOrMustNotBeSentFails) {
    const BoundSocket refusing(SOCK_STREAM);
    // In order: a refused connection, no address, a scheme that is not HTTP, a header value whose
    // line break would begin a second header, and a download path in a folder that does not exist.
    const HttpRequest requests[] = {
        {.Url = refusing.Url("http")},
        {.Url = ""},
        {.Url = "file:///etc/passwd"},
        {.Url = Server.Url(), .Headers = {{"X-Name", "a\r\nAuthorization: b"}}},
        {.Url = Server.Url(), .DownloadPath = DataPath("no/such/folder")},
    };
    for (const HttpRequest& request : requests) {
        const HttpResponse response = Send(request);
        EXPECT_EQ(response.Outcome, HttpOutcome::Failed) << request.Url;
        EXPECT_TRUE(response.IsNotSent) << request.Url;
    }
    const CancellationToken cancelled;
    cancelled.Cancel();
    EXPECT_TRUE(Send({.Url = Server.Url()}, cancelled).IsNotSent);
    // Three of the requests were aimed at this server, the cancelled one included, and none may
    // have arrived.
    EXPECT_TRUE(Server.Requests().IsEmpty());
}

// A server that took the request may have carried it out, whether it answered, went silent or
// closed the connection: such a failure is never told as a request that did not leave.
TEST_F(HttpClientTest, ARequestThatMayHaveReachedTheServerIsNotToldAsUnsent) {
    const BoundSocket closing(SOCK_STREAM);
    // Listening starts before the thread does, so the client can connect even if accept has not
    // been reached yet.
    listen(closing.Socket.Number(), SOMAXCONN);
    std::thread server([&] {
        const Host::Descriptor caller(accept(closing.Socket.Number(), nullptr, nullptr));
        char bytes[256];
        // At least one byte must be read before the connection is dropped, or the request would
        // not count as having reached the server.
        EXPECT_GT(read(caller.Number(), bytes, sizeof bytes), 0);
    });
    const HttpResponse closed = Send({"POST", closing.Url("http"), {}, "+60"});
    server.join();
    EXPECT_EQ(closed.Outcome, HttpOutcome::Failed);
    EXPECT_FALSE(closed.IsNotSent);

    const HttpResponse missing = Send({.Url = Server.Url("/missing")});
    EXPECT_EQ(missing.Status, 404);
    EXPECT_FALSE(missing.IsNotSent);
}

TEST_F(HttpClientTest, ASilentServerIsLeftByTimeOutCancellationOrQuitting) {
    const BoundSocket silent(SOCK_STREAM);
    // Nothing calls accept, but the system completes connections to a listening socket by itself,
    // so the client can send its request and then hears nothing.
    listen(silent.Socket.Number(), SOMAXCONN);
    const std::string url = silent.Url("http");
    const HttpResponse late = Send({.Url = url, .Timeout = TimeSpan::FromMilliseconds(30)});
    EXPECT_EQ(late.Outcome, HttpOutcome::TimedOut);
    // The server has the request, unanswered.
    EXPECT_FALSE(late.IsNotSent);

    const CancellationToken token;
    // Cancelling waits for the next frame so that Send has begun by then; a token cancelled
    // beforehand would give a request that was not sent. The lambda holds a copy of the token,
    // which must share its state with the one given to Send.
    Engine::Run(this, CallAfter(NextFrame(), {this, [token] { token.Cancel(); }}));
    const HttpResponse cancelled = Send({.Url = url}, token);
    EXPECT_EQ(cancelled.Outcome, HttpOutcome::Cancelled);
    EXPECT_FALSE(cancelled.IsNotSent);

    // The address is taken by value, so it lives in the coroutine's own frame while the request is
    // pending.
    const auto waitForever = [](std::string address) -> Routine {
        co_await Outside<IHttpClient>().Send({.Url = address});
        ADD_FAILURE() << "The request outlived the game";
    };
    Engine::Run(this, waitForever(url));
    Quit();
    // One more step gives a request that wrongly survived quitting the chance to resume and reach
    // ADD_FAILURE.
    Step();
}

using UdpClientTest = HostTest;

TEST_F(UdpClientTest, GivesTheAnswerOrNothingAfterTheTimeOut) {
    const BoundSocket server(SOCK_DGRAM);
    // Answers a single datagram and ends, so the second exchange meets silence. Being declared
    // after the socket, the thread is joined before the socket goes.
    const std::jthread echoOnce([socket = server.Socket.Number()] {
        char bytes[16];
        sockaddr peer{};
        socklen_t size = sizeof peer;
        const ssize_t count = recvfrom(socket, bytes, sizeof bytes, 0, &peer, &size);
        sendto(socket, bytes, count, 0, &peer, size);
    });
    const auto exchange = [&](double seconds) {
        return Await(Outside<IUdpClient>().Exchange("127.0.0.1", server.Port, "time?",
                                                    TimeSpan::FromSeconds(seconds)));
    };
    // Ten seconds is only a ceiling for a slow machine; the echo normally comes at once.
    EXPECT_EQ(exchange(10), "time?");
    EXPECT_EQ(exchange(0.03), std::nullopt);
}

class WebSocketTest : public HostTest {
protected:
    // Handlers are added before connecting so that no event is missed. A second call replaces
    // Socket but keeps the queue, so a test must take the events of one connection before opening
    // the next.
    void Connect(const std::string& url) {
        Socket = Outside<IWebSocketClient>().Create(url);
        Socket->Opened.Add(this, [this] { _events.push_back("opened"); });
        Socket->Failed.Add(this, [this] { _events.push_back("failed"); });
        Socket->MessageReceived.Add(this, [this](std::string text) { _events.push_back(text); });
        Socket->Closed.Add(this, [this](int code, std::string reason) {
            _events.push_back(Format("closed {0} {1}", code, reason));
        });
        Socket->Connect();
    }

    // Messages travel in real time.
    std::string NextEvent() {
        // The pause in each check lets real time pass between frames; when the limit runs out, the
        // caller gets "nothing" to compare instead of hanging.
        const auto hasArrived = [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !_events.empty();
        };
        if (!RunUntil(hasArrived, 300)) return "nothing";
        const std::string event = _events.front();
        _events.pop_front();
        return event;
    }

    LoopbackWebSocket Server;
    Shared<WebSocket> Socket;

private:
    std::deque<std::string> _events;
};

TEST_F(WebSocketTest, TalksInOrderUntilTheServerCloses) {
    Connect(Server.Url());
    ASSERT_EQ(NextEvent(), "opened");
    for (const char* text : {"one", "two", "bye"}) Socket->SendText(text);
    EXPECT_EQ(NextEvent(), "one");
    EXPECT_EQ(NextEvent(), "two");
    // "bye" is not echoed: the server takes it as the request to close, with its own code and
    // reason.
    EXPECT_EQ(NextEvent(), "closed 4000 asked to");
    EXPECT_FALSE(Socket->IsConnected());
}

TEST_F(WebSocketTest, DisconnectingClosesNormally) {
    Connect(Server.Url());
    ASSERT_EQ(NextEvent(), "opened");
    Socket->Disconnect();
    // The socket stops counting as connected at once, while the Closed event is still to be
    // awaited.
    EXPECT_FALSE(Socket->IsConnected());
    // The trailing space is the format's separator before an empty reason.
    EXPECT_EQ(NextEvent(), "closed 1000 ");
}

TEST_F(WebSocketTest, AFailedConnectionIsReportedAndClosed) {
    const BoundSocket refusing(SOCK_STREAM);
    // A secure client opens with a TLS handshake, which a plain WebSocket server cannot answer.
    const std::string plainServerAsSecure = Replace(Server.Url(), "ws:", "wss:");
    for (const std::string& url : {refusing.Url("ws"), std::string("inn"), plainServerAsSecure}) {
        Connect(url);
        EXPECT_EQ(NextEvent(), "failed") << url;
        // 1006 is the protocol's code for a connection that ended without a close frame. The
        // reason differs by cause, so only the start is compared.
        EXPECT_THAT(NextEvent(), testing::StartsWith("closed 1006")) << url;
    }
}

} // namespace Testing
