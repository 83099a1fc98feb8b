/*
 * Runs one thread that accepts callers and one for each caller's connection, which reads requests
 * in turn, forwards each to the target and writes the answer back. Tests queue faults in lists
 * under `Mutex`, and a session takes them as matching requests come by: a repeat first, then a
 * drop, a delay and a rewrite. `ReachMutex` and `Reach` pair the accepting thread with
 * `SetOutOfReach`, which returns once the port is closed or open as asked. Destruction ends the
 * accepting thread before it joins the sessions, so that none can start meanwhile.
 */
#include "support/loopback_proxy.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Testing {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// 64 MiB, for requests and answers alike, in place of the smaller limits that Beast's parsers
// start with. A longer body fails the read, and the session ends without an answer.
constexpr std::uint64_t BodyLimit = 64 * 1024 * 1024;

// "http://127.0.0.1:<port>" as an address to connect to.
tcp::endpoint EndpointOf(const std::string& url) {
    const auto colon = url.rfind(':');
    const auto host = url.find("//") + 2;
    return {asio::ip::make_address(url.substr(host, colon - host)),
            static_cast<unsigned short>(std::stoi(url.substr(colon + 1)))};
}

// A fault for the next `Count` requests of that method, or of any method where it is empty, whose
// path ends so.
struct Drop {
    std::string Method;
    std::string PathEnd;
    int Count = 0;
    // Set only for the entries of `Delays`, as `Rewrite` is only for those of `Rewrites`. One type
    // serves the four lists, so that `Take` can search each of them.
    double Seconds = 0;
    std::function<std::string(const std::string&)> Rewrite;
};

// Unlike a fault, a watch is not used up: it is called for each matching answer.
struct Watch {
    std::string PathEnd;
    std::function<void()> Callback;
};

} // namespace

// The accepting thread and the sessions hold plain pointers to this, so it must stay in place
// until they are joined.
struct LoopbackProxy::State {
    // Declared first and so destroyed last, as the acceptor, the holder and the sockets refer to
    // it. It is never run: the calls made here all block.
    asio::io_context Context;
    tcp::acceptor Acceptor{Context};
    // Where the proxy listens, also while it does not.
    tcp::endpoint Listening;
    // Under `Mutex`, as `SetTarget` changes it.
    tcp::endpoint Target;
    std::atomic<bool> IsStopping = false;
    // While `EndSessions` waits for them, answers are no longer held back.
    std::atomic<bool> IsEnding = false;
    std::thread Accepting;

    mutable std::mutex Mutex;
    std::vector<Drop> Drops;
    std::vector<Drop> Repeats;
    std::vector<Drop> Delays;
    std::vector<Drop> Rewrites;
    std::function<std::optional<Answer>(const std::string&, const std::string&)> Instead;
    std::vector<Watch> Watches;
    std::vector<std::function<void(const Exchange&)>> Exchanges;
    std::atomic<bool> IsOutOfReach = false;
    // Out of reach, the proxy does not listen: a caller's connection is refused, and nothing of
    // its request leaves it. The accepting thread closes and opens the port, and says when.
    std::mutex ReachMutex;
    std::condition_variable Reach;
    // Under `ReachMutex`: what the port has come to, where `IsOutOfReach` is what was asked for.
    bool IsClosed = false;
    // Bound to the port, and listening not, while the proxy is out of reach: a caller is refused
    // all the same, and no other program that asks for a free port is given this one, whose
    // callers would then reach that program's server.
    tcp::socket Holder{Context};
    // Each is shared with its session, so that another thread can shut it down while the session
    // waits in a read.
    std::vector<std::shared_ptr<tcp::socket>> Sockets;
    std::vector<std::thread> Sessions;
    int Dropped = 0;

