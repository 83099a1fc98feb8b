// A title and a text, shown as they are given. Its argument is an array of the two texts.
#pragma once

#include "ui/windows/abstract_popup_base.h"

#include <array>

namespace Engine {
class Text;
}

namespace Source {

class ErrorWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::ErrorWindow; }
    bool IsBackButtonAvailable() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;

    Handle<Button> _okButton;
    Handle<Text> _title, _body;
};

} // namespace Source
