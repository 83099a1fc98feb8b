/*
 * Passes each message to the installed sink, or to standard error when there is none. Write and
 * SetSink share one Output and its lock, so messages from several threads reach the sink one at a
 * time. For standard error, Styled turns rich-text tags into escape codes or drops them, with
 * TagState tracking the open ones.
 */
#include "engine/base/log.h"

#include "engine/base/math.h"
#include "engine/base/object.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine::Log {

namespace {

// The log outlives every process, since starting and quitting one may log too.
struct Output {
    // Recursive, because the lock is held while the sink runs: a sink that logs on the same thread
    // would otherwise block itself.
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

// The tags that are open at a point of a message.
struct TagState {
    std::vector<Color> Colours;
    int Bold = 0;

    // False when the tag is none that the log knows.
    bool Apply(std::string_view tag) {
        if (tag == "b") return ++Bold, true;
        if (tag == "/b") return Bold = std::max(Bold - 1, 0), true;
        if (tag == "i" || tag == "/i" || tag == "/size" || tag.starts_with("size=")) return true;
        if (tag == "/color") {
            if (!Colours.empty()) Colours.pop_back();
            return true;
        }
        const std::string_view value = tag.starts_with("color=") ? tag.substr(6) : tag;
        if (value == tag && !tag.starts_with('#')) return false;
        const std::optional<Color> colour = Color::ParseTagValue(Unquoted(value));
        if (colour) Colours.push_back(*colour);
        return colour.has_value();
    }

    std::string TerminalCodes() const {
        // Terminal codes do not nest, so each change resets everything and sets the remaining
        // state again. That is how closing an inner colour brings back the outer one.
        std::string codes = "\x1b[0m";
        if (Bold > 0) codes += "\x1b[1m";
        if (!Colours.empty()) {
            // Rounds to the nearest byte: 0.5 becomes 128.
            const auto byte = [](float channel) { return static_cast<int>(channel * 255 + 0.5f); };
            const Color& c = Colours.back();
            codes += fmt::format("\x1b[38;2;{};{};{}m", byte(c.r), byte(c.g), byte(c.b));
        }
        return codes;
    }

    static std::string_view Unquoted(std::string_view value) {
        const bool isQuoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        return isQuoted ? value.substr(1, value.size() - 2) : value;
    }
};

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

} // namespace

std::string Styled(std::string_view message, bool asTerminalColours) {
    std::string out;
    TagState state;
    bool isStyled = false;
    std::size_t at = 0;
    while (at < message.size()) {
        const std::size_t open = message.find('<', at);
        const std::size_t close = message.find('>', open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        out.append(message.substr(at, open - at));
        const std::string_view tag = message.substr(open + 1, close - open - 1);
        if (state.Apply(tag)) {
            if (asTerminalColours) out += state.TerminalCodes();
            isStyled = true;
            at = close + 1;
        } else {
            // Only the bracket is copied, and the search resumes right after it. In "a < b
            // <b>x</b>" the first bracket pairs up with the end of the real tag; stepping past
            // that whole span would miss the bold.
            out += '<';
            at = open + 1;
        }
    }
    out.append(message.substr(std::min(at, message.size())));
    // Keeps a tag left open from styling whatever the terminal prints next.
    if (asTerminalColours && isStyled) out += "\x1b[0m";
    return out;
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void Exception(const std::exception& failure) {
    // typeid of a polymorphic reference gives the class that was thrown, not std::exception.
    // `Error` here is the logging function above.
    Error(TypeName(typeid(failure)) + ": " + failure.what());
}

// Waits for a message that another thread is writing, so that thread is done with the old sink
// when this returns.
Sink SetSink(Sink sink) {
    Output& output = TheOutput();
    const std::scoped_lock lock(output.Mutex);
    return std::exchange(output.Current, std::move(sink));
}

// Takes no lock itself; Write holds it when calling.
void WriteToStandardError(LogLevel level, std::string_view message) {
    // Indexed by the level's value, so the order must match LogLevel.
    constexpr const char* labels[] = {"info", "warning", "error"};
    static const bool isTerminal = IsTerminal(stderr);
    const std::string line =
        fmt::format("{}: {}\n", labels[static_cast<int>(level)], Styled(message, isTerminal));
    // The whole line goes out in one call, newline included, rather than piece by piece.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Engine::Log
