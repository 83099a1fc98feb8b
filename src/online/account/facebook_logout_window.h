// Lets the player log out of the social network while the backend is not in use.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

class FacebookLogoutWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::FacebookLogoutWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

private:
    void MapButtonClickCallbacks() override;
    void LogOut();

    Handle<Button> _logoutButton;
    Handle<Button> _closeButton;
};

} // namespace Source
