/*
 * Writes the minutes as a short duration over two lines, and greys the icon by state. The setters
 * use both handles unchecked, which is why the template is required to name them.
 */
#include "screens/widgets/time_limited_booster_widget.h"

#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace Source {

void TimeLimitedBoosterWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _iconImage, _amountText);
}

void TimeLimitedBoosterWidget::Set(int minutes) {
    _amountText->SetText(
        TimeSpanUtils::TimeSpanToShortFormatOverTwoLines(TimeSpan::FromMinutes(minutes)));
}

void TimeLimitedBoosterWidget::SetState(bool state) { _iconImage->SetGrey(!state); }

} // namespace Source
