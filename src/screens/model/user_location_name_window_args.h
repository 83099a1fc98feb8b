// What a window that names an event location opens with.
#pragma once

#include "core/prelude.h"

namespace Source {

struct UserLocationNameWindowArgs {
    // The text put into the field.
    std::string PregeneratedSchoolName;
    int MinSchoolNameLength = 3;
    int MaxSchoolNameLength = 15;
    // Run by the window each time it shows.
    Action<> ShowCallback;
};

} // namespace Source
