/*
 * Fills two HUD pieces from a live event's observable values: a milestone panel and an event
 * button. Set hooks listeners onto the event's origin, and the drawing is then done by those
 * listeners as the values change. Each base class keeps the origin together with its listener
 * handles, so the old origin has to be let go before a new one takes its place. The concrete
 * classes only turn a tap into a request on ViewEventBus.
 */
#include "events/widgets/hud_event_milestone_panel.h"

#include "core/settings/event_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "core/text/time_span_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "events/model/live_events.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "ui/localization/lang.h"

namespace Source {

// The milestone panel.

void BaseHudEventMilestonePanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, _previousMilestoneText, _currentMilestoneText, _progressText,
                    _startMilestoneImage, _previousMilestoneImage, _currentMilestoneImage,
                    _progressSlider, _clickButton, _tleType);
}

void BaseHudEventMilestonePanel::Set(const Shared<EventGoalStateViewOrigin>& origin) {
    if (origin == _origin) return;
    // Must run while _origin still names the old event, since the listeners are taken off through
    // it.
    Unbind();
    _origin = origin;
    if (!_origin) return;
    if (_clickButton) _clickButton->Clicked.Add(this, [this] { OnButtonClicked(); });
    _progressListener = _origin->HudPanelGoalProgress.AddListener(
        this, [this](float progress) { OnProgressChanged(progress); }, true);
    _milestoneListener = _origin->CurrentMilestone.AddListener(
        this, [this](const Shared<EventRewardMilestone>& m) { OnMilestoneChanged(m); }, true);
}

void BaseHudEventMilestonePanel::Unbind() {
    // Clearing _origin at the end makes a second call do nothing, as when OnDestroy comes after
    // Set was given no origin.
    if (!_origin) return;
    if (_clickButton) _clickButton->Clicked.RemoveAllOf(this);
    _origin->HudPanelGoalProgress.RemoveListener(_progressListener);
    _origin->CurrentMilestone.RemoveListener(_milestoneListener);
    _origin = nullptr;
}

void BaseHudEventMilestonePanel::OnDestroy() {
    Unbind();
    UIElement::OnDestroy();
}

void BaseHudEventMilestonePanel::OnProgressChanged(float progress) {
    // The bar is output here, so moving it must not raise the slider's own change event.
    if (_progressSlider) _progressSlider->SetValueWithoutNotify(progress);
}

void BaseHudEventMilestonePanel::OnMilestoneChanged(const Shared<EventRewardMilestone>& milestone) {
    if (!milestone) return;
    const int number = milestone->RewardData.Milestone;
    if (_currentMilestoneText) _currentMilestoneText->SetText(std::to_string(number));
    if (_previousMilestoneText) _previousMilestoneText->SetText(std::to_string(number - 1));

    const auto icons = Get::Settings().EventSettings->EventMilestoneIcons.GetIconsList(_tleType);
    if (!icons.IsEmpty()) {
        // The milestone number is itself the index into the icon list, and a number past the end
        // takes the last icon. With 5 icons, milestone 7 gives index 4 for the current picture and
        // 3 for the previous one.
        const int index = std::clamp(number, 0, icons.Count() - 1);
        if (index > 0 && _previousMilestoneImage)
            _previousMilestoneImage->SetSprite(icons[index - 1].Icon);
        if (_currentMilestoneImage) _currentMilestoneImage->SetSprite(icons[index].Icon);
    }
    // Exactly one of the start and previous pictures is active: milestone 1 has no milestone
    // before it, so it gets the start picture.
    if (_startMilestoneImage) _startMilestoneImage->GetNode().SetActive(number == 1);
    if (_previousMilestoneImage) _previousMilestoneImage->GetNode().SetActive(number != 1);

    const int requirement = milestone->RewardData.Requirement;
    const int points = _origin->CurrentEventPoints.Value();
    // Once the points reach the highest requirement, the goal is shown in place of the points, so
    // the text stops at a full count. With a maximum of 900, 400 points towards 500 read "400 /
    // 500", while 950 points towards 900 read "900 / 900".
    const int shown = points < _origin->MaxMilestoneRequirement ? points : requirement;
    if (_progressText) {
        _progressText->SetText(StringUtils::GetNumberWithCommas(shown) + " / " +
                               StringUtils::GetNumberWithCommas(requirement));
    }
}

void HudEventMilestonePanel::OnButtonClicked() {
    if (!Origin()) return;
    ViewEventBus::Publish(EventRequestShowMilestoneEventWindow{
        .EventId = Origin()->EventId, .IsForce = false, .IsEventExpired = false});
}

// The event button.

void BaseEventHudButton::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, _icon, _backImage, _text, _clickButton, _runColor, _closeColor,
                    _animateOnRunning);
}

void BaseEventHudButton::Set(Sprite icon, const Shared<EventGoalStateViewOrigin>& origin) {
    // Setting the same origin again also passes through here, so a tap or a tick is not handled
    // twice.
    if (_origin) {
        if (_clickButton) _clickButton->Clicked.RemoveAllOf(this);
        _origin->EventLeftSeconds.RemoveListener(_leftSecondsListener);
    }
    if (_icon) _icon->SetSprite(std::move(icon));
    _origin = origin;
    if (!_origin) return;
    if (_clickButton) _clickButton->Clicked.Add(this, [this] { OnButtonClicked(); });
    _leftSecondsListener = _origin->EventLeftSeconds.AddListener(
        this, [this](float seconds) { OnLeftSecondsChanged(seconds); }, true);
}

void BaseEventHudButton::OnLeftSecondsChanged(float seconds) {
    const bool isRunning = _origin->IsEventRunning.Value();
    if (_text) {
        const std::string pattern =
            Lang::Get(isRunning ? "Brewery.EventEnds" : "Brewery.EventStarts", ESheet::Interface);
        // A negative time left counts as zero: -2 seconds is formatted like 0.
        const std::string time = TimeSpanUtils::TimeSpanToHhMmLocalized(
            TimeSpan::FromSeconds(static_cast<double>(std::max(0.0f, seconds))));
        // On two lines, the time stays whole below the words before it.
        _text->SetText(Format(pattern, "<nobr>" + time + "</nobr>"));
    }
    if (_backImage) _backImage->SetColor(isRunning ? _runColor : _closeColor);
    if (_animateOnRunning && _clickButton) _clickButton->SetInteractable(isRunning);
}

void HudEventButtonWidget::OnButtonClicked() {
    // The button goes non-interactable for a stopped event only when _animateOnRunning is set, so
    // the tap has to check the state for itself.
    if (!Origin() || !Origin()->IsEventRunning.Value()) return;
    ViewEventBus::Publish(EventRequestShowEventWindow{
        .EventId = Origin()->EventId, .IsForce = false, .IsActive = true});
}

} // namespace Source
