#include "events/windows/event_progress_strip.h"

#include "core/services/get.h"
#include "engine/async/threads.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/event_goal_state_view_origin.h"

namespace Source {

void EventProgressStrip::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _progressTip, _scrollView, _progressSlider, _contentRect, _sliderRect);
    HARTHOLD_FIELDS(fields.Required, _milestoneTemplate, _milestoneContainer);
    HARTHOLD_FIELDS(fields, _sideIndent, _distanceBetweenItems);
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
    if (!_scrollView) return;
    _scrollView->SetHorizontalPosition(position);
    // Once the window that shows the strip has laid it out.
    Get::UiContext().Post([this, view = _scrollView] {
        if (view) RevealTitles();
    });
}

namespace {

// Where the letters of a centred title stand on the screen, across.
Rect LettersOf(const Text& title) {
    const Rect box = title.GetRect().ScreenRect();
    const float across = title.GetRect().Width() > 0 ? box.Width / title.GetRect().Width() : 1;
    const float width = std::min(box.Width, title.Block().Size.x * across);
    return {box.x + (box.Width - width) / 2, box.y, width, box.Height};
}

} // namespace

// The position that the progress gives may leave a reward's title out of view, or an edge of the
// view across one, which then reads cut ("innahmen" for "Einnahmen"). The strip moves no further
// than it takes to show whole the title of the milestone in play, and then as little as keeps the
// titles at the left edge, and else at the right one, whole or out of view.
void EventProgressStrip::RevealTitles() {
    if (!_pool) return;
    const Shared<EventRewardMilestone> current =
        _origin ? _origin->CurrentMilestone.Value() : nullptr;
    List<Rect> titles;
    std::optional<Rect> inPlay;
    for (const Handle<MilestoneWidget>& widget : Widgets()) {
        const Handle<Text>& title = widget->RewardTitle();
        if (!title || !title->GetNode().IsActiveInHierarchy()) continue;
        if (current && widget->Milestone() == current) _scrollView->Reveal(title->GetRect());
    }
    for (const Handle<MilestoneWidget>& widget : Widgets()) {
        const Handle<Text>& title = widget->RewardTitle();
        if (!title || !title->GetNode().IsActiveInHierarchy()) continue;
        titles.Add(LettersOf(*title));
        if (current && widget->Milestone() == current) inPlay = titles.Last();
    }
    const Rect view = _scrollView->Viewport().ScreenRect();
    const float room = _scrollView->Content().ScreenRect().Width - view.Width;
    if (room <= 0) return;
    const float position = _scrollView->HorizontalPosition();
    const float least = -position * room, most = (1 - position) * room;
    // Moving the view by `shift` moves the titles the other way.
    const auto isCutAt = [&](float edge, float shift) {
        return titles.Any([&](const Rect& title) {
            return title.x - shift < edge && title.Max().x - shift > edge;
        });
    };
    const auto isInPlayShown = [&](float shift) {
        return !inPlay || (inPlay->x - shift >= view.x && inPlay->Max().x - shift <= view.Max().x);
    };
    List<float> shifts = {0};
    for (const Rect& title : titles) {
        for (const float edge : {view.x, view.Max().x})
            if (title.x < edge && title.Max().x > edge)
                shifts.AddRange({title.x - view.x, title.Max().x - view.x, title.x - view.Max().x,
                                 title.Max().x - view.Max().x});
    }
    const auto rank = [&](float shift) {
        return std::tuple(!isInPlayShown(shift), isCutAt(view.x, shift),
                          isCutAt(view.Max().x, shift), std::abs(shift));
    };
    float best = 0;
    for (const float shift : shifts)
        if (shift >= least && shift <= most && rank(shift) < rank(best)) best = shift;
    if (best != 0) _scrollView->SetHorizontalPosition(position + best / room);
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
