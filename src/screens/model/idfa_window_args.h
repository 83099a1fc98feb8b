// What the explanation of tracking says, and who hears the player's answer.
#pragma once

#include "core/prelude.h"

namespace Source {

struct IDFAWindowArgs {
    std::string Title;
    std::string Description;
    std::string MentorText;
    Action<bool> Result;
};

} // namespace Source
