// What a guest says, as a picture over their head. A tap explains it, and complaints draw attention
// until the player has tapped a few.
#pragma once

#include "core/observables/event_variable.h"
#include "screens/model/speech_bubble_info_window_args.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class TweenAnimation;
} // namespace Engine

namespace Source {

class GuestCharacterView;

class CharacterSpeechBubbleWidget : public UIElement {
public:
    void Describe(Fields& fields) override;
    void PoolReset() override;

    // The bubble closes by itself.
    void Set(const std::optional<SpeechBubbleSettings>& settings, Handle<GuestCharacterView> view);
    void OnClick();

private:
    void FollowGuest();

    Handle<Image> _icon, _subIcon;
    float _delay = 3.5f;
    Handle<TweenAnimation> _negativeSpeechBubbleAnimation;

    Handle<GuestCharacterView> _view;
    Shared<GuestCharacterViewOrigin> _viewOrigin;
    std::optional<SpeechBubbleSettings> _settings;
    bool _isNegative = false;
    Disposables _listeners;
};

} // namespace Source
