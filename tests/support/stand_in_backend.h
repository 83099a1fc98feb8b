// The backend stand-in on a free loopback port, with its state in a folder of its own, and the
// game's settings pointed at it. It keeps the device's time, so that the backend's clock and the
// game's agree.
#pragma once

#include "backend/stand_in_server.h"
#include "engine/platform/deployment_settings.h"
#include "host/storage/temporary_folder.h"

#include <mutex>
#include <shared_mutex>

namespace Host {
class VirtualClock;
}

namespace Testing {

class StandInBackend {
public:
    StandInBackend(Engine::DeploymentSettings& settings,
                   std::shared_ptr<const Host::VirtualClock> clock, StandIn::Options options = {});
    ~StandInBackend();

    // The deployment setting of the backend's map that points every host at `url`, as the
    // stand-in's balancer answers it.
    static std::string ApiMap(const std::string& url);

    // The server, null while stopped, held until the end of the expression that reaches it through
    // `->`: a restart waits for it. A proxy's thread reads and changes the store on its own while
    // the test restarts the backend, and a server deleted under such a change crashed the test.
    class Held {
    public:
        // The lock comes first, so that the server read is the one that it holds.
        Held(std::shared_mutex& mutex, const std::unique_ptr<StandIn::Server>& server)
            : _lock(mutex), _server(server.get()) {}
        StandIn::Server* operator->() const { return _server; }

    private:
        std::shared_lock<std::shared_mutex> _lock;
        StandIn::Server* _server;
    };
    Held operator->() { return Held(_serving, _server); }
    // Ends it, as a crash would, and starts it again on its port and its folder, once every
    // expression that holds it is done.
    void Restart();
    // Ends it; its port then refuses connections until `Resume`, and stays its own meanwhile, so
    // that no other server on the machine takes it and answers the game in its place.
    void Stop();
    void Resume();
    // Its log, one line a request: "POST /identity/connect/token -> 200".
    Engine::List<std::string> Lines() const;
    // The lines of the answers from 400 on.
    Engine::List<std::string> Refusals() const;
    // The accounts that it knows.
    int AccountCount();
    // The cloud copy of that player, empty when there is none.
    std::string CloudSave(std::int64_t userId);

private:
    void Start(int port);
    // `Stop` and `Resume` with `_serving` held.
    void StopServing();
    void ResumeServing();

    Host::TemporaryFolder _folder;
    std::shared_ptr<const Host::VirtualClock> _clock;
    StandIn::Options _options;
    std::shared_ptr<std::mutex> _mutex = std::make_shared<std::mutex>();
    std::shared_ptr<Engine::List<std::string>> _lines =
        std::make_shared<Engine::List<std::string>>();
    // Held shared by `->`, and alone while the server is ended or started.
    std::shared_mutex _serving;
    std::unique_ptr<StandIn::Server> _server;
    int _port = 0;
    // Bound to the port while it is stopped, and not listening: a connection is refused.
    int _heldPort = -1;
};

} // namespace Testing
