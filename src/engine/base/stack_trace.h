// Where the running code was called from, for reports of failures that have no exception of
// their own.
#pragma once

#include <string>

namespace Engine {

// One frame a line, innermost first; empty where the platform cannot tell.
std::string CurrentStackTrace();

} // namespace Engine
