#include "backend/stand_in_server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace StandIn {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// A cloud copy is a whole save; far more than any the game writes.
constexpr std::uint64_t BodyLimit = 64 * 1024 * 1024;
// Of the paths that are counted for `CountOf`.
constexpr std::size_t MostCountedPaths = 4096;
// Together with the cap on paths this bounds the counting map: 4096 paths of 256 characters are 1
// MiB of path text, however many odd paths callers send.
constexpr std::size_t MostCountedPathLength = 256;

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One queued failure: it applies to paths that end with PathEnd, and Count is the number of
// requests it still has to hit.
struct Fault {
    std::string PathEnd;
    int Status = 0;
    int Count = 0;
};

// Done and ReadBy are shared pointers because the thread keeps its own copies of them while the
// Session itself is moved, first into the list and again when the list is compacted or taken over
// by Stop.
struct Session {
    std::shared_ptr<tcp::socket> Socket;
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done = std::make_shared<std::atomic<bool>>(false);
    // Steady milliseconds by which the request being read must be in; 0 while one is answered.
    std::shared_ptr<std::atomic<std::int64_t>> ReadBy =
        std::make_shared<std::atomic<std::int64_t>>(0);
};

} // namespace

// Member order matters: Data is built from Settings, Answers keeps a reference to Data, and
// Acceptor needs Context, so each must be declared after what it uses.
struct Server::State {
    explicit State(ServerSettings settings)
        : Settings(std::move(settings)), Data(Settings.Folder),
          Answers(Data, Settings.Routes, Settings.Now ? Settings.Now : &Server::MachineNow),
          Acceptor(Context) {}

    ServerSettings Settings;
    Store Data;
    Routes Answers;
    // Only backs the sockets. The accepts, reads and writes here all block, so nothing needs to
    // run it.
    asio::io_context Context;
    tcp::acceptor Acceptor;
    int Port = 0;
    std::thread Accepting;
    std::thread Watching;
    std::atomic<bool> IsStopping = false;
    // Guarded by Mutex, as the wait on Unstalled reads it under that lock.
    bool IsStalled = false;
    std::condition_variable Unstalled;

    mutable std::mutex Mutex;
    std::condition_variable Stopping;
    List<Fault> Faults;
    Map<std::string, int> PathCounts;
    std::vector<Session> Sessions;

    void Accept();
    // Closes the connections whose request is overdue, once a tenth of the time-out.
    void Watch();
    void Serve(const std::shared_ptr<tcp::socket>& socket,
               const std::shared_ptr<std::atomic<std::int64_t>>& readBy);
    // The status of a fault that applies to the path: -1 for none, 0 to drop the connection.
    int TakeFault(const std::string& path);
    void Stop();
};

DateTime Server::MachineNow() {
    using namespace std::chrono;
    // The clock is read in microseconds, so the factor is the ticks in one microsecond: at 10,000
    // ticks a millisecond it is 10.
    const auto ticks = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() *
                       (TimeSpan::TicksPerMillisecond / 1000);
    return DateTime(DateTime::UnixEpoch().Ticks() + ticks, DateTimeKind::Utc);
}

// The address, open, bind and listen calls throw on failure, and they come before the threads
// start, so a bad address or a taken port leaves no thread behind.
Server::Server(ServerSettings settings) : _state(std::make_unique<State>(std::move(settings))) {
    const tcp::endpoint endpoint(asio::ip::make_address(_state->Settings.Address),
                                 static_cast<unsigned short>(_state->Settings.Port));
    _state->Acceptor.open(endpoint.protocol());
    // A stand-in restarted on its port must not wait for the old connections to time out.
    _state->Acceptor.set_option(tcp::acceptor::reuse_address(true));
    _state->Acceptor.bind(endpoint);
    _state->Acceptor.listen();
    // Asked of the socket rather than copied from the settings, because port 0 lets the system
    // choose a free one.
    _state->Port = _state->Acceptor.local_endpoint().port();
    _state->Accepting = std::thread([state = _state.get()] { state->Accept(); });
    _state->Watching = std::thread([state = _state.get()] { state->Watch(); });
}

Server::~Server() { _state->Stop(); }

int Server::Port() const { return _state->Port; }

std::string Server::Url() const {
    return Format("http://{0}:{1}", _state->Settings.Address, _state->Port);
}

// Faults are tried in the order they were added. After FailNext("/token", 503, 2) the next two
// requests whose path ends in "/token" get 503 and the third is answered normally. A status of 0
// drops the connection instead, and a count of 0 or less still hits once.
void Server::FailNext(const std::string& pathEnd, int status, int count) {
    const std::lock_guard lock(_state->Mutex);
    _state->Faults.Add({pathEnd, status, count});
}

