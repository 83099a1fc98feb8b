#include "events/windows/event_progress_strip.h"

#include "engine/data/codec.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/rect_transform.h"
#include "presentation/model/event_goal_state_view_origin.h"

namespace Source {

void EventProgressStrip::Describe(Fields& fields) {
    fields("_progressTip", _progressTip);
    fields("_scrollView", _scrollView);
    fields("_progressSlider", _progressSlider);
    fields("_contentRect", _contentRect);
    fields("_sliderRect", _sliderRect);
    fields.Required("_milestoneTemplate", _milestoneTemplate);
    fields.Required("_milestoneContainer", _milestoneContainer);
    fields("_sideIndent", _sideIndent);
    fields("_distanceBetweenItems", _distanceBetweenItems);
}

void EventProgressStrip::Listen(const Shared<EventGoalStateViewOrigin>& origin, Owner owner) {
    if (!_pool) _pool.emplace(_milestoneContainer, _milestoneTemplate);
    _origin = origin;
    _pointsListener = _origin->CurrentEventPoints.AddListener(
        owner, [this](int points) { SetTipPoints(points); }, true);
    _milestoneListener = _origin->CurrentMilestone.AddListener(
        owner,
        [this](const Shared<EventRewardMilestone>& milestone) {
            SetTipMilestone(milestone ? milestone->MilestoneId : 0);
        },
        true);
    _progressListener = _origin->WindowGoalProgress.AddListener(
        owner,
        [this](float progress) {
            if (_progressSlider) _progressSlider->SetValueWithoutNotify(progress);
        },
        true);
}

void EventProgressStrip::StopListening() {
    if (!_origin) return;
    _origin->CurrentEventPoints.RemoveListener(_pointsListener);
    _origin->CurrentMilestone.RemoveListener(_milestoneListener);
    _origin->WindowGoalProgress.RemoveListener(_progressListener);
}

void EventProgressStrip::Fill(const List<Shared<EventRewardMilestone>>& milestones) {
    const MilestoneStrip strip{.SideIndent = _sideIndent,
                               .DistanceBetweenItems = _distanceBetweenItems};
    strip.Update(*_pool, milestones, _contentRect, _sliderRect);
}

void EventProgressStrip::ScrollTo(float position) {
    if (_contentRect) _contentRect->RebuildLayout();
    if (_scrollView) _scrollView->SetHorizontalPosition(position);
}

void EventProgressStrip::MoveTo(float position) {
    if (_progressSlider) _progressSlider->SetValueWithoutNotify(position);
    if (_scrollView) _scrollView->SetHorizontalPosition(position);
}

void EventProgressStrip::SetTipPoints(int points) {
    if (_progressTip) _progressTip->SetSales(points);
}

void EventProgressStrip::SetTipMilestone(int milestoneId) {
    if (_progressTip) _progressTip->SetMilestone(milestoneId);
}

void EventProgressStrip::Clear() {
    if (_pool) _pool->PutAll();
}

} // namespace Source
