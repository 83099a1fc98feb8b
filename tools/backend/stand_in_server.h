// The backend stand-in as an HTTP server on this machine, for as long as the object lives. It
// listens on loopback unless told otherwise, answers each connection on a thread of its own, up to
// a bound, closes a connection that leaves a request unfinished for too long, and can be told to
// misbehave, so that tests see what the game does when the backend does.
#pragma once

#include "backend/stand_in_routes.h"

#include <atomic>
#include <memory>

namespace StandIn {

// Where the stand-in listens unless told otherwise; the ready settings file names it too.
inline constexpr int DefaultPort = 8610;

struct ServerSettings {
    // Where the state lives.
    std::string Folder;
    std::string Address = "127.0.0.1";
    // 0 takes a free port.
    int Port = 0;
    Options Routes;
    // The stand-in's clock; the machine's by default.
    std::function<DateTime()> Now;
    // One line a request: method, path and status. Never a token or a body.
    std::function<void(const std::string&)> Log;
    // Connections served at once; one past it is closed at once.
    int MostConnections = 64;
    // How long a connection may take to send a whole request, or stay idle between two.
    double ReadTimeoutSeconds = 30;
};

class Server {
public:
    explicit Server(ServerSettings settings);
    ~Server();

    int Port() const;
    // "http://address:port".
    std::string Url() const;

    // The next `count` requests whose path ends with `pathEnd` are answered with that status and
    // no record, or, with status 0, their connection is closed without an answer.
    void FailNext(const std::string& pathEnd, int status, int count = 1);
    // While stalled it takes connections and reads requests but answers none, as a backend whose
    // process was stopped; the requests are answered once it goes on.
    void Stall(bool isStalled);
    // How many requests whose path ends with `pathEnd` have arrived. Only the first few thousand
    // paths are told apart, and only short ones, so that a caller cannot fill the memory with them.
    int CountOf(const std::string& pathEnd) const;
    // The connections being served now.
    int ConnectionCount() const;

    // See `Store::AddMail`.
    bool SendMail(const std::string& subject, const std::string& body,
                  const std::string& login = {});
    // Takes effect from the next request on.
    void SetOptions(Options options);
    // Runs `change` on the state under its lock.
    void Change(const std::function<void(Store&)>& change);

    static DateTime MachineNow();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace StandIn
