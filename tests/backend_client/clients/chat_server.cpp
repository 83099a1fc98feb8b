/*
 * Serves a single client on a thread of its own: it accepts one connection, does the web socket
 * handshake and then loops, storing each frame and sending what the script gives for it. The loop
 * ends with a close from the script or with the exception raised when the client leaves. Received
 * may be called from another thread meanwhile, so the list is behind a mutex.
 */
#include "backend_client/clients/chat_server.h"

#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace Testing {

using boost::asio::ip::tcp;
namespace chat_websocket = boost::beast::websocket;

struct ChatServer::State {
    Script Answers;
    mutable std::mutex Mutex;
    Engine::List<std::string> Received;
    boost::asio::io_context Io;
    // Port 0 lets the system choose a free port, which Url reads back.
    tcp::acceptor Acceptor{Io, {boost::asio::ip::address_v4::loopback(), 0}};
    // Comes last so that it is destroyed first: it joins the thread while the acceptor and the
    // context still exist.
    std::jthread Thread;

    // Ends by throwing when the client goes away.
    void Talk(chat_websocket::stream<tcp::socket&, false> client) {
        client.accept();
        for (boost::beast::flat_buffer message;; message.clear()) {
            client.read(message);
            const std::string text = boost::beast::buffers_to_string(message.data());
            {
                const std::lock_guard lock(Mutex);
                // Stored before the answers go out, so whoever sees an answer finds its frame in
                // Received.
                Received.Add(text);
            }
            for (const Frame& frame : Answers(text)) {
                if (frame.CloseCode) {
                    client.close(
                        {static_cast<chat_websocket::close_code>(frame.CloseCode), frame.Data});
                    return;
                }
                client.binary(frame.IsBinary);
                client.write(boost::asio::buffer(frame.Data));
            }
        }
    }
};

ChatServer::ChatServer(Script script) : _state(std::make_unique<State>()) {
    // Set before the thread starts, which reads it without a lock.
    _state->Answers = std::move(script);
    _state->Thread = std::jthread([state = _state.get()] {
        try {
            // Blocks until a client comes; the destructor's shutdown of the acceptor ends the wait
            // when none does.
            tcp::socket socket = state->Acceptor.accept();
            state->Talk(chat_websocket::stream<tcp::socket&, false>(socket));
            // Waits for the client to go.
            char ignored;
            boost::system::error_code error;
            socket.read_some(boost::asio::buffer(&ignored, 1), error);
        } catch (const boost::system::system_error&) {
            // The client has gone, or never came.
        }
    });
}

// The client must be gone by now.
ChatServer::~ChatServer() { shutdown(_state->Acceptor.native_handle(), SHUT_RDWR); }

std::string ChatServer::Url() const {
    return "ws://127.0.0.1:" + std::to_string(_state->Acceptor.local_endpoint().port()) + "/chat";
}

Engine::List<std::string> ChatServer::Received() const {
    const std::lock_guard lock(_state->Mutex);
    return _state->Received;
}

} // namespace Testing
