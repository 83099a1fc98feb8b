// A title and a text. Its caller fills it and then shows it.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class InfoWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::InfoWindow; }
    bool IsTopMost() const override { return true; }

    // Takes keys of the Interface sheet.
    void SetData(const std::string& title, const std::string& info);
    void SetWithoutLocData(std::string title, std::string info);

private:
    Handle<Text> _title;
    Handle<Text> _infoText;
};

} // namespace Source
