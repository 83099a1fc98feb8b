/*
 * Wraps a CLI11 parser: the `Add` methods bind options to the caller's strings, and `Run` parses
 * into them before it calls the program. Those strings must therefore live until `Run` has parsed.
 */
#include "host/command_line.h"

#include "engine/base/text.h"
#include "engine/platform/application.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

namespace Host {

namespace {

constexpr int UsageExitCode = 2;
constexpr int ShortestSide = 100;
constexpr int LongestSide = 8192;

} // namespace

Engine::Vec2Int ParseSize(std::string_view text) {
    using namespace Engine;
    // A side that is no number becomes 0, which the range test below refuses. "540x960" gives 540
    // and 960; "540" and "1x2x3" fail on the count.
    const List<int> sides =
        Split(text, 'x').Select([](const std::string& side) { return ParseInt(side).value_or(0); });
    const auto fits = [](int side) { return side >= ShortestSide && side <= LongestSide; };
    if (sides.Count() != 2 || !sides.All(fits)) {
        throw ArgumentError(Format("--size takes WxH, each from {0} to {1}, not \"{2}\"",
                                   ShortestSide, LongestSide, text));
    }
    return {sides[0], sides[1]};
}

CommandLine::CommandLine(const std::string& program, const std::string& description)
    : _app(std::make_unique<CLI::App>(description, program)) {
    _app->set_version_flag("--version", program + " " + Engine::ApplicationVersion);
}

// Defined here, where `CLI::App` is a complete type, as the `unique_ptr` needs to delete it.
CommandLine::~CommandLine() = default;

void CommandLine::AddOption(const std::string& name, const std::string& valueName,
                            std::string& value, const std::string& description) {
    // CLI11 takes an empty answer from a check as approval and other text as the complaint, so an
    // option given an empty value is refused.
    const auto isGiven = [](const std::string& text) { return text.empty() ? "is empty" : ""; };
    _app->add_option(name, value, description)->type_name(valueName)->check(isGiven);
}

// The choices also stand in the help as the value's type, such as "a|b". Content already in
// `value` is not checked, only what the user gives.
void CommandLine::AddChoice(const std::string& name, std::string& value,
                            const std::vector<std::string>& choices,
                            const std::string& description) {
    _app->add_option(name, value, description)
        ->type_name(Engine::Join(Engine::List<std::string>(choices), "|"))
        ->check(CLI::IsMember(choices));
}

void CommandLine::AddArgument(const std::string& name, std::string& value,
                              const std::string& description) {
    _app->add_option(name, value, description)->type_name("")->required();
}

// The order of the handlers matters: `Success`, thrown for help and version, is itself a
// `ParseError`, and that is a `std::exception`. Help therefore prints and exits with 0, a wrong
// option gives 2, and a failure in the program gives `EXIT_FAILURE`.
int CommandLine::Run(int argc, const char* const* argv, const std::function<int()>& program) {
    try {
        _app->parse(argc, argv);
        return program();
    } catch (const CLI::Success& request) {
        return _app->exit(request);
    } catch (const CLI::ParseError& failure) {
        return Complain(failure, UsageExitCode);
    } catch (const std::exception& failure) {
        return Complain(failure, EXIT_FAILURE);
    }
}

int CommandLine::Complain(const std::exception& failure, int exitCode) const {
    std::cerr << _app->get_name() << ": " << failure.what() << '\n';
    return exitCode;
}

} // namespace Host
