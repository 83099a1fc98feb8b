// Sends the player to the store for a newer version. It stays above every other window.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class NewVersionWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::NewVersionWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    void Update() override;

private:
    void GoToStore();

    Handle<Text> _title;
    Handle<Text> _description;
    Handle<Button> _closeButton;
    Handle<Button> _storeButton;
};

} // namespace Source
