// An HTTP server on a free port of this machine, for as long as the object lives.
#pragma once

#include "engine/base/map.h"

#include <functional>
#include <memory>
#include <string>

namespace Testing {

class LoopbackServer {
public:
    struct Request {
        std::string Method;
        std::string Path;
        // As sent, without the "?".
        std::string Query;
        Engine::Map<std::string, std::string> Headers;
        std::string Body;
    };
    struct Answer {
        int Status = 200;
        std::string Body;
        // Besides the content's type and length, as a redirect's "Location".
        Engine::Map<std::string, std::string> Headers;
    };
    // Runs on the server's threads.
    using Handler = std::function<Answer(const Request&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();

    // "http://127.0.0.1:<port>" and then the path.
    std::string Url(const std::string& path = {}) const;
    // All that have arrived, in order.
    Engine::List<Request> Requests() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
