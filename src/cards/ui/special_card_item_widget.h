// A special card the player owns: its picture and name; a tap shows it large.
#pragma once

#include "core/settings/icon_settings.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class SpecialCardItemWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // An id without an icon leaves the widget as it was.
    void SetOrigin(const std::string& cardId);
    void PreviewCard();

    const std::optional<SpecialCardsIcons>& Entry() const { return _entry; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Image> _picture;
    Handle<Text> _nameText;
    Handle<Button> _button;

    std::optional<SpecialCardsIcons> _entry;
};

} // namespace Source
