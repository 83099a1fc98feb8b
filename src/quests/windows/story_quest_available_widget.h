// The badge of the HUD's quest button, which lights up while a reward is waiting.
#pragma once

#include "core/prelude.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/image.h"

namespace Source {

class StoryQuestAvailableWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void StartTweenAnimation();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnRewardAvailable(bool isAvailable);

    Handle<Node> _regularQuestNotification;
    Handle<Node> _storyQuestNotification;
    Handle<Image> _backImage;
    Color _backImageActiveColor = Color::White();
    Handle<Node> _vfx;
    Handle<TweenAnimation> _scaleAnimation;
};

} // namespace Source
