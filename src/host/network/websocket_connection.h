// One websocket connection on a thread of its own, from its opening to its end.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Host {

class WebSocketConnection {
public:
    // Called on the connection's thread. Exactly one of the last two ends the connection.
    struct Listener {
        std::function<void()> Opened;
        std::function<void(std::string message, bool isBinary)> Received;
        std::function<void(int code, std::string reason)> Closed;
        std::function<void(std::string problem)> Failed;
    };

    WebSocketConnection(std::string url, Listener listener);
    // Drops the connection, and tells the listener no more.
    ~WebSocketConnection();

    void SendText(std::string text);
    // After what was sent before.
    void Close();

private:
    class Session;
    std::unique_ptr<Session> _session;
};

} // namespace Host