    // The fault of that list that the request takes, if any.
    std::optional<Drop> Take(std::vector<Drop>& faults, const std::string& method,
                             const std::string& path) {
        const std::lock_guard lock(Mutex);
        // The oldest matching entry wins. One with a `Count` of 2 serves a first request and stays
        // with 1, then serves a second and is erased. As the count is tested after it is lowered,
        // an entry added with 0 still serves one request.
        for (auto fault = faults.begin(); fault != faults.end(); ++fault) {
            if ((!fault->Method.empty() && method != fault->Method) ||
                !path.ends_with(fault->PathEnd))
                continue;
            // Copied before the erase, which would leave nothing to return; the caller then uses
            // it without the lock.
            const Drop taken = *fault;
            if (--fault->Count <= 0) faults.erase(fault);
            return taken;
        }
        return std::nullopt;
    }
    bool TakeDrop(const std::string& method, const std::string& path) {
        if (!Take(Drops, method, path)) return false;
        // `Take` has released the mutex by now. It could not be called with the lock held, as a
        // `std::mutex` must not be locked twice by one thread.
        const std::lock_guard lock(Mutex);
        ++Dropped;
        return true;
    }

    std::optional<Answer> AnswerOf(const std::string& method, const std::string& path) {
        std::function<std::optional<Answer>(const std::string&, const std::string&)> instead;
        {
            // Copied out, so that the test's function runs without the lock and may itself call
            // the proxy's setters, which take it.
            const std::lock_guard lock(Mutex);
            instead = Instead;
        }
        return instead ? instead(method, path) : std::nullopt;
    }

    tcp::endpoint TargetNow() const {
        const std::lock_guard lock(Mutex);
        return Target;
    }

    // One exchange with the server over a new connection; false when it failed.
    bool Forward(http::request<http::string_body> request,
                 http::response<http::string_body>& response) {
        boost::system::error_code failure;
        tcp::socket server(Context);
        // The target is asked for anew with each request, so `SetTarget` also works between two
        // requests of one caller's connection.
        server.connect(TargetNow(), failure);
        if (failure) return false;
        // The connection serves one exchange only. `request` is a copy, so the caller's own stays
        // as it came, for a repeat and for `Exchanged`.
        request.keep_alive(false);
        http::write(server, request, failure);
        if (failure) return false;
        boost::beast::flat_buffer answerBuffer;
        http::response_parser<http::string_body> answer;
        answer.body_limit(BodyLimit);
        http::read(server, answerBuffer, answer, failure);
        if (failure) return false;
        response = answer.release();
        return true;
    }

    // Runs before the answer is dropped, held back or written, so by the time a caller has its
    // answer these callbacks have returned. They run on the session's thread and must not call
    // `EndSessions`, which would join that very thread.
    void Exchanged(const http::request<http::string_body>& request, const std::string& path,
                   const http::response<http::string_body>& response) {
        std::vector<std::function<void(const Exchange&)>> callbacks;
        {
            const std::lock_guard lock(Mutex);
            callbacks = Exchanges;
        }
        // Beast gives an empty view for a header that is absent, and the token then stays empty.
        // "Bearer abc" gives "abc", as the prefix has seven characters.
        const std::string_view authorization = request[http::field::authorization];
        Exchange exchange{std::string(request.method_string()), path, request.body(),
                          static_cast<int>(response.result_int()), response.body()};
        if (authorization.starts_with("Bearer ")) exchange.Token = authorization.substr(7);
        for (const auto& callback : callbacks) callback(exchange);
    }

    void Answered(const std::string& path) {
        std::vector<std::function<void()>> callbacks;
        {
            const std::lock_guard lock(Mutex);
            for (const Watch& watch : Watches)
                if (path.ends_with(watch.PathEnd)) callbacks.push_back(watch.Callback);
        }
        for (const auto& callback : callbacks) callback();
    }

    // Each step runs only if the one before it succeeded, so `failure` keeps the first error.
    // Address reuse has to be set before the bind; without it, connections just closed could keep
    // the port from being bound again.
    void Listen(boost::system::error_code& failure) {
        Acceptor.open(Listening.protocol(), failure);
        if (!failure) Acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
        if (!failure) Acceptor.bind(Listening, failure);
        if (!failure) Acceptor.listen(asio::socket_base::max_listen_connections, failure);
    }

