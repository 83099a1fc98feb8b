// What the confirmation dialog shows and does. The caller localises the texts.
#pragma once

#include "core/prelude.h"

namespace Source::UI {

ENGINE_ENUM(CatType, None, StarCat, GemsCat, SadCat);

struct ConfirmWindowArgs {
    std::string Title;
    std::string Description;
    std::string YesButtonText;
    std::string NoButtonText;
    Action<> ConfirmAction;
    Action<> CancelAction;
    // Whether the no button is shown; the back key cancels either way.
    bool CanCanceled = true;
    bool IsForceTop = false;
    UI::CatType CatType = UI::CatType::None;
    bool IsSwapButton = false;
    // The height of the panel.
    int Size = 545;
};

} // namespace Source::UI

namespace Source {
using UI::CatType;
using UI::ConfirmWindowArgs;
} // namespace Source
