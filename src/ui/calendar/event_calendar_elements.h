// One row of the event calendar, and the days of its week grid.
#pragma once

#include "core/pools/ui_pool.h"
#include "events/model/special_event_type.h"
#include "ui/elements/ui_element.h"
#include "ui/model/day_element_type.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

struct EventCalendarModel;

// One cell of the grid. The row's pool supplies cells from a template and sets their look through
// SetState.
class EventCalendarDayElement : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetState(DayElementType type);

private:
    Handle<Node> _dayFull, _dayEmpty, _dayCurrent, _dayCurrentEmpty;
};

class EventCalendarEventElement : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Call it after Init, because the pool of cells is set up in OnInit.
    void SetData(const EventCalendarModel& model,
                 Action<std::string, SpecialEventType> onButtonClicked);
    // Passes on the id and type kept by the latest SetData, which must have run first to supply
    // the callback.
    void ButtonTravel() { _onButtonClicked(_eventId, _specialEventType); }

private:
    void OnInit() override { _locationWidgetsPool = {_eventElementParent, _dayTemplate}; }
    void ShowEvent(const EventCalendarModel& model);
    void ShowWeeks(const EventCalendarModel& model);

    Handle<Text> _eventName, _eventDate;
    Handle<Image> _eventTypeIcon, _eventLocationIcon;
    Handle<Node> _travelButton;
    Handle<EventCalendarDayElement> _dayTemplate;
    Handle<Node> _eventElementParent;
    Handle<Node> _secondLine;
    Handle<RectTransform> _root;

    // ShowWeeks returns the cells here before it takes new ones, so they are reused between
    // events.
    UIPool<EventCalendarDayElement> _locationWidgetsPool;
    std::string _eventId;
    SpecialEventType _specialEventType{};
    Action<std::string, SpecialEventType> _onButtonClicked;
};

} // namespace Source
