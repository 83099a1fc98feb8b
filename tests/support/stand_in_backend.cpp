/*
 * Runs the server in this process and ends or starts it on demand, keeping its port and folder.
 * While it is stopped, `_server` is null and `_heldPort` is a bound socket that does not listen;
 * `ResumeServing` turns this round again. Ending and starting take `_serving` alone, so they wait
 * for expressions that hold the server through `->`.
 */
#include "support/stand_in_backend.h"

#include "engine/base/text.h"
#include "host/headless/virtual_clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

StandInBackend::StandInBackend(Engine::DeploymentSettings& settings,
                               std::shared_ptr<const Host::VirtualClock> clock,
                               StandIn::Options options)
    : _clock(std::move(clock)), _options(std::move(options)) {
    // Port 0 lets the system pick a free one, so the server must run before its address can go
    // into the settings.
    Start(0);
    // The built-in map is what the balancer answers too; the game asks it all the same.
    settings.BackendProductionApiMap = ApiMap(_server->Url());
    settings.BackendTokenScope = _options.Scope;
}

std::string StandInBackend::ApiMap(const std::string& url) {
    return Engine::Format(
        R"({{"Balancer": "{0}", "Identity": "{0}/identity", "Master": "{0}/master",
             "Workers": [{{"Uri": "{0}/worker", "Weight": 1}}], "ChatWebApi": "{0}/chat",
             "ChatSocket": "ws://{1}/chat/api"}})",
        url, url.substr(7));
}

namespace {

// A socket bound to the loopback port and never listening. Others' servers, which take a free
// port, pass it by; the stand-in binds it again beside it, as both allow the address's reuse.
int HoldPort(int port) {
    const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (held < 0) throw Engine::StateError("No socket to hold the stand-in's port");
    const int yes = 1;
    setsockopt(held, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(held);
        throw Engine::StateError(Engine::Format("The stand-in's port {0} was taken", port));
    }
    return held;
}

} // namespace

StandInBackend::~StandInBackend() {
    _server.reset();
    if (_heldPort >= 0) close(_heldPort);
}

void StandInBackend::Start(int port) {
    StandIn::ServerSettings settings;
    settings.Folder = _folder.Path();
    settings.Port = port;
    settings.Routes = _options;
    settings.Now = [clock = _clock] { return clock->UtcNow(); };
    settings.Log = [mutex = _mutex, lines = _lines](const std::string& line) {
        const std::lock_guard lock(*mutex);
        lines->Add(line);
    };
    _server = std::make_unique<StandIn::Server>(std::move(settings));
}

void StandInBackend::Restart() {
    // One lock over both steps, so that `->` on another thread never meets the null server between
    // them.
    const std::lock_guard lock(_serving);
    StopServing();
    ResumeServing();
}

void StandInBackend::Stop() {
    const std::lock_guard lock(_serving);
    StopServing();
}

void StandInBackend::Resume() {
    const std::lock_guard lock(_serving);
    ResumeServing();
}

void StandInBackend::StopServing() {
    if (!_server) return;
    // The port is read before the server goes and held only after, since a port still listened on
    // cannot be bound again.
    _port = _server->Port();
    _server.reset();
    _heldPort = HoldPort(_port);
}

void StandInBackend::ResumeServing() {
    if (_server) return;
    // The server binds first and the holder closes after, so the port is not free in between. The
    // -1 keeps the destructor from closing the socket twice.
    Start(_port);
    close(std::exchange(_heldPort, -1));
}

Engine::List<std::string> StandInBackend::Lines() const {
    const std::lock_guard lock(*_mutex);
    return *_lines;
}

Engine::List<std::string> StandInBackend::Refusals() const {
    return Lines().Where([](const std::string& line) {
        // The line's last word is its status: "-> 200" is left out, "-> 500" is kept, and so is
        // "-> dropped", which is no number.
        const auto status = Engine::ParseInt(line.substr(line.rfind(' ') + 1));
        return !status || *status >= 400;
    });
}

// Reaches the server directly, so call it only while the backend runs.
int StandInBackend::AccountCount() {
    int count = 0;
    _server->Change([&](StandIn::Store& store) { count = store.AccountBook.Users.Count(); });
    return count;
}

std::string StandInBackend::CloudSave(std::int64_t userId) {
    std::string save;
    _server->Change([&](StandIn::Store& store) {
        if (const auto* copy = store.FindCopy(userId)) save = copy->PlayerProgress;
    });
    return save;
}

} // namespace Testing
