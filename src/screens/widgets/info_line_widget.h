// A line of text with icons, used by toasts, reward lines and many panels.
#pragma once

#include "engine/data/media.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class InfoLineWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetText(std::string text);
    void SetTextColor(Color color);
    // An index beyond the line's images is ignored.
    void SetIcon(int index, Sprite sprite, bool isNativeSize = false);
    void SetIcon(Sprite sprite, bool isNativeSize = false);

    Signal<> OnEventLineClicked;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick() { OnEventLineClicked(); }

    Handle<Text> _infoText;
    List<Handle<Image>> _images;
    Handle<Button> _button;
};

} // namespace Source
