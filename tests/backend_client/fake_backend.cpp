#include "backend_client/fake_backend.h"

namespace Testing {

FakeBackend::FakeBackend() : _server([this](const Request& request) { return Serve(request); }) {}

FakeBackend::~FakeBackend() {
    const std::lock_guard lock(_mutex);
    _isClosing = true;
    _released.notify_all();
}

void FakeBackend::On(const std::string& path, Route route) {
    const std::lock_guard lock(_mutex);
    _routes.Set(path, std::move(route));
}

void FakeBackend::On(const std::string& path, int status, std::string body) {
    On(path, [status, body](const Request&) { return Answer{status, body}; });
}

void FakeBackend::Hold(const std::string& path) {
    const std::lock_guard lock(_mutex);
    _held.Add(path);
}

void FakeBackend::Release(const std::string& path) {
    const std::lock_guard lock(_mutex);
    _held.Remove(path);
    _released.notify_all();
}

Engine::List<FakeBackend::Request> FakeBackend::RequestsTo(const std::string& path) const {
    return _server.Requests().Where([&](const Request& request) { return request.Path == path; });
}

FakeBackend::Answer FakeBackend::Serve(const Request& request) {
    std::unique_lock lock(_mutex);
    _released.wait(lock, [&] { return _isClosing || !_held.Contains(request.Path); });
    if (_isClosing || !_routes.Contains(request.Path)) return {404, "no such path"};
    const Route route = _routes.At(request.Path);
    lock.unlock();
    return route(request);
}

int ClientLogRecorder::Count(const std::string& level) const { return Of(level).Count(); }

Engine::List<std::string> ClientLogRecorder::Of(const std::string& level) const {
    const std::lock_guard lock(_mutex);
    Engine::List<std::string> messages;
    for (const auto& [entryLevel, message] : _entries)
        if (entryLevel == level) messages.Add(message);
    return messages;
}

void ClientLogRecorder::Add(std::string level, std::string message) {
    const std::lock_guard lock(_mutex);
    _entries.Add({std::move(level), std::move(message)});
}

} // namespace Testing
