// The calendar on the HUD: a button that shows today's day and opens the calendar, and a carousel
// of the events that run, each with the time to its end.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "core/text/time_span_utils.h"
#include "engine/data/media.h"
#include "events/calendar/event_calendar_model.h"
#include "ui/carousel/ui_carouse_object_view.h"
#include "ui/carousel/ui_carousel_view.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class GameTimeService;

class EventCalendarWidget : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SetDay();
    void OnClick();

    Handle<Text> _dayText;
    Handle<Button> _clickButton;
    Handle<GameTimeService> _gameTimeService;
};

class EventCalendarCarouselButton : public UiCarouseObjectView, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    void SetData(const EventCalendarModel& model);
    void SetIcon(Sprite sprite);
    void OnButtonPress();
    void UpdateTimerText(TimeSpan gameTime, float deltaTime);

    const EventCalendarModel& Model() const { return _model; }

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

private:
    void Awake() override;
    void OnDestroy() override;

    Handle<Image> _icon;
    Handle<Text> _timerText;
    EventCalendarModel _model;
    DateTime _expiryTime;
    // The timer's text is made again only when its whole seconds or the language change, not in
    // every frame.
    TimeSpanUtils::CountdownText _shown;
    Handle<GameTimeService> _gameTimeService;
};

class EventCalendarButtonGroup : public Component {
public:
    // Where the carousel's buttons come from.
    static constexpr auto ButtonTemplatePath = "Bundles/EventCarouselButton";

    void Describe(Fields& fields) override;

    void UpdateButtons();
    void ClearCarousel(List<Handle<EventCalendarCarouselButton>>& buttons,
                       UICarouselView& carousel);

private:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool isFocused) override;

    Handle<Node> _calendarButton;
    Handle<UICarouselView> _carousel;
    List<Handle<EventCalendarCarouselButton>> _buttons;
    Handle<GameTimeService> _gameTimeService;
};

} // namespace Source
