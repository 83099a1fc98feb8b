// What an event's progress window and its finished window show alike: the strip of milestones
// under its slider and the tip that follows the points, bound to the event's view origin while the
// window shows.
#pragma once

#include "events/widgets/milestone_widget.h"

namespace Source {

class EventGoalStateViewOrigin;

class EventProgressStrip {
public:
    // The template fields, under the names that the windows' templates give them.
    void Describe(Fields& fields);

    // Makes the pool of milestone widgets at the first call, then binds the tip to the origin's
    // points and milestone and the slider to its progress, each run at once, for as long as
    // `owner` lives or until `StopListening`.
    void Listen(const Shared<EventGoalStateViewOrigin>& origin, Owner owner);
    void StopListening();

    // Lays the strip out for `milestones` and fills it with their widgets.
    void Fill(const List<Shared<EventRewardMilestone>>& milestones);
    // Lays the content out again and scrolls the strip to `position` (0 to 1), and then no further
    // than it takes to show whole the reward's title at the left edge and that of the milestone
    // in play.
    void ScrollTo(float position);
    // The slider and the scroll position together, as the final animation moves them.
    void MoveTo(float position);
    void SetTipPoints(int points);
    void SetTipMilestone(int milestoneId);
    // The widgets in the order of their milestones.
    const List<Handle<MilestoneWidget>>& Widgets() const { return _pool->SpawnedList(); }
    // Gives every widget back; nothing before the first `Listen`.
    void Clear();

private:
    void RevealTitles();

    float _sideIndent = 250;
    float _distanceBetweenItems = 75;
    Handle<EventProgressTipWidget> _progressTip;
    Handle<Engine::ScrollView> _scrollView;
    Handle<Engine::Slider> _progressSlider;
    Handle<RectTransform> _contentRect, _sliderRect;
    Handle<MilestoneWidget> _milestoneTemplate;
    Handle<Node> _milestoneContainer;

    std::optional<UIPool<MilestoneWidget>> _pool;
    Shared<EventGoalStateViewOrigin> _origin;
    Action<int> _pointsListener;
    Action<Shared<EventRewardMilestone>> _milestoneListener;
    Action<float> _progressListener;
};

} // namespace Source
