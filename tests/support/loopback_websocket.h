// A websocket server on a free port of this machine that talks to one client. It sends every
// message back, but answers "bye" by closing with the code 4000 and the reason "asked to".
#pragma once

#include <memory>
#include <string>

namespace Testing {

class LoopbackWebSocket {
public:
    LoopbackWebSocket();
    ~LoopbackWebSocket();

    std::string Url() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
