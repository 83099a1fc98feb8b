/*
 * Shows one text by the egg that follows two shared view values, the egg's state and the seconds
 * left: a change of either redraws the whole bar. The listeners are added in OnEnable and taken
 * off in OnDisable, which also drops the text's localization binding.
 */
#include "cards/egg/egg_timer_bar.h"

#include "core/text/time_span_utils.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void EggTimerBar::Describe(Fields& fields) { fields.Required("_timerText", _timerText); }

void EggTimerBar::OnEnable() {
    const ViewCommonVars& vars = Get::ViewVars();
    vars.EggOpeningTime.AddListener(this, [this](std::int64_t) { Redraw(); }, true);
    vars.EggOpeningState.AddListener(this, [this](EggOpeningStates) { Redraw(); }, true);
}

void EggTimerBar::OnDisable() {
    const ViewCommonVars& vars = Get::ViewVars();
    vars.EggOpeningTime.RemoveListenersOf(this);
    vars.EggOpeningState.RemoveListenersOf(this);
    Get::LocalizationUtils().RemoveLocalizeText(_timerText);
}

void EggTimerBar::Redraw() {
    const ViewCommonVars& vars = Get::ViewVars();
    const EggOpeningStates state = vars.EggOpeningState.Value();
    Node& text = _timerText->GetNode();
    if (state == EggOpeningStates::TapToCrack) {
        text.SetActive(true);
        Get::LocalizationUtils().SetLocalizeText(
            _timerText, LocalizationPair("EggFeature.Done", Localization::ESheet::Interface));
    } else if (state == EggOpeningStates::Opening) {
        text.SetActive(true);
        // The binding that TapToCrack sets goes first, since the time is written as plain text.
        Get::LocalizationUtils().RemoveLocalizeText(_timerText);
        const std::int64_t left = vars.EggOpeningTime.Value();
        // With 3900 seconds left the text gets a span of 1 hour 5 minutes; at zero or below it
        // keeps what it last showed.
        if (left > 0) {
            _timerText->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(
                TimeSpan::FromSeconds(static_cast<double>(left))));
        }
    } else {
        text.SetActive(false);
    }
}

} // namespace Source
