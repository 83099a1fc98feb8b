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
    // The height of the panel, which grows where the description needs more.
    int Size = 545;
    // A description that holds a list reads from the left edge, as a list does in every language;
    // others stand in the middle.
    bool IsDescriptionLeftAligned = false;
    // Writes the texts anew in the language switched to while the dialog is open, where the
    // caller filled something in: a count, a place. Without it, a text that is a sheet's entry as
    // it stands is found again.
    std::function<void(ConfirmWindowArgs&)> WriteTexts;

    // The dialog that `write` makes in the language in use, and makes again for its texts in a
    // language switched to while it is open.
    static ConfirmWindowArgs WrittenBy(std::function<ConfirmWindowArgs()> write) {
        ConfirmWindowArgs args = write();
        args.WriteTexts = [write = std::move(write)](ConfirmWindowArgs& shown) {
            ConfirmWindowArgs again = write();
            shown.Title = std::move(again.Title);
            shown.Description = std::move(again.Description);
            shown.YesButtonText = std::move(again.YesButtonText);
            shown.NoButtonText = std::move(again.NoButtonText);
        };
        return args;
    }
};

} // namespace Source::UI

namespace Source {
using UI::CatType;
using UI::ConfirmWindowArgs;
} // namespace Source
