// A chat socket on this machine for one client: it keeps every frame that arrives and answers
// each with the frames that the script gives for it.
#pragma once

#include "engine/base/list.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Testing {

class ChatServer {
public:
    struct Frame {
        std::string Data;
        bool IsBinary = false;
        // Closes the connection with this code instead of sending, when not 0.
        int CloseCode = 0;
    };
    // Runs on the server's thread.
    using Script = std::function<Engine::List<Frame>(const std::string& received)>;

    explicit ChatServer(Script script);
    ~ChatServer();

    std::string Url() const;
    Engine::List<std::string> Received() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
