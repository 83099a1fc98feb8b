#include "support/loopback_proxy.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <sys/socket.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Testing {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::uint64_t BodyLimit = 64 * 1024 * 1024;

struct Drop {
    std::string Method;
    std::string PathEnd;
    int Count = 0;
};

struct Watch {
    std::string PathEnd;
    std::function<void()> Callback;
};

} // namespace

struct LoopbackProxy::State {
    asio::io_context Context;
    tcp::acceptor Acceptor{Context};
    tcp::endpoint Target;
    std::atomic<bool> IsStopping = false;
    std::thread Accepting;

    mutable std::mutex Mutex;
    std::vector<Drop> Drops;
    std::vector<Watch> Watches;
    std::vector<std::shared_ptr<tcp::socket>> Sockets;
    std::vector<std::thread> Sessions;
    int Dropped = 0;

    bool TakeDrop(const std::string& method, const std::string& path) {
        const std::lock_guard lock(Mutex);
        for (auto drop = Drops.begin(); drop != Drops.end(); ++drop) {
            if (method != drop->Method || !path.ends_with(drop->PathEnd)) continue;
            if (--drop->Count <= 0) Drops.erase(drop);
            ++Dropped;
            return true;
        }
        return false;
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

    void Accept() {
        while (!IsStopping) {
            auto socket = std::make_shared<tcp::socket>(Context);
            boost::system::error_code failure;
            Acceptor.accept(*socket, failure);
            if (IsStopping) break;
            if (failure) continue;
            const std::lock_guard lock(Mutex);
            Sockets.push_back(socket);
            Sessions.emplace_back([this, socket] { Serve(*socket); });
        }
    }

    // One request at a time, each over a new connection to the server.
    void Serve(tcp::socket& caller) {
        boost::beast::flat_buffer buffer;
        while (!IsStopping) {
            http::request_parser<http::string_body> parser;
            parser.body_limit(BodyLimit);
            boost::system::error_code failure;
            http::read(caller, buffer, parser, failure);
            if (failure) break;
            http::request<http::string_body> request = parser.release();
            const std::string target(request.target());
            const std::string path = target.substr(0, target.find('?'));
            const bool keepAlive = request.keep_alive();
            const std::string method(request.method_string());

            tcp::socket server(Context);
            server.connect(Target, failure);
            if (failure) break;
            request.keep_alive(false);
            http::write(server, request, failure);
            if (failure) break;
            boost::beast::flat_buffer answerBuffer;
            http::response_parser<http::string_body> answer;
            answer.body_limit(BodyLimit);
            http::read(server, answerBuffer, answer, failure);
            if (failure) break;
            if (TakeDrop(method, path)) break;
            http::response<http::string_body> response = answer.release();
            response.keep_alive(keepAlive);
            response.prepare_payload();
            http::write(caller, response, failure);
            if (failure) break;
            Answered(path);
            if (!keepAlive) break;
        }
        boost::system::error_code ignored;
        caller.shutdown(tcp::socket::shutdown_both, ignored);
        caller.close(ignored);
    }
};

LoopbackProxy::LoopbackProxy(const std::string& target) : _state(std::make_unique<State>()) {
    const auto colon = target.rfind(':');
    const std::string host = target.substr(target.find("//") + 2, colon - target.find("//") - 2);
    _state->Target =
        tcp::endpoint(asio::ip::make_address(host),
                      static_cast<unsigned short>(std::stoi(target.substr(colon + 1))));
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    _state->Acceptor.open(endpoint.protocol());
    _state->Acceptor.bind(endpoint);
    _state->Acceptor.listen();
    _state->Accepting = std::thread([state = _state.get()] { state->Accept(); });
}

LoopbackProxy::~LoopbackProxy() {
    State& state = *_state;
    state.IsStopping = true;
    {
        boost::system::error_code ignored;
        tcp::socket knock(state.Context);
        knock.connect(state.Acceptor.local_endpoint(), ignored);
    }
    state.Accepting.join();
    boost::system::error_code ignored;
    state.Acceptor.close(ignored);
    std::vector<std::thread> sessions;
    {
        const std::lock_guard lock(state.Mutex);
        for (const auto& socket : state.Sockets) ::shutdown(socket->native_handle(), SHUT_RDWR);
        sessions = std::move(state.Sessions);
    }
    for (std::thread& session : sessions) session.join();
}

std::string LoopbackProxy::Url() const {
    return "http://127.0.0.1:" + std::to_string(_state->Acceptor.local_endpoint().port());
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

} // namespace Testing
