#include "support/stand_in_backend.h"

#include "engine/base/text.h"
#include "host/headless/virtual_clock.h"

namespace Testing {

StandInBackend::StandInBackend(Engine::DeploymentSettings& settings,
                               std::shared_ptr<const Host::VirtualClock> clock,
                               StandIn::Options options)
    : _clock(std::move(clock)), _options(std::move(options)) {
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

StandInBackend::~StandInBackend() = default;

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
    Stop();
    Resume();
}

void StandInBackend::Stop() {
    _port = _server->Port();
    _server.reset();
}

void StandInBackend::Resume() { Start(_port); }

Engine::List<std::string> StandInBackend::Lines() const {
    const std::lock_guard lock(*_mutex);
    return *_lines;
}

Engine::List<std::string> StandInBackend::Refusals() const {
    return Lines().Where([](const std::string& line) {
        const auto status = Engine::ParseInt(line.substr(line.rfind(' ') + 1));
        return !status || *status >= 400;
    });
}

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
