/*
 * Runs one websocket connection as coroutines on an io_context that a thread of its own drives.
 * Run parses the address, resolves and connects, adds TLS for wss and hands the stream to Talk,
 * which reads messages until an error ends the loop while SendOutbox writes what the outbox holds.
 * Callers on other threads only post to the io_context, so the outbox and the closing flag are
 * touched on that one thread and need no lock.
 */
#include "host/network/websocket_connection.h"

#include <deque>
#include <optional>
#include <thread>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <curl/curl.h>

namespace Host {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::use_awaitable;

// Applies twice: to connecting and the TLS handshake together, then afresh to the websocket
// handshake. Beast also holds the closing handshake to it.
constexpr std::chrono::seconds OpeningTimeout(30);
// A peer that is silent for half of this is pinged.
constexpr std::chrono::seconds SilenceTimeout(120);

struct Address {
    bool IsSecure;
    std::string Host;
    std::string Port;
    // The value of the Host header.
    std::string Authority;
    std::string Target;
};

// The failure leaves the address out, because it may carry a token.
Address ParseAddress(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    const auto part = [&](CURLUPart which) {
        char* text = nullptr;
        curl_url_get(parsed.get(), which, &text, 0);
        const std::unique_ptr<char, void (*)(void*)> owner(text, curl_free);
        return std::string(text ? text : "");
    };
    // The flag lets ws and wss through where libcurl has no support for them. An address that
    // cannot be parsed leaves the parts empty, so the scheme check below refuses it.
    curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    const std::string scheme = part(CURLUPART_SCHEME);
    if (scheme != "ws" && scheme != "wss") throw std::runtime_error("Not a websocket address");

    const bool isSecure = scheme == "wss";
    const std::string host = part(CURLUPART_HOST);
    const std::string port = part(CURLUPART_PORT);
    const std::string query = part(CURLUPART_QUERY);
    const std::string usualPort = isSecure ? "443" : "80";
    // The resolver takes an IPv6 host without brackets, the Host header with them: [::1] and port
    // 9000 give Host ::1, Port 9000 and Authority [::1]:9000. With no port, wss gives Port 443 and
    // the host alone as Authority.
    return {isSecure, host.starts_with('[') ? host.substr(1, host.size() - 2) : host,
            port.empty() ? usualPort : port, port.empty() ? host : host + ":" + port,
            part(CURLUPART_PATH) + (query.empty() ? "" : "?" + query)};
}

} // namespace

class WebSocketConnection::Session {
public:
    Session(std::string url, Listener listener) : _listener(std::move(listener)) {
        // Spawned before the thread starts, because run returns at once when it has no work.
        asio::co_spawn(_io, Run(std::move(url)), asio::detached);
        _thread = std::thread([this] { _io.run(); });
    }
    ~Session() {
        // A handler that is running finishes and the join waits for it, so no listener call
        // outlives the session. A listener must not destroy its own connection: the thread would
        // join itself.
        _io.stop();
        _thread.join();
    }

    // An empty frame stands for the close.
    void Enqueue(std::optional<std::string> frame) {
        asio::post(_io, [this, frame = std::move(frame)] {
            _outbox.push_back(frame);
            _outboxFilled.cancel();
        });
    }

private:
    asio::awaitable<void> Run(std::string url) {
        try {
            const Address address = ParseAddress(url);
            asio::ip::tcp::resolver resolver(_io);
            const auto endpoints =
                co_await resolver.async_resolve(address.Host, address.Port, use_awaitable);
            beast::tcp_stream socket(_io);
            socket.expires_after(OpeningTimeout);
            co_await socket.async_connect(endpoints, use_awaitable);
            if (address.IsSecure) {
                co_await Talk(co_await Secure(std::move(socket), address.Host), address);
            } else {
                co_await Talk(std::move(socket), address);
            }
        } catch (const boost::system::system_error& failure) {
            _listener.Failed(failure.code().message());
        } catch (const std::exception& failure) {
            _listener.Failed(failure.what());
        }
        // SendOutbox may still be waiting on its timer, which would keep run from returning and
        // the thread from ending.
        _io.stop();
    }