    // Closes the port until the proxy is in reach again, or stops.
    void Refuse() {
        std::unique_lock lock(ReachMutex);
        boost::system::error_code ignored;
        Acceptor.close(ignored);
        Holder.open(Listening.protocol(), ignored);
        Holder.set_option(tcp::socket::reuse_address(true), ignored);
        Holder.bind(Listening, ignored);
        IsClosed = true;
        Reach.notify_all();
        // The wait releases `ReachMutex`, under which `SetOutOfReach` and the destructor change
        // these flags before they notify.
        Reach.wait(lock, [&] { return !IsOutOfReach || IsStopping; });
        Holder.close(ignored);
        if (IsStopping) return;
        // The port is this proxy's: the callers were given it.
        for (boost::system::error_code failure;; failure.clear()) {
            Listen(failure);
            if (!failure || IsStopping) break;
            // A failed try may leave the acceptor open, and opening an open one is an error, so
            // each try starts from a closed one.
            Acceptor.close(ignored);
            // Released for the sleep, so that the destructor can take the mutex and set
            // `IsStopping`.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock.lock();
        }
        IsClosed = false;
        Reach.notify_all();
    }

    void Accept() {
        while (!IsStopping) {
            if (IsOutOfReach) {
                Refuse();
                continue;
            }
            auto socket = std::make_shared<tcp::socket>(Context);
            boost::system::error_code failure;
            // Blocks until somebody connects; a changed flag alone does not wake it, which is why
            // the destructor and `SetOutOfReach` knock.
            Acceptor.accept(*socket, failure);
            if (IsStopping) break;
            if (failure) continue;
            // The knock of `SetOutOfReach`, or a caller that came just as the proxy went out of
            // reach.
            if (IsOutOfReach) {
                boost::system::error_code ignored;
                socket->close(ignored);
                continue;
            }
            // The socket and its thread are added under one lock, so whoever ends the sessions
            // finds both or neither. A thread joined without its socket shut down could wait for
            // its caller for good.
            const std::lock_guard lock(Mutex);
            Sockets.push_back(socket);
            Sessions.emplace_back([this, socket] {
                if (!IsOutOfReach) Serve(*socket);
                boost::system::error_code ignored;
                // Whatever ended `Serve`, the caller sees its connection close here; a dropped
                // answer needs nothing more.
                socket->shutdown(tcp::socket::shutdown_both, ignored);
                socket->close(ignored);
            });
        }
    }

