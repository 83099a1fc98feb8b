// The progress towards a live event's next milestone: the milestone before and the current one with
// their icons, a bar towards the current one and the points against its goal. A tap asks for the
// event's milestone window.
#pragma once

#include "engine/data/media.h"
#include "events/model/tle_type.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class Slider;
class Text;
} // namespace Engine

namespace Source {

class EventGoalStateViewOrigin;
struct EventRewardMilestone;

class BaseHudEventMilestonePanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Binds the panel to an event; none unbinds it. The origin it holds already changes nothing.
    virtual void Set(const Shared<EventGoalStateViewOrigin>& origin);

    const Shared<EventGoalStateViewOrigin>& Origin() const { return _origin; }

protected:
    virtual void OnButtonClicked() = 0;
    void OnDestroy() override;

private:
    void Unbind();
    void OnProgressChanged(float progress);
    void OnMilestoneChanged(const Shared<EventRewardMilestone>& milestone);

    Handle<Text> _previousMilestoneText, _currentMilestoneText, _progressText;
    Handle<Image> _startMilestoneImage, _previousMilestoneImage, _currentMilestoneImage;
    Handle<Slider> _progressSlider;
    Handle<Button> _clickButton;
    TLEType _tleType{};
    Shared<EventGoalStateViewOrigin> _origin;
    Action<float> _progressListener;
    Action<Shared<EventRewardMilestone>> _milestoneListener;
};

class HudEventMilestonePanel : public BaseHudEventMilestonePanel {
protected:
    void OnButtonClicked() override;
};

// A live event's button: its icon on a plate coloured by whether it runs, and the time to its end
// or start. A tap on a running event asks for the event's window.
class BaseEventHudButton : public UIElement {
public:
    void Describe(Fields& fields) override;

    virtual void Set(Sprite icon, const Shared<EventGoalStateViewOrigin>& origin);

    const Shared<EventGoalStateViewOrigin>& Origin() const { return _origin; }

protected:
    virtual void OnButtonClicked() = 0;

private:
    void OnLeftSecondsChanged(float seconds);

    Handle<Image> _icon, _backImage;
    Handle<Text> _text;
    Handle<Button> _clickButton;
    Color _runColor = Color::White();
    Color _closeColor = Color::White();
    bool _animateOnRunning = false;
    Shared<EventGoalStateViewOrigin> _origin;
    Action<float> _leftSecondsListener;
};

class HudEventButtonWidget : public BaseEventHudButton {
protected:
    void OnButtonClicked() override;
};

} // namespace Source
