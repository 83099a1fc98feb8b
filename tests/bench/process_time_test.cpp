#include "process_time.h"

#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

namespace {

double OwnCpuMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

} // namespace

// The bare present beside the real window takes 1 to 2% of a core; the figure stands on reading its
// processor time to well under a millisecond. A child works until its own clock says 15 ms, between
// two of the kernel's 10 ms ticks, tells what it read, and waits, taking no more time meanwhile.
TEST(ProcessTimeTest, ReadsAnotherProcesssTimeFinerThanTheClocksTicks) {
    int told[2], done[2];
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        while (OwnCpuMilliseconds() < 15) {
        }
        const double own = OwnCpuMilliseconds();
        char byte = 0;
        if (write(told[1], &own, sizeof own) != sizeof own || read(done[0], &byte, 1) < 0) _exit(1);
        _exit(0);
    }
    double own = 0;
    ASSERT_EQ(read(told[0], &own, sizeof own), static_cast<ssize_t>(sizeof own));
    const std::optional<double> measured = Bench::ProcessCpuMilliseconds(child);
    ASSERT_TRUE(measured.has_value());
    EXPECT_GE(*measured, own);
    EXPECT_LT(*measured, own + 1);

    const char byte = 0;
    ASSERT_EQ(write(done[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(Bench::ProcessCpuMilliseconds(child), std::nullopt);
    for (const int end : {told[0], told[1], done[0], done[1]}) close(end);
}

} // namespace Testing
