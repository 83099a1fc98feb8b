// Asks before a supervisor leaves the building that it serves for another.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
}

namespace Source {

class CardItemWidget;

// If the window is shown without these, it uses a default set: both ids empty and no action, so
// confirming just hides it.
struct SupervisorLocationWindowArgs {
    std::string OldLocationId;
    std::string NewLocationId;
    // May be empty. Confirm runs it before the window hides; discarding doesn't call it.
    Action<> OnConfirm;
};

class SwapSupervisorLocationWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SwapSupervisorLocationWindow; }
    bool IsBackButtonAvailable() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    void Confirm();

    Handle<Image> _oldTavernIcon, _newTavernIcon;
    Handle<Button> _confirmButton, _discardButton;

    // Replaced at each showing; Confirm empties its action.
    SupervisorLocationWindowArgs _args;
};

} // namespace Source
