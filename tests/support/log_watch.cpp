/*
 * Stands in as the log's sink from construction to destruction and keeps every line for counting,
 * and each error a second time, so that taking an error leaves the count of lines as it was.
 * Errors still untaken at the end become test failures.
 */
#include "support/log_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace Testing {

namespace {

auto Containing(std::string_view piece) {
    return [piece](const std::string& line) { return line.find(piece) != std::string::npos; };
}

} // namespace

LogWatch::LogWatch() {
    const bool echoes = std::getenv("HARTHOLD_TEST_LOG") != nullptr;
    _previous = Engine::Log::SetSink([this, echoes](Engine::LogLevel level, std::string_view line) {
        if (echoes) Engine::Log::WriteToStandardError(level, line);
        const std::scoped_lock lock(_mutex);
        _lines.emplace_back(line);
        if (level == Engine::LogLevel::Error) _untakenErrors.emplace_back(line);
    });
}

LogWatch::~LogWatch() {
    Engine::Log::SetSink(std::move(_previous));
    for (const std::string& error : _untakenErrors) ADD_FAILURE() << "Logged error: " << error;
}

int LogWatch::TakeErrors(std::string_view piece) {
    const std::scoped_lock lock(_mutex);
    // The errors are removed as they are counted, so a second call with the same piece finds only
    // those logged since.
    return static_cast<int>(std::erase_if(_untakenErrors, Containing(piece)));
}

int LogWatch::Count(std::string_view piece) const {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(std::ranges::count_if(_lines, Containing(piece)));
}

} // namespace Testing
