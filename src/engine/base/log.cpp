#include "engine/base/log.h"

#include "engine/base/object.h"

#include <fmt/core.h>

#include <mutex>

namespace Engine::Log {

namespace {

// The log outlives every process, since starting and quitting one may log too.
struct Output {
    std::recursive_mutex Mutex;
    Sink Current;
};

Output& TheOutput() {
    static Output output;
    return output;
}

void Write(LogLevel level, std::string_view message) {
    Output& output = TheOutput();
    const std::scoped_lock lock(output.Mutex);
    output.Current ? output.Current(level, message) : WriteToStandardError(level, message);
}

} // namespace

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void Exception(const std::exception& failure) {
    Error(TypeName(typeid(failure)) + ": " + failure.what());
}

Sink SetSink(Sink sink) {
    Output& output = TheOutput();
    const std::scoped_lock lock(output.Mutex);
    return std::exchange(output.Current, std::move(sink));
}

void WriteToStandardError(LogLevel level, std::string_view message) {
    constexpr const char* labels[] = {"info", "warning", "error"};
    const std::string line = fmt::format("{}: {}\n", labels[static_cast<int>(level)], message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Engine::Log
