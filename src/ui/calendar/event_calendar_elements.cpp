/*
 * Fills one event row of the calendar: name, date text, icons, travel button and a grid of days.
 * SetData stores what the button's callback needs and then redraws the row in full, so a row can
 * be given another event. The grid begins on a Sunday and covers one or two weeks, chosen from the
 * current date and the event's span, and the model decides the look of each day.
 */
#include "ui/calendar/event_calendar_elements.h"

#include "core/settings/settings_linker.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "events/calendar/event_calendar_model.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

constexpr int WeekLength = 7;
constexpr float OneWeekHeight = 255;
constexpr float TwoWeeksHeight = 285;

// DayCount is 7 or 14, and FirstDay is a Sunday.
struct DayGrid {
    DateTime FirstDay;
    int DayCount;
};

// This week, with the next one when the event reaches into it, or else the last one when it began
// there.
DayGrid GridOf(const EventCalendarModel& model) {
    const DateTime sunday = DateTimeUtils::StartOfWeek(DateTime::Now(), DayOfWeek::Sunday);
    // Saturday is the last day of this week, so an event that ends on it still fits. An event that
    // reaches into both neighbouring weeks gets the next one, because this test comes first.
    if (sunday.AddDays(WeekLength - 1) < model.EndAt().Date()) return {sunday, 2 * WeekLength};
    if (model.StartAt.Date() < sunday) return {sunday.AddDays(-WeekLength), 2 * WeekLength};
    return {sunday, WeekLength};
}

} // namespace

void EventCalendarDayElement::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _dayFull, _dayEmpty, _dayCurrent, _dayCurrentEmpty);
}

void EventCalendarDayElement::SetState(DayElementType type) {
    // The four nodes exclude one another, so a reused cell also loses its previous look.
    _dayFull->SetActive(type == DayElementType::Full);
    _dayEmpty->SetActive(type == DayElementType::Empty);
    _dayCurrent->SetActive(type == DayElementType::Current);
    _dayCurrentEmpty->SetActive(type == DayElementType::CurrentEmpty);
}

void EventCalendarEventElement::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _eventName, _eventDate, _eventTypeIcon, _eventLocationIcon,
                    _travelButton, _dayTemplate, _eventElementParent, _secondLine, _root);
    fields.Handler("ButtonTravel", &EventCalendarEventElement::ButtonTravel);
}

void EventCalendarEventElement::SetData(const EventCalendarModel& model,
                                        Action<std::string, SpecialEventType> onButtonClicked) {
    // Stored before the two calls below, since ShowEvent reads the id and the type from these
    // fields and not from the model.
    _eventId = model.Id;
    _specialEventType = model.SpecialEventType;
    _onButtonClicked = std::move(onButtonClicked);
    ShowEvent(model);
    ShowWeeks(model);
}

void EventCalendarEventElement::ShowEvent(const EventCalendarModel& model) {
    _travelButton->SetActive(model.IsRunning());
    Get::LocalizationUtils().SetLocalizeText(_eventName, {_eventId + ".Name", ESheet::Locations});
    _eventDate->SetText(model.GetNexEventDateText());

    const SettingsLinker& settings = Get::Settings();
    _eventTypeIcon->SetSprite(settings.EventSettings->GetEventTypeIcon(_specialEventType));
    _eventLocationIcon->SetSprite(IconOf(settings.IconSettings->EventIcons, _eventId));
}

void EventCalendarEventElement::ShowWeeks(const EventCalendarModel& model) {
    const DayGrid grid = GridOf(model);
    const bool hasTwoWeeks = grid.DayCount > WeekLength;
    _secondLine->SetActive(hasTwoWeeks);
    _root->SetSize(Axis::Vertical, hasTwoWeeks ? TwoWeeksHeight : OneWeekHeight);

    // The cells of the previous event go back first; otherwise they would stay in the grid beside
    // the new ones.
    _locationWidgetsPool.PutAll(false);
    for (int day = 0; day < grid.DayCount; ++day) {
        _locationWidgetsPool.Get(true, true)
            ->SetState(model.GetDayElementType(grid.FirstDay.AddDays(day)));
    }
}

} // namespace Source
