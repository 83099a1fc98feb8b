/*
 * Turns a stored analytics event into rich text when its button is pressed. The button raises a
 * signal shared by all buttons, and a bar that has awoken listens to it, prints the event and then
 * has its layout measured again. Buttons and bars thus need no reference to each other.
 */
#include "services/analytics/analytics_debug_bar.h"

#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

namespace Source {

namespace {

// The tests run from special to general: bool has its own branch because the last one would print
// it as 1 or 0. A value that was never set gives an empty text.
std::string ValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& each) -> std::string {
            using T = std::decay_t<decltype(each)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, std::string>)
                return each;
            else if constexpr (std::is_same_v<T, bool>)
                return each ? "True" : "False";
            else if constexpr (std::is_same_v<T, AnalyticsEnumValue>)
                return each.Name;
            else if constexpr (std::is_floating_point_v<T>)
                return ToText(each);
            else
                return std::to_string(each);
        },
        value);
}

} // namespace

void FBAnalyticsInfoButton::Describe(Fields& fields) { fields.Required("_title", _title); }

void FBAnalyticsInfoButton::Awake() {
    if (const Handle<Button> button = GetNode().GetComponent<Button>())
        button->Clicked.Add(this, &FBAnalyticsInfoButton::OnButtonPressed);
}

void FBAnalyticsInfoButton::SetTitle(const std::string& value) { _title->SetText(value); }

void FBAnalyticsInfoButton::OnButtonPressed() {
    // Without a listening bar a press does nothing.
    if (!DataSelected().IsEmpty()) DataSelected()(EventData);
}

void AnalyticsInfoBar::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _content, _contentSizeFitter);
}

void AnalyticsInfoBar::Awake() {
    FBAnalyticsInfoButton::DataSelected().Add(this, &AnalyticsInfoBar::PrintEventDataInfo);
}

// The signal outlives any single bar, so a bar that stayed registered would be called after its
// destruction.
void AnalyticsInfoBar::OnDestroy() { FBAnalyticsInfoButton::DataSelected().RemoveAllOf(this); }

std::string AnalyticsInfoBar::Info(const AnalyticsEventData& eventData) {
    std::string text = "<b>Title:</b> " + eventData.Title + "\n";
    for (const auto& [name, value] : eventData.Data)
        text += Format("<b>{0}:</b> {1}", name, ValueText(value)) + "\n";
    return text;
}

void AnalyticsInfoBar::PrintEventDataInfo(const AnalyticsEventData& eventData) {
    _content->SetText(Info(eventData));
    // The bar is passed as a parameter, not captured: the lambda object dies at the end of this
    // statement, while the parameter lives on in the coroutine.
    CoroutineHelper::Coroutine(this, [](Handle<AnalyticsInfoBar> bar) -> Routine {
        // The new text is in place by the end of the frame, and the bar may have been destroyed
        // meanwhile, hence the test.
        co_await EndOfFrame();
        if (bar) bar->RefreshSizeFilter();
    }(this));
}

void AnalyticsInfoBar::RefreshSizeFilter() { _contentSizeFitter->GetRect().MarkLayoutDirty(); }

} // namespace Source
