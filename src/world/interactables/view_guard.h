#pragma once

#include "core/prelude.h"

namespace Source {

// Runs a write to a view origin. A view that fails while it follows is logged, and stops no logic.
template <class Write> void GuardView(Write&& write) {
    try {
        write();
    } catch (const std::exception& failure) {
        Log::Error(std::string("[View] ") + failure.what());
    }
}

} // namespace Source
