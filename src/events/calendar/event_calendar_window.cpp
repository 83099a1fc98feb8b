/*
 * Fills the calendar window each time it is shown: today's weekday is highlighted, the month title
 * is set and one pooled row is made for each event the calendar service returns. The events are
 * sorted before rows are taken, so the order comes from ComesFirst alone. The layout is marked
 * dirty at once and rebuilt a frame later. A row's button leads back to ButtonTravel, which hides
 * the window and asks for the event's own through the view event bus.
 */
#include "events/calendar/event_calendar_window.h"

#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "events/calendar/event_calendar_service.h"
#include "events/model/live_events.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

// Running events by their end, then the others by their next start.
bool ComesFirst(const EventCalendarModel& a, const EventCalendarModel& b) {
    const bool aRuns = a.IsRunning(), bRuns = b.IsRunning();
    if (aRuns != bRuns) return aRuns;
    if (aRuns) return a.EndAt() < b.EndAt();
    const DateTime now = DateTime::Now();
    // An event that isn't running but hasn't passed its end has yet to start, so StartAt counts;
    // after the end it is NextPeriodStart. On the 10th, an event of the 12th to 14th sorts by the
    // 12th, behind one that ended on the 9th and returns on the 11th.
    const auto nextStart = [&](const EventCalendarModel& model) {
        return now <= model.EndAt() ? model.StartAt : model.NextPeriodStart;
    };
    return nextStart(a) < nextStart(b);
}

} // namespace

void EventCalendarWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _eventElementTemplate, _eventsRoot, _monthTitle, _weekDays);
    fields("_weekDayColor", _weekDayColor);
}

void EventCalendarWindow::OnAwake() { _pool = {_eventsRoot, _eventElementTemplate}; }

void EventCalendarWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const DateTime today = DateTime::Now();
    for (int day = 0; day < _weekDays.Count(); ++day) {
        _weekDays[day]->SetColor(day == static_cast<int>(today.DayOfWeek()) ? Color::White()
                                                                            : _weekDayColor);
    }
    Get::LocalizationUtils().SetLocalizeText(
        _monthTitle, {Format("Calendar.Month.{0}", today.Month()), ESheet::Common});

    // The rows of an earlier showing go back first, so opening the window again doesn't add to
    // them.
    _pool.PutAll();
    List<EventCalendarModel> events = Get::Service<EventCalendarService>()->GetCalendarEvents();
    events.Sort(ComesFirst);
    for (const EventCalendarModel& model : events) {
        _pool.Get()->SetData(model, {this, [this](std::string id, SpecialEventType type) {
                                         ButtonTravel(id, type);
                                     }});
    }
    if (const auto rect = _eventsRoot->GetComponent<RectTransform>()) rect->MarkLayoutDirty();
    Run(this, UpdateLayoutNextFrame());
}

Routine EventCalendarWindow::UpdateLayoutNextFrame() {
    co_await NextFrame();
    UpdateLayout();
}

void EventCalendarWindow::UpdateLayout() {
    if (const auto rect = _eventsRoot->GetComponent<RectTransform>()) rect->RebuildLayout();
}

void EventCalendarWindow::ButtonTravel(const std::string& eventId,
                                       SpecialEventType /*specialEventType*/) {
    Hide();
    ViewEventBus::Publish(
        EventRequestShowEventWindow{.EventId = eventId, .IsForce = false, .IsActive = true});
}

} // namespace Source
