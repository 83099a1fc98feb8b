/*
 * Collects the return addresses on the current thread's stack, at most 32 of them, and joins their
 * symbol lines into one text.
 */
#include "engine/base/stack_trace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string CurrentStackTrace() {
    constexpr int MostFrames = 32;
    void* frames[MostFrames];
    const int count = backtrace(frames, MostFrames);
    // The strings lie in the same malloc block as the array, so this one free releases them all.
    const std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count),
                                                             &std::free);
    if (!names) return {};
    std::string trace;
    for (int index = 0; index < count; ++index) {
        if (!trace.empty()) trace += '\n';
        trace += names.get()[index];
    }
    return trace;
}

} // namespace Engine
