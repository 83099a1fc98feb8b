// A program's options, with --help and --version. Whatever goes wrong, in the options or in the
// program, gets one line on standard error and a non-zero exit.
#pragma once

#include "engine/base/math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Host {

// The value of --size: "540x960", each side from 100 to 8192 pixels. Throws an ArgumentError for
// anything else.
Engine::Vec2Int ParseSize(std::string_view text);

class CommandLine {
public:
    CommandLine(const std::string& program, const std::string& description);
    ~CommandLine();

    // `value` keeps its content when the option is not given.
    void AddOption(const std::string& name, const std::string& valueName, std::string& value,
                   const std::string& description);
    // The same, for a value that must be one of `choices`.
    void AddChoice(const std::string& name, std::string& value,
                   const std::vector<std::string>& choices, const std::string& description);
    void AddArgument(const std::string& name, std::string& value, const std::string& description);

    // Returns the exit code.
    int Run(int argc, const char* const* argv, const std::function<int()>& program);

private:
    int Complain(const std::exception& failure, int exitCode) const;

    std::unique_ptr<CLI::App> _app;
};

} // namespace Host
