/*
 * Switches the badge between its regular and reward looks from one shared flag,
 * IsQuestRewardAvailable. The component listens only while enabled, and the scale animation is
 * started separately by its caller.
 */
#include "quests/windows/story_quest_available_widget.h"

#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void StoryQuestAvailableWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _regularQuestNotification, _storyQuestNotification);
    // The one node that must be present, since OnRewardAvailable uses it unchecked; the others go
    // through SetActiveSafe or a null test.
    fields.Required("_backImage", _backImage);
    HARTHOLD_FIELDS(fields, _backImageActiveColor, _vfx, _scaleAnimation);
}

void StoryQuestAvailableWidget::StartTweenAnimation() {
    if (_scaleAnimation) _scaleAnimation->Restart();
}

void StoryQuestAvailableWidget::OnEnable() {
    Get::ViewVars().IsQuestRewardAvailable.AddListener(
        this, &StoryQuestAvailableWidget::OnRewardAvailable, true);
}

void StoryQuestAvailableWidget::OnDisable() {
    Get::ViewVars().IsQuestRewardAvailable.RemoveListenersOf(this);
}

void StoryQuestAvailableWidget::OnRewardAvailable(bool isAvailable) {
    SetActiveSafe(_storyQuestNotification, isAvailable);
    SetActiveSafe(_vfx, isAvailable);
    SetActiveSafe(_regularQuestNotification, !isAvailable);
    _backImage->SetColor(isAvailable ? _backImageActiveColor : Color::White());
}

} // namespace Source
