// Each test's processor time, where HARTHOLD_TEST_TIMES names a file: one line a test, "Suite.Test
// 12.345", in seconds of user and system time. It holds the test program's own threads (the game on
// the headless host, the stand-in, the proxies) and the processes that the test started and waited
// for (the game's runs of harthold-drive), so that scripts/test can tell which suites the
// processors went to, as their test time does not say on a loaded machine.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Testing {
namespace {

double ProcessorSecondsSoFar() {
    double seconds = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        if (getrusage(who, &usage) != 0) continue;
        for (const timeval& time : {usage.ru_utime, usage.ru_stime})
            seconds += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    }
    return seconds;
}

class ProcessorTimeOfEachTest : public testing::EmptyTestEventListener {
public:
    explicit ProcessorTimeOfEachTest(std::string path) : _path(std::move(path)) {}

    void OnTestStart(const testing::TestInfo&) override { _atStart = ProcessorSecondsSoFar(); }

    // Appended and closed at once, so that a batch that crashes later keeps what it measured.
    void OnTestEnd(const testing::TestInfo& test) override {
        const double seconds = ProcessorSecondsSoFar() - _atStart;
        if (std::FILE* file = std::fopen(_path.c_str(), "a")) {
            std::fprintf(file, "%s.%s %.3f\n", test.test_suite_name(), test.name(), seconds);
            std::fclose(file);
        }
    }

private:
    std::string _path;
    double _atStart = 0;
};

// Listening from before the first test, as the program's main runs them.
struct TimingEachTest {
    TimingEachTest() {
        const char* path = std::getenv("HARTHOLD_TEST_TIMES");
        if (path == nullptr || *path == '\0') return;
        testing::UnitTest::GetInstance()->listeners().Append(new ProcessorTimeOfEachTest(path));
    }
} timingEachTest;

} // namespace
} // namespace Testing