    using SecureStream = beast::ssl_stream<beast::tcp_stream>;

    asio::awaitable<SecureStream> Secure(beast::tcp_stream socket, std::string host) {
        _tls.set_default_verify_paths();
        SecureStream stream(std::move(socket), _tls);
        // An OpenSSL client accepts any certificate unless told to verify it.
        stream.set_verify_mode(asio::ssl::verify_peer);
        stream.set_verify_callback(asio::ssl::host_name_verification(host));
        SSL_set_tlsext_host_name(stream.native_handle(), host.c_str());
        co_await stream.async_handshake(asio::ssl::stream_base::client, use_awaitable);
        co_return std::move(stream);
    }

    template <class Transport> asio::awaitable<void> Talk(Transport transport, Address address) {
        // The websocket stream keeps its own timeouts; the deadline set for connecting would
        // otherwise cut off a live connection.
        beast::get_lowest_layer(transport).expires_never();
        const auto stream =
            std::make_shared<websocket::stream<Transport, false>>(std::move(transport));
        stream->set_option(websocket::stream_base::timeout{OpeningTimeout, SilenceTimeout, true});
        co_await stream->async_handshake(address.Authority, address.Target, use_awaitable);
        _listener.Opened();
        asio::co_spawn(_io, SendOutbox(stream), asio::detached);

        boost::system::error_code error;
        while (!error) {
            beast::flat_buffer message;
            co_await stream->async_read(message, asio::redirect_error(use_awaitable, error));
            if (!error)
                _listener.Received(beast::buffers_to_string(message.data()), stream->got_binary());
        }
        // Once our own close is under way, whatever error ends the reading counts as a normal
        // close. Otherwise only the peer's close does, and Run reports anything else as a failure.
        if (_isClosing) co_return _listener.Closed(websocket::close_code::normal, "");
        if (error != websocket::error::closed) throw boost::system::system_error(error);
        _listener.Closed(stream->reason().code, stream->reason().reason.c_str());
    }

    // A failure here also fails the reading, which reports it.
    template <class Stream> asio::awaitable<void> SendOutbox(std::shared_ptr<Stream> stream) {
        // A frame is popped only after its write has ended, because async_write reads from its
        // bytes. Frames pushed meanwhile do not move it in a deque.
        for (;; _outbox.pop_front()) {
            // Checked before each wait, so a frame that arrives during a write is not missed,
            // although its cancel wakes nobody.
            while (_outbox.empty()) {
                boost::system::error_code woken;
                co_await _outboxFilled.async_wait(asio::redirect_error(use_awaitable, woken));
            }
            if (!_outbox.front()) break;
            co_await stream->async_write(asio::buffer(*_outbox.front()), use_awaitable);
        }
        _isClosing = true;
        co_await stream->async_close(websocket::close_code::normal, use_awaitable);
    }

    Listener _listener;
    std::deque<std::optional<std::string>> _outbox;
    bool _isClosing = false;
    asio::ssl::context _tls{asio::ssl::context::tls_client};
    asio::io_context _io;
    asio::steady_timer _outboxFilled{_io, asio::steady_timer::time_point::max()};
    std::thread _thread;
};

WebSocketConnection::WebSocketConnection(std::string url, Listener listener)
    : _session(std::make_unique<Session>(std::move(url), std::move(listener))) {}

// Defaulted here, where Session is a complete type, as unique_ptr needs to delete it.
WebSocketConnection::~WebSocketConnection() = default;

void WebSocketConnection::SendText(std::string text) { _session->Enqueue(std::move(text)); }

void WebSocketConnection::Close() { _session->Enqueue(std::nullopt); }

} // namespace Host