// Sums over all counted paths with this ending, so an empty ending gives the total. Requests that
// met a fault are included; those still held by a stall are not yet.
int Server::CountOf(const std::string& pathEnd) const {
    const std::lock_guard lock(_state->Mutex);
    int count = 0;
    for (const auto& [path, times] : _state->PathCounts)
        if (path.ends_with(pathEnd)) count += times;
    return count;
}

void Server::Stall(bool isStalled) {
    const std::lock_guard lock(_state->Mutex);
    _state->IsStalled = isStalled;
    _state->Unstalled.notify_all();
}

int Server::ConnectionCount() const {
    const std::lock_guard lock(_state->Mutex);
    // Ended sessions stay in the list until the next accept clears them, so they are left out by
    // their Done flag.
    return static_cast<int>(std::count_if(_state->Sessions.begin(), _state->Sessions.end(),
                                          [](const Session& session) { return !*session.Done; }));
}

bool Server::SendMail(const std::string& subject, const std::string& body,
                      const std::string& login) {
    // Mail is stamped in whole seconds since the Unix epoch, by the same clock that the routes
    // use.
    const DateTime now = _state->Settings.Now ? _state->Settings.Now() : MachineNow();
    const std::lock_guard lock(_state->Data.Mutex);
    return _state->Data.AddMail(subject, body, login,
                                (now.Ticks() - DateTime::UnixEpoch().Ticks()) /
                                    TimeSpan::TicksPerSecond);
}

void Server::SetOptions(Options options) {
    const std::lock_guard lock(_state->Data.Mutex);
    _state->Answers.SetOptions(std::move(options));
}

// The callback runs with the store locked for its whole length, so requests that need the store
// wait for it.
void Server::Change(const std::function<void(Store&)>& change) {
    const std::lock_guard lock(_state->Data.Mutex);
    change(_state->Data);
}

void Server::State::Accept() {
    while (!IsStopping) {
        auto socket = std::make_shared<tcp::socket>(Context);
        boost::system::error_code failure;
        Acceptor.accept(*socket, failure);
        // The connection that Stop makes to wake the accept ends up here and is dropped without a
        // session.
        if (IsStopping) break;
        if (failure) continue;
        const std::lock_guard lock(Mutex);
        // Sessions that have ended are joined here, so that a long run keeps no dead threads.
        std::erase_if(Sessions, [](Session& session) {
            // Done is set as the thread's last act, after it has finished with Mutex, so joining
            // while holding Mutex is brief and cannot block on it.
            if (!*session.Done) return false;
            session.Thread.join();
            return true;
        });
        // Over the limit the caller gets a closed connection, not an HTTP error.
        if (static_cast<int>(Sessions.size()) >= Settings.MostConnections) {
            boost::system::error_code ignored;
            socket->close(ignored);
            continue;
        }
        Session session;
        session.Socket = socket;
        session.Thread = std::thread([this, socket, done = session.Done, readBy = session.ReadBy] {
            Serve(socket, readBy);
            *done = true;
        });
        Sessions.push_back(std::move(session));
    }
}

void Server::State::Watch() {
    // With a 30 second time-out it looks every 3000 ms, so an overdue read may last about a tenth
    // longer than allowed. The floor of 10 ms keeps a tiny time-out from making this loop spin.
    const auto pause = std::chrono::milliseconds(
        std::max<std::int64_t>(10, static_cast<std::int64_t>(Settings.ReadTimeoutSeconds * 100)));
    std::unique_lock lock(Mutex);
    while (!Stopping.wait_for(lock, pause, [this] { return IsStopping.load(); })) {
        const std::int64_t now = SteadyMilliseconds();
        for (const Session& session : Sessions) {
            const std::int64_t readBy = *session.ReadBy;
            // Ends the blocking read; the session then closes the connection.
            if (!*session.Done && readBy != 0 && readBy < now)
                ::shutdown(session.Socket->native_handle(), SHUT_RDWR);
        }
    }
}

// Called once per request, since it both counts the path and uses up one hit of the first matching
// fault. Once the map is full, known paths go on being counted and new ones are ignored.
int Server::State::TakeFault(const std::string& path) {
    const std::lock_guard lock(Mutex);
    if (path.size() <= MostCountedPathLength &&
        (PathCounts.Contains(path) || PathCounts.Count() < static_cast<int>(MostCountedPaths)))
        ++PathCounts.GetOrAdd(path);
    for (int i = 0; i < Faults.Count(); ++i) {
        Fault& fault = Faults[i];
        if (!path.ends_with(fault.PathEnd)) continue;
        // Copied before the removal, which ends the life of the element that `fault` refers to.
        const int status = fault.Status;
        if (--fault.Count <= 0) Faults.RemoveAt(i);
        return status;
    }
    return -1;
}

