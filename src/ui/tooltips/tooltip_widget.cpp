/*
 * Turns clicks on its button into tooltip requests while it is enabled. Clicks do nothing until a
 * container is set.
 */
#include "ui/tooltips/tooltip_widget.h"

#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"

namespace Source::Tooltips {

void TooltipWidget::Describe(Fields& fields) { fields.Required("_clickButton", _clickButton); }

void TooltipWidget::OnEnable() { _clickButton->Clicked.Add(this, &TooltipWidget::RequestTooltip); }

void TooltipWidget::OnDisable() {
    // The button may already be gone by now, which leaves its handle empty.
    if (_clickButton) _clickButton->Clicked.RemoveAllOf(this);
}

void TooltipWidget::RequestTooltip() {
    if (!TooltipContainer) return;
    ViewEventBus::Publish(EventRequestShowTooltip{
        .Tooltip = TooltipContainer, .HolderTransform = &RectTransform::Of(GetNode())});
}

} // namespace Source::Tooltips
