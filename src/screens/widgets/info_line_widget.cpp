/*
 * Fills a line of text and its icons through handles that a template binds, and passes the click
 * of an optional button on as the widget's own signal. The listener is added when the widget is
 * enabled and removed when it is disabled, so the two hooks have to stay a pair.
 */
#include "screens/widgets/info_line_widget.h"

#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace Source {

void InfoLineWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_infoText", _infoText);
    fields("_images", _images);
    fields.Optional("_button", _button);
}

void InfoLineWidget::SetText(std::string text) { _infoText->SetText(std::move(text)); }

void InfoLineWidget::SetTextColor(Color color) { _infoText->SetColor(color); }

void InfoLineWidget::SetIcon(int index, Sprite sprite, bool isNativeSize) {
    if (!_images.HasIndex(index)) return;
    _images[index]->SetSprite(std::move(sprite));
    // Sprites are drawn at any size, so all that is native to one is its proportions.
    if (isNativeSize) _images[index]->SetPreservesAspect(true);
}

// On a line with no images, index 0 fails the check of the other overload and nothing happens.
void InfoLineWidget::SetIcon(Sprite sprite, bool isNativeSize) {
    SetIcon(0, std::move(sprite), isNativeSize);
}

void InfoLineWidget::OnEnable() {
    if (_button) _button->Clicked.Add(this, &InfoLineWidget::OnClick);
}

void InfoLineWidget::OnDisable() {
    UIElement::OnDisable();
    if (_button) _button->Clicked.Remove(this, &InfoLineWidget::OnClick);
}

} // namespace Source