void Server::State::Serve(const std::shared_ptr<tcp::socket>& socket,
                          const std::shared_ptr<std::atomic<std::int64_t>>& readBy) {
    // Outlives the single request, because a read may take in the first bytes of the next one on a
    // kept-alive connection. The parser, in contrast, must be new each time.
    boost::beast::flat_buffer buffer;
    // The deadline also covers the wait for a further request, so an idle kept-alive connection is
    // closed after this time too.
    const auto timeout = static_cast<std::int64_t>(Settings.ReadTimeoutSeconds * 1000);
    while (!IsStopping) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(BodyLimit);
        boost::system::error_code failure;
        *readBy = SteadyMilliseconds() + timeout;
        http::read(*socket, buffer, parser, failure);
        *readBy = 0;
        if (failure) break;
        const auto& message = parser.get();

        Request request;
        request.Method = std::string(message.method_string());
        const std::string target(message.target());
        // "/a?x=1" gives the path "/a" and the query text "x=1"; without a question mark the path
        // is the whole target.
        const auto question = target.find('?');
        request.Path = target.substr(0, question);
        if (question != std::string::npos)
            request.Query = ParseFormText(target.substr(question + 1));
        const std::string authorization(message[http::field::authorization]);
        if (authorization.starts_with("Bearer ")) request.Token = authorization.substr(7);
        request.Body = message.body();

        {
            std::unique_lock lock(Mutex);
            // Stopping also ends this wait, as otherwise a stalled session could never be joined.
            Unstalled.wait(lock, [this] { return !IsStalled || IsStopping; });
        }
        const int fault = TakeFault(request.Path);
        if (fault == 0) {
            if (Settings.Log)
                Settings.Log(Format("{0} {1} -> dropped", request.Method, request.Path));
            break;
        }
        const std::string host(message[http::field::host]);
        // The caller's own Host header comes first, so that addresses built from the base use the
        // name by which it reached the server.
        const std::string base =
            "http://" + (host.empty() ? Format("{0}:{1}", Settings.Address, Port) : host);
        // A positive fault answers with that status and an empty body, and the routes never see
        // the request.
        const Reply reply = fault > 0 ? Reply{fault, {}} : Answers.Answer(request, base);
        if (Settings.Log)
            Settings.Log(Format("{0} {1} -> {2}", request.Method, request.Path, reply.Status));

        http::response<http::string_body> response{static_cast<http::status>(reply.Status),
                                                   message.version()};
        response.set(http::field::server, "harthold-backend");
        if (!reply.Body.empty())
            response.set(http::field::content_type, "application/json; charset=utf-8");
        response.body() = reply.Body;
        response.keep_alive(message.keep_alive());
        response.prepare_payload();
        http::write(*socket, response, failure);
        if (failure || !response.keep_alive()) break;
    }
    boost::system::error_code ignored;
    socket->shutdown(tcp::socket::shutdown_both, ignored);
    socket->close(ignored);
}

void Server::State::Stop() {
    // The exchange lets only the first call through, so the threads are joined once.
    if (IsStopping.exchange(true)) return;
    // Wakes the blocking accept.
    {
        boost::system::error_code ignored;
        tcp::socket knock(Context);
        knock.connect(Acceptor.local_endpoint(), ignored);
    }
    Accepting.join();
    {
        // The flag was set without the lock. Taking it before notifying means a waiter has either
        // yet to check the flag or is already asleep, so none misses the wake-up.
        const std::lock_guard lock(Mutex);
        Stopping.notify_all();
        Unstalled.notify_all();
    }
    Watching.join();
    boost::system::error_code ignored;
    Acceptor.close(ignored);
    std::vector<Session> sessions;
    {
        const std::lock_guard lock(Mutex);
        // Accepting has been joined, so no session can be added any more. The list is taken out so
        // that the joins run without Mutex, which a session may still need to finish its request.
        sessions = std::move(Sessions);
    }
    // A session waits in a read; shutting its socket down ends the read.
    for (Session& session : sessions) ::shutdown(session.Socket->native_handle(), SHUT_RDWR);
    for (Session& session : sessions) session.Thread.join();
}

} // namespace StandIn
