// The game's log. Lines go to standard error unless the host or a test installs a sink. Any thread
// may log.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {

using Sink = std::function<void(LogLevel level, std::string_view message)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(const std::exception& failure);

// Returns the sink it replaces. An empty sink stands for standard error.
Sink SetSink(Sink sink);
// Colours the rich-text tags of the message on a terminal, and leaves them out elsewhere.
void WriteToStandardError(LogLevel level, std::string_view message);

// The message without its colour, bold, italic and size tags; with `asTerminalColours`, the
// colours and bold ones become a terminal's escape codes. Other text in angle brackets stays.
std::string Styled(std::string_view message, bool asTerminalColours);

} // namespace Log

// Runs `work` and logs its failure instead of passing it on. False when it failed.
template <class Work> bool Guarded(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        return false;
    }
}

} // namespace Engine
