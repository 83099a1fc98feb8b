// The calendar of live events: the days of the week, the month, and one row for each event with a
// week or two of days. Running events come first, the one ending soonest on top; the others follow
// by their next start. A row's button opens its event's window.
#pragma once

#include "core/pools/ui_pool.h"
#include "events/model/special_event_type.h"
#include "ui/calendar/event_calendar_elements.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class EventCalendarService;

class EventCalendarWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::EventCalendarWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    void UpdateLayout();
    void ButtonTravel(const std::string& eventId, SpecialEventType specialEventType);

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    Routine UpdateLayoutNextFrame();

    Handle<EventCalendarEventElement> _eventElementTemplate;
    Handle<Node> _eventsRoot;
    Handle<Text> _monthTitle;
    // From Sunday.
    List<Handle<Text>> _weekDays;
    Color _weekDayColor = Color::White();

    UIPool<EventCalendarEventElement> _pool;
};

} // namespace Source
