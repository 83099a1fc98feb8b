// Another process's processor time, as finely as the kernel counts it.
#pragma once

#include <optional>

namespace Bench {

// Of all the threads of the process, in milliseconds; none once it has ended or cannot be read.
// Not from /proc/PID/stat, whose times come in the clock's ticks of 10 ms: a bare present that
// takes 1 to 2% of a core over 5 to 10 s is 5 to 20 of them, and the ticks cut at either end moved
// the figure measured beside it by up to a tenth, and a fifth over 5 s.
std::optional<double> ProcessCpuMilliseconds(int process);

} // namespace Bench
