// Unrolls the picture of a special card at full size.
#pragma once

#include "ui/windows/base_scroll_window.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class SpecialCardPreviewWindow : public UI::BaseScrollWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SpecialCardPreviewWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnShowLate() override;

private:
    Handle<Image> _mainImage;
    Handle<Text> _title;
};

} // namespace Source
