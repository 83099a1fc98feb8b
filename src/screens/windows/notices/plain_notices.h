// Notices whose templates say all there is to say.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

// Covers the game while the store is at work.
class OperationLoadingPopup : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::GenericLoadingPopup; }
    bool IsTopMost() const override { return true; }
};

// Warns that the progress is kept on this device only.
class NotUseCloudSaveWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::NotUseCloudSaveWindow; }

private:
    void MapButtonClickCallbacks() override;
    void Enable();

    Handle<Button> _enableButton, _cancelButton;
};

} // namespace Source
