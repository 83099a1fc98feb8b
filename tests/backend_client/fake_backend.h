// A backend on this machine for the client's tests: each path answers through a handler, and a
// held path keeps its callers waiting until it is let go.
#pragma once

#include "backend_client/logging/logger_service.h"
#include "support/loopback_server.h"

#include <condition_variable>
#include <mutex>

namespace Testing {

class FakeBackend {
public:
    using Answer = LoopbackServer::Answer;
    using Request = LoopbackServer::Request;
    using Route = std::function<Answer(const Request&)>;

    FakeBackend();
    ~FakeBackend();

    void On(const std::string& path, Route route);
    void On(const std::string& path, int status, std::string body);
    void Hold(const std::string& path);
    void Release(const std::string& path);

    std::string Url(const std::string& path = {}) const { return _server.Url(path); }
    // Those that reached the path, in order.
    Engine::List<Request> RequestsTo(const std::string& path) const;
    int CountOf(const std::string& path) const { return RequestsTo(path).Count(); }

private:
    Answer Serve(const Request& request);

    std::mutex _mutex;
    std::condition_variable _released;
    bool _isClosing = false;
    Engine::Map<std::string, Route> _routes;
    Engine::Set<std::string> _held;
    LoopbackServer _server;
};

// Keeps every entry of the client's log, with its level.
struct ClientLogRecorder : ApiClientSdk::ILogger {
    void LogInfo(const std::string& message) override { Add("info", message); }
    void LogRequest(const std::string& message) override { Add("request", message); }
    void LogResponse(const std::string& message) override { Add("response", message); }
    void LogWarning(const std::string& message) override { Add("warning", message); }
    void LogError(const std::string& message, const std::any&) override { Add("error", message); }
    void LogCritical(const std::string& message) override { Add("critical", message); }

    int Count(const std::string& level) const;
    Engine::List<std::string> Of(const std::string& level) const;

private:
    void Add(std::string level, std::string message);

    mutable std::mutex _mutex;
    Engine::List<std::pair<std::string, std::string>> _entries;
};

template <class T>
Engine::Routine KeepResult(Engine::Task<T> task, std::shared_ptr<std::optional<T>> result) {
    *result = co_await task;
}

// Starts a task that the frames then carry on; the result is there once it has ended.
template <class T>
std::shared_ptr<std::optional<T>> StartTask(Engine::Owner owner, Engine::Task<T> task) {
    auto result = std::make_shared<std::optional<T>>();
    Engine::Run(std::move(owner), KeepResult(std::move(task), result));
    return result;
}

} // namespace Testing
