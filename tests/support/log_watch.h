// Collects the log while it lives, and fails the test for each error that nobody took.
#pragma once

#include "engine/base/log.h"

#include <mutex>
#include <string>
#include <vector>

namespace Testing {

class LogWatch {
public:
    // With HARTHOLD_TEST_LOG set, the log also goes to standard error.
    LogWatch();
    ~LogWatch();

    // Takes the errors that contain `piece` and counts them: `EXPECT_EQ(TakeErrors("..."), 1)`.
    int TakeErrors(std::string_view piece);
    // The lines of any level that contain `piece`.
    int Count(std::string_view piece) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<std::string> _untakenErrors;
    Engine::Log::Sink _previous;
};

} // namespace Testing
