// An HTTP proxy on a free loopback port in front of another server on this machine, for as long as
// the object lives. It passes each request on and its answer back, unless told to misbehave: to
// lose the answer of a request that the server has already carried out (the game then sees a
// backend that did the work but never said so), to pass a request on twice, to hold an answer back
// for a while, to change an answer on its way as a lying backend would, to answer a request itself
// without passing it on, or to refuse every connection as a backend out of reach, so that the
// caller knows that nothing of its request left.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Testing {

class LoopbackProxy {
public:
    // `target` is "http://127.0.0.1:<port>".
    explicit LoopbackProxy(const std::string& target);
    ~LoopbackProxy();

    // "http://127.0.0.1:<port>".
    std::string Url() const;
    // The requests read from now on go to that server in place of the one before, as a proxy
    // that sends them elsewhere; those already passed on are answered by the server they reached.
    void SetTarget(const std::string& target);
    // The next `count` requests of that method (of any method where it is empty) whose path ends
    // with `pathEnd` reach the server, and their answers are dropped with the connection.
    void DropAnswers(const std::string& method, const std::string& pathEnd, int count = 1);
    // Called on the proxy's thread just after the answer of a request whose path ends with
    // `pathEnd` has been written to the caller.
    void OnAnswered(const std::string& pathEnd, std::function<void()> callback);
    // How many answers were dropped so far.
    int Dropped() const;
    // The next `count` such requests reach the server twice, and the caller gets the second answer.
    void RepeatRequests(const std::string& method, const std::string& pathEnd, int count = 1);
    // The answers of the next `count` such requests wait that long before they are written, so
    // that they may come after the caller gave up.
    void DelayAnswers(const std::string& method, const std::string& pathEnd, double seconds,
                      int count = 1);
    // The answers of the next `count` such requests reach the caller with the body that `rewrite`
    // makes of the server's; `OnExchange` sees the server's own.
    void RewriteAnswers(const std::string& method, const std::string& pathEnd,
                        std::function<std::string(const std::string&)> rewrite, int count = 1);
    struct Answer {
        int Status = 200;
        std::string Body;
    };
    // Each request read from now on is first shown to `answer` (by method and path): one that it
    // answers never reaches the server, and the caller gets that answer. Forgotten with the faults.
    void AnswerInstead(
        std::function<std::optional<Answer>(const std::string& method, const std::string& path)>
            answer);
    // Drops, repeats, delays, rewrites and answers given instead that still wait for their
    // requests are forgotten.
    void ForgetFaults();
    // Once every caller is gone, ends the sessions they left: each request passed on is answered
    // by the server and told to `OnExchange` before this returns, and an answer held back is let
    // go. Without it a session of a caller killed meanwhile ends whenever its server answers, and
    // tells its exchange among those of whoever calls next.
    void EndSessions();
    // While out of reach, the proxy does not listen, and every connection is refused; a request
    // read just before is closed unanswered, and not passed on.
    void SetOutOfReach(bool isOutOfReach);

    struct Exchange {
        std::string Method;
        std::string Path;
        std::string Body;
        int Status = 0;
        std::string Answer;
        // The bearer token that the request carried, empty for none.
        std::string Token;
    };
    // Called on the proxy's thread with every request that reached the server and its answer,
    // whether or not the caller got it.
    void OnExchange(std::function<void(const Exchange&)> callback);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
