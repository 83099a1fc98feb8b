// What the new-version window tells the player.
#pragma once

#include "ui/model/sheets.h"

namespace Source {

struct NewVersionArgs {
    std::string Version;
    // The update is required, and the window cannot be closed.
    bool IsHard = false;
    // Empty for the usual title.
    std::string CustomTitleKey;
    ESheet CustomTitleESheet = ESheet::Common;
};

} // namespace Source
