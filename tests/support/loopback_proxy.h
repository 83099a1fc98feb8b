// An HTTP proxy on a free loopback port in front of another server on this machine, for as long as
// the object lives. It passes each request on and its answer back, unless told to lose the answer
// of a request that the server has already carried out: the game then sees a backend that did the
// work but never said so.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Testing {

class LoopbackProxy {
public:
    // `target` is "http://127.0.0.1:<port>".
    explicit LoopbackProxy(const std::string& target);
    ~LoopbackProxy();

    // "http://127.0.0.1:<port>".
    std::string Url() const;
    // The next `count` requests of that method whose path ends with `pathEnd` reach the server,
    // and their answers are dropped with the connection.
    void DropAnswers(const std::string& method, const std::string& pathEnd, int count = 1);
    // Called on the proxy's thread just after the answer of a request whose path ends with
    // `pathEnd` has been written to the caller.
    void OnAnswered(const std::string& pathEnd, std::function<void()> callback);
    // How many answers were dropped so far.
    int Dropped() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