    // One request at a time, each over a new connection to the server.
    void Serve(tcp::socket& caller) {
        // Outside the loop, since a read may already take in bytes of the next request, which the
        // next round must find here. The parser is made anew, as it serves one message only.
        boost::beast::flat_buffer buffer;
        while (!IsStopping) {
            http::request_parser<http::string_body> parser;
            parser.body_limit(BodyLimit);
            boost::system::error_code failure;
            http::read(caller, buffer, parser, failure);
            if (failure) break;
            http::request<http::string_body> request = parser.release();
            const std::string target(request.target());
            // Faults and watches match the path without its query, so "/coins?limit=5" counts as
            // "/coins"; the server still gets the whole target.
            const std::string path = target.substr(0, target.find('?'));
            const bool keepAlive = request.keep_alive();
            const std::string method(request.method_string());

            if (IsOutOfReach) break;
            http::response<http::string_body> response;
            // An answer given instead skips the server, `Exchanged` and the repeats, but a drop, a
            // delay or a rewrite still applies to it.
            const std::optional<Answer> instead = AnswerOf(method, path);
            if (instead) {
                response.result(static_cast<unsigned>(instead->Status));
                response.set(http::field::content_type, "application/json");
                response.body() = instead->Body;
            } else if (!Forward(request, response)) {
                break;
            } else {
                Exchanged(request, path, response);
            }
            // `instead` is tested first, so that a request answered here uses up no repeat. The
            // second pass overwrites `response` and is told as an exchange of its own.
            if (!instead && Take(Repeats, method, path)) {
                if (!Forward(request, response)) break;
                Exchanged(request, path, response);
            }
            // Comes after the exchange, so the server has done the work. Leaving here also keeps
            // delays and rewrites queued for a later request.
            if (TakeDrop(method, path)) break;
            if (const auto delay = Take(Delays, method, path)) {
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::duration<double>(delay->Seconds);
                // Slept in steps of 20 milliseconds, so that even a delay of 600 seconds ends soon
                // after `IsStopping` or `IsEnding` is set.
                while (!IsStopping && !IsEnding && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (IsStopping) break;
            if (const auto rewrite = Take(Rewrites, method, path)) {
                response.body() = rewrite->Rewrite(response.body());
                // A body in place of none comes as a plain success.
                if (response.result() == http::status::no_content && !response.body().empty())
                    response.result(http::status::ok);
            }
            // `Forward` had the server close its connection, so the caller's own choice is put
            // back. `prepare_payload` then sets the length of the body as it now is, perhaps
            // rewritten.
            response.keep_alive(keepAlive);
            response.prepare_payload();
            http::write(caller, response, failure);
            if (failure) break;
            Answered(path);
            if (!keepAlive) break;
        }
    }
};

LoopbackProxy::LoopbackProxy(const std::string& target) : _state(std::make_unique<State>()) {
    _state->Target = EndpointOf(target);
    // Port 0 has the system choose a free one. The real port is read back below and kept, so that
    // the proxy can reopen the same one after being out of reach.
    _state->Listening = tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0);
    boost::system::error_code failure;
    _state->Listen(failure);
    if (failure) throw boost::system::system_error(failure);
    _state->Listening = _state->Acceptor.local_endpoint();
    // Started last, as the thread uses the acceptor and `Listening` without a lock.
    _state->Accepting = std::thread([state = _state.get()] { state->Accept(); });
}

LoopbackProxy::~LoopbackProxy() {
    State& state = *_state;
    {
        // Under the mutex, so that `Refuse` cannot miss the change between testing its condition
        // and going to sleep.
        const std::lock_guard lock(state.ReachMutex);
        state.IsStopping = true;
    }
    state.Reach.notify_all();
    {
        boost::system::error_code ignored;
        // Wakes a thread that blocks in accept. While the proxy is out of reach the connection is
        // refused, and the notification above does the waking.
        tcp::socket knock(state.Context);
        knock.connect(state.Listening, ignored);
    }
    // Joined before the sessions are collected, since it is the one that adds to them.
    state.Accepting.join();
    boost::system::error_code ignored;
    state.Acceptor.close(ignored);
    std::vector<std::thread> sessions;
    {
        const std::lock_guard lock(state.Mutex);
        // Shut down rather than closed: this ends a blocking read in the session's thread, while
        // the descriptor stays that session's to close.
        for (const auto& socket : state.Sockets) ::shutdown(socket->native_handle(), SHUT_RDWR);
        sessions = std::move(state.Sessions);
    }
    // Joined without the lock, which a session still needs in order to finish its request.
    for (std::thread& session : sessions) session.join();
}

std::string LoopbackProxy::Url() const {
    // The port stays the same for the proxy's whole life, also while it is out of reach.
    return "http://127.0.0.1:" + std::to_string(_state->Listening.port());
}

void LoopbackProxy::SetTarget(const std::string& target) {
    // Read before anything changes: an address that cannot be parsed throws and leaves the old
    // target in place.
    const tcp::endpoint endpoint = EndpointOf(target);
    const std::lock_guard lock(_state->Mutex);
    _state->Target = endpoint;
}

void LoopbackProxy::DropAnswers(const std::string& method, const std::string& pathEnd, int count) {
    const std::lock_guard lock(_state->Mutex);
    _state->Drops.push_back({method, pathEnd, count});
}

void LoopbackProxy::OnAnswered(const std::string& pathEnd, std::function<void()> callback) {
    const std::lock_guard lock(_state->Mutex);
    _state->Watches.push_back({pathEnd, std::move(callback)});
}

int LoopbackProxy::Dropped() const {
    const std::lock_guard lock(_state->Mutex);
    return _state->Dropped;
}

void LoopbackProxy::RepeatRequests(const std::string& method, const std::string& pathEnd,
                                   int count) {
    const std::lock_guard lock(_state->Mutex);
    _state->Repeats.push_back({method, pathEnd, count});
}

void LoopbackProxy::DelayAnswers(const std::string& method, const std::string& pathEnd,
                                 double seconds, int count) {
    const std::lock_guard lock(_state->Mutex);
    _state->Delays.push_back({method, pathEnd, count, seconds});
}

void LoopbackProxy::RewriteAnswers(const std::string& method, const std::string& pathEnd,
                                   std::function<std::string(const std::string&)> rewrite,
                                   int count) {
    const std::lock_guard lock(_state->Mutex);
    // The 0 fills `Seconds`, which stands before `Rewrite` in `Drop`.
    _state->Rewrites.push_back({method, pathEnd, count, 0, std::move(rewrite)});
}

void LoopbackProxy::ForgetFaults() {
    // Watches, exchange callbacks and the count of dropped answers stay, and a fault that a
    // session has already taken still runs its course.
    const std::lock_guard lock(_state->Mutex);
    _state->Drops.clear();
    _state->Repeats.clear();
    _state->Delays.clear();
    _state->Rewrites.clear();
    _state->Instead = nullptr;
}

void LoopbackProxy::AnswerInstead(
    std::function<std::optional<Answer>(const std::string& method, const std::string& path)>
        answer) {
    const std::lock_guard lock(_state->Mutex);
    _state->Instead = std::move(answer);
}

void LoopbackProxy::EndSessions() {
    State& state = *_state;
    std::vector<std::thread> sessions;
    {
        const std::lock_guard lock(state.Mutex);
        state.IsEnding = true;
        // A session that waits to read its caller's next request stops at once; one that waits
        // for the server goes on until the server answers.
        for (const auto& socket : state.Sockets) ::shutdown(socket->native_handle(), SHUT_RDWR);
        // The accepting thread runs on, so both lists start afresh for the callers to come.
        state.Sockets.clear();
        sessions = std::move(state.Sessions);
        state.Sessions.clear();
    }
    for (std::thread& session : sessions) session.join();
    // Put back only after the joins, or a session could still sleep out its whole delay.
    state.IsEnding = false;
}

void LoopbackProxy::SetOutOfReach(bool isOutOfReach) {
    State& state = *_state;
    {
        const std::lock_guard lock(state.ReachMutex);
        if (state.IsOutOfReach == isOutOfReach) return;
        state.IsOutOfReach = isOutOfReach;
    }
    state.Reach.notify_all();
    // Wakes the accepting thread, which then closes the port.
    if (isOutOfReach) {
        boost::system::error_code ignored;
        tcp::socket knock(state.Context);
        knock.connect(state.Listening, ignored);
    }
    // Waits until the accepting thread reports the port closed or open, so that whoever connects
    // after the return meets the state asked for.
    std::unique_lock lock(state.ReachMutex);
    state.Reach.wait(lock, [&] { return state.IsClosed == isOutOfReach; });
}

void LoopbackProxy::OnExchange(std::function<void(const Exchange&)> callback) {
    const std::lock_guard lock(_state->Mutex);
    // Callbacks cannot be taken back, so what they refer to must last until the sessions are over.
    _state->Exchanges.push_back(std::move(callback));
}

} // namespace Testing
