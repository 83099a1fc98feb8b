/*
 * Declares the label as required and its default colour as optional.
 */
#include "ui/widgets/ui_text_color.h"

namespace Source {

void UITextColor::Describe(Fields& fields) {
    fields.Required("Text", Text);
    fields("DefaultColor", DefaultColor);
}

} // namespace Source
