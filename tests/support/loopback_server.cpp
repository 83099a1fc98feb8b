/*
 * Answers GET, POST, PUT, PATCH and DELETE requests for any path on a free loopback port through
 * one handler, and notes each request first. The handler runs on httplib's worker threads, up to
 * four at once, so it must bear being called in parallel.
 */
#include "support/loopback_server.h"

#include <httplib.h>

namespace Testing {

namespace {

constexpr const char* LoopbackAddress = "127.0.0.1";
constexpr int ServerThreadCount = 4;

LoopbackServer::Request ToLoopbackRequest(const httplib::Request& request) {
    // A target of "/coins?limit=5" gives the query "limit=5", taken from the target as it was
    // sent.
    const std::size_t mark = request.target.find('?');
    LoopbackServer::Request plain{
        .Method = request.method,
        .Path = request.path,
        .Query = mark == std::string::npos ? "" : request.target.substr(mark + 1),
        .Body = request.body};
    for (const auto& [name, value] : request.headers) plain.Headers.Set(name, value);
    return plain;
}

} // namespace

struct LoopbackServer::State {
    httplib::Server Server;
    int Port = 0;
    std::mutex Mutex;
    Engine::List<Request> Requests;
    // Declared last and so destroyed first: its join, after the destructor's `stop`, comes before
    // the server and the list go.
    std::jthread Thread;
};

LoopbackServer::LoopbackServer(Handler handler) : _state(std::make_unique<State>()) {
    State& state = *_state;
    const auto serve = [&state, handler](const httplib::Request& in, httplib::Response& out) {
        const Request request = ToLoopbackRequest(in);
        {
            // Noted before the handler runs and the lock released again, so a test can count a
            // request whose handler still waits.
            const std::scoped_lock lock(state.Mutex);
            state.Requests.Add(request);
        }
        const Answer answer = handler(request);
        out.status = answer.Status;
        out.set_content(answer.Body, "application/octet-stream");
        for (const auto& [name, value] : answer.Headers) out.set_header(name, value);
    };
    httplib::Server& server = state.Server;
    server.Get(".*", serve).Post(".*", serve).Put(".*", serve).Patch(".*", serve);
    server.Delete(".*", serve).set_tcp_nodelay(true);
    server.new_task_queue = [] { return new httplib::ThreadPool(ServerThreadCount); };

    // Bound on the constructor's thread, so the port is known, and a failure thrown, before the
    // serving thread starts.
    state.Port = server.bind_to_any_port(LoopbackAddress);
    if (state.Port < 0) throw Engine::StateError("There is no free port");
    state.Thread = std::jthread([&server] { server.listen_after_bind(); });
    // A server that is stopped before it runs never stops.
    while (!server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() { _state->Server.stop(); }

std::string LoopbackServer::Url(const std::string& path) const {
    return std::string("http://") + LoopbackAddress + ":" + std::to_string(_state->Port) + path;
}

Engine::List<LoopbackServer::Request> LoopbackServer::Requests() const {
    const std::scoped_lock lock(_state->Mutex);
    return _state->Requests;
}

} // namespace Testing
