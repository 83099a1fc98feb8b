/*
 * Provides a WebSocket whose connection reports from its own thread, and relays those reports to
 * the main thread. Connect makes an attempt object together with each connection, and a relayed
 * call runs only while its attempt exists. A close, a failure or a new attempt drops the old one,
 * so late reports cannot disturb its successor.
 */
#include "host/network/websocket_client.h"

#include "engine/async/threads.h"
#include "host/network/network_threads.h"
#include "host/network/websocket_connection.h"

namespace Host {

namespace {

class ThreadedWebSocket final : public WebSocket {
public:
    ThreadedWebSocket(std::string url, std::shared_ptr<NetworkThreads> threads)
        : _url(std::move(url)), _threads(std::move(threads)) {}

    void Connect() override {
        // A connection that is still closing is replaced at once, and its Closed event is then not
        // raised, as its attempt is gone.
        if (_connection && !_isClosing) return;
        _isClosing = false;
        // Must come before MakeListener, because Relay takes its handle from the current attempt.
        _attempt = std::make_unique<Object>();
        _connection = std::make_unique<WebSocketConnection>(_url, MakeListener());
    }

    void Disconnect() override {
        // The connection is kept after this, so that its closing can still be reported. A second
        // call does nothing.
        if (!_connection || std::exchange(_isClosing, true)) return;
        _isOpen = false;
        _connection->Close();
    }

    void SendText(std::string text) override {
        if (_isOpen) _connection->SendText(std::move(text));
    }

    bool IsConnected() const override { return _isOpen; }

private:
    // A function for the connection's thread, which has the method called on the main thread
    // unless the attempt was dropped meanwhile.
    template <class... Args> auto Relay(void (ThreadedWebSocket::*method)(Args...)) {
        return [main = MainThread::Current(), attempt = Handle<Object>(_attempt.get()),
                socket = Handle<ThreadedWebSocket>(this), method](Args... args) {
            main.Post([=] {
                // The socket owns the attempt, so a live attempt means that the socket is there
                // too.
                if (attempt) ((*Pin(socket.Get())).*method)(args...);
            });
        };
    }

    WebSocketConnection::Listener MakeListener() {
        // Dropping the promise settles its future, so either callback ends the wait for the
        // opening.
        auto opening = std::make_shared<std::optional<std::promise<void>>>(std::in_place);
        // Makes Settle and IsBusy treat the opening as a running request.
        _threads->Expect((*opening)->get_future());
        const auto settling = [opening](auto relay) {
            return [opening, relay](auto... args) {
                // Posts before the wait ends, so that whoever waited finds the call already queued
                // on the main thread.
                relay(args...);
                opening->reset();
            };
        };
        return {settling(Relay(&ThreadedWebSocket::OnOpened)), Relay(&ThreadedWebSocket::OnMessage),
                Relay(&ThreadedWebSocket::OnClosed), settling(Relay(&ThreadedWebSocket::OnFailed))};
    }

    void OnOpened() {
        if (_isClosing) return;
        _isOpen = true;
        Opened();
    }
    void OnMessage(std::string message, bool isBinary) {
        if (isBinary)
            BinaryReceived(message);
        else
            MessageReceived(message);
    }
    void OnClosed(int code, std::string reason) {
        // Comes before the event, so that a handler may call Connect at once; with the connection
        // still set, Connect could return without doing anything.
        Forget();
        Closed(code, reason);
    }
    void OnFailed(std::string problem) {
        Forget();
        Failed(problem);
        Closed(AbnormalClosure, problem);
    }
    void Forget() {
        _isOpen = false;
        _attempt.reset();
        _connection.reset();
    }

    std::string _url;
    std::shared_ptr<NetworkThreads> _threads;
    std::unique_ptr<Object> _attempt;
    std::unique_ptr<WebSocketConnection> _connection;
    bool _isOpen = false;
    bool _isClosing = false;
};

} // namespace

Shared<WebSocket> WebSocketClient::Create(std::string url) {
    return Make<ThreadedWebSocket>(std::move(url), _threads);
}

} // namespace Host
