/*
 * Keeps the calendar's part of the HUD up to date from the game time service: the day on the hour
 * signal, the set of event buttons on the minute signal and their timers on the tick. The group
 * takes models from the calendar service, spawns a pooled button for a running event and gives it
 * a copy of the model, by which the button then runs. Subscriptions to the clock are dropped in
 * OnDestroy at the latest.
 */
#include "events/calendar/event_calendar_widgets.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "engine/assets/asset_library.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "events/calendar/event_calendar_service.h"
#include "events/model/live_events.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

namespace Source {

// The calendar button.

void EventCalendarWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _dayText, _clickButton);
}

void EventCalendarWidget::OnEnable() {
    _clickButton->Clicked.Add(this, &EventCalendarWidget::OnClick);
    // Comes before the service is looked up, so the day is shown even without one.
    SetDay();
    if (!_gameTimeService) _gameTimeService = Get::Service<GameTimeService>();
    if (!_gameTimeService) return;
    // Disabling leaves the hour subscription in place, so enabling again would add a second one
    // without this.
    _gameTimeService->OnGameTimeHour.RemoveAllOf(this);
    _gameTimeService->OnGameTimeHour.Add(this, [this](TimeSpan) { SetDay(); });
}

// Drops just the click, which OnEnable adds again; the day goes on following the hours while the
// widget is disabled.
void EventCalendarWidget::OnDisable() { _clickButton->Clicked.RemoveAllOf(this); }

void EventCalendarWidget::OnDestroy() {
    if (_gameTimeService) _gameTimeService->OnGameTimeHour.RemoveAllOf(this);
}

void EventCalendarWidget::SetDay() { _dayText->SetText(std::to_string(DateTime::Now().Day())); }

void EventCalendarWidget::OnClick() {
    PopupManager::Instance()->ShowPopup(PopupType::EventCalendarWindow);
}

// A button of the carousel.

void EventCalendarCarouselButton::Describe(Fields& fields) {
    UiCarouseObjectView::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _timerText);
    fields.Handler("OnButtonPress", &EventCalendarCarouselButton::OnButtonPress);
}

void EventCalendarCarouselButton::Awake() { _gameTimeService = Get::Service<GameTimeService>(); }

void EventCalendarCarouselButton::SetData(const EventCalendarModel& model) {
    _model = model;
    _expiryTime = model.LocalEndAt();
    // A pooled button may have shown another event before, so the remembered countdown is cleared
    // and the text is written anew.
    _shown.Forget();
    if (!_gameTimeService) return;
    _gameTimeService->OnGameTimeTick.RemoveAllOf(this);
    _gameTimeService->OnGameTimeTick.Add(this, &EventCalendarCarouselButton::UpdateTimerText);
    // Fills in the timer without waiting for a tick. It must follow the subscription, because for
    // an event already over this call unsubscribes and releases the button.
    UpdateTimerText({}, 0);
}

void EventCalendarCarouselButton::SetIcon(Sprite sprite) { _icon->SetSprite(std::move(sprite)); }

void EventCalendarCarouselButton::OnButtonPress() {
    ViewEventBus::Publish(
        EventRequestShowEventWindow{.EventId = _model.Id, .IsForce = false, .IsActive = true});
}

void EventCalendarCarouselButton::UpdateTimerText(TimeSpan /*gameTime*/, float /*deltaTime*/) {
    const TimeSpan remaining = _expiryTime - DateTime::Now();
    if (remaining <= TimeSpan()) {
        // Returning to the pool does nothing in this class, so the tick is dropped here, before
        // the release.
        if (_gameTimeService) _gameTimeService->OnGameTimeTick.RemoveAllOf(this);
        return ObjectPoolExtensions::Release(Handle<IScenePoolObject>(this));
    }
    if (_shown.Changes(remaining))
        _timerText->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(remaining));
}

void EventCalendarCarouselButton::OnDestroy() {
    if (_gameTimeService) _gameTimeService->OnGameTimeTick.RemoveAllOf(this);
}

// The group.

void EventCalendarButtonGroup::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _calendarButton, _carousel);
}

void EventCalendarButtonGroup::Start() {
    _gameTimeService = Get::Service<GameTimeService>();
    if (_gameTimeService)
        _gameTimeService->OnGameTimeMinute.Add(this, [this](TimeSpan) { UpdateButtons(); });
    // Shows the buttons at once instead of after the first game minute.
    UpdateButtons();
}

void EventCalendarButtonGroup::OnDestroy() {
    if (_gameTimeService) _gameTimeService->OnGameTimeMinute.RemoveAllOf(this);
}

void EventCalendarButtonGroup::OnApplicationFocus(bool isFocused) {
    // Brings the buttons up to date on return, whatever time passed while the focus was elsewhere.
    if (isFocused) UpdateButtons();
}

void EventCalendarButtonGroup::ClearCarousel(List<Handle<EventCalendarCarouselButton>>& buttons,
                                             UICarouselView& carousel) {
    // Goes from the end, since a removal shifts the entries after it: when 1 of 0, 1, 2 goes, the
    // old 2 moves to 1 and has already been visited.
    for (int i = buttons.Count() - 1; i >= 0; --i) {
        const Handle<EventCalendarCarouselButton> button = buttons[i];
        // An empty handle has no model to ask. It must leave the list here, as UpdateButtons
        // follows the handles that remain without checking them.
        if (!button) {
            buttons.RemoveAt(i);
            continue;
        }
        // Judged by the button's own copy of the model, so a button stays until the period it was
        // given ends.
        if (button->Model().IsRunning()) continue;
        carousel.RemoveFromCarousel(button);
        ObjectPoolExtensions::Release(Handle<IScenePoolObject>(button.Get()));
        buttons.RemoveAt(i);
    }
}

void EventCalendarButtonGroup::UpdateButtons() {
    const auto calendar = Get::Service<EventCalendarService>();
    if (!calendar) return;
    // Runs before the search by Id below: a finished period's button would otherwise still hold
    // the Id and keep the event's next period from getting one.
    ClearCarousel(_buttons, *_carousel);

    const List<EventCalendarModel> events = calendar->GetCalendarEvents();
    // Upcoming events count here too, so the calendar button can be shown while the carousel is
    // empty.
    _calendarButton->SetActive(!events.IsEmpty());
    // Each game minute asks again; the button's template is looked up only for an event that
    // has no button yet.
    Handle<EventCalendarCarouselButton> original;
    for (const EventCalendarModel& model : events) {
        if (!model.IsRunning()) continue;
        // One button per Id: a second running period with the same Id gets none.
        if (_buttons.Any([&](const auto& button) { return button->Model().Id == model.Id; }))
            continue;
        if (!original)
            original = Resources().LoadTemplate<EventCalendarCarouselButton>(ButtonTemplatePath);
        const Handle<EventCalendarCarouselButton> button = ObjectPoolExtensions::Spawn(original);
        button->SetData(model);
        button->SetIcon(IconOf(Get::Settings().IconSettings->EventIcons, model.Id));
        _carousel->AddToCarousel(button);
        _buttons.Add(button);
    }
}

} // namespace Source
