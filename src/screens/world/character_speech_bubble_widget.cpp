/*
 * Shows one guest's remark above their head, follows the guest and closes after a delay. Set
 * prepares a reused bubble for a new guest and decides whether it should draw attention; OnClick
 * opens the explanation and counts taps on such bubbles. That count lives in the shared view
 * variables, so it spans all bubbles.
 */
#include "screens/world/character_speech_bubble_widget.h"

#include "characters/views/guest_character_view.h"
#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/image.h"
#include "presentation/model/view_common_vars.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// The animation plays while the count is 0, 1 or 2; from 3 on, complaints appear without it.
constexpr int ComplaintTapsToLearn = 3;

// Works by exclusion: a type added to the enum counts as a complaint until it is listed here.
bool IsComplaint(SpeechBubbleType type) {
    using enum SpeechBubbleType;
    return type != Default && type != SuccesfullyRegistered && type != EnjoyingService &&
           type != ServicesAreQuick;
}

} // namespace

void CharacterSpeechBubbleWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _subIcon);
    fields("_delay", _delay);
    fields.Required("_negativeSpeechBubbleAnimation", _negativeSpeechBubbleAnimation);
    fields.Handler("OnClick", &CharacterSpeechBubbleWidget::OnClick);
}

void CharacterSpeechBubbleWidget::PoolReset() {
    UIElement::PoolReset();
    _listeners.Dispose();
    _viewOrigin = nullptr;
}

void CharacterSpeechBubbleWidget::Set(const std::optional<SpeechBubbleSettings>& settings,
                                      Handle<GuestCharacterView> view) {
    // Drops the link to the previous guest, whose steps would otherwise go on moving this bubble.
    _listeners.Dispose();
    _view = std::move(view);
    _viewOrigin = _view->Origin();
    _viewOrigin->Position.AddListener(_listeners, {this, &CharacterSpeechBubbleWidget::FollowGuest},
                                      true);
    // Scheduled before the check of the settings, so a bubble without them still closes and
    // whoever waits for its closing can go on.
    CoroutineExtensions::After(this, _delay, {this, [this] { Close(); }});

    _settings = settings;
    // Clears what an earlier complaint left of the animation, since it restarts below only for a
    // new one.
    _negativeSpeechBubbleAnimation->Rewind();
    if (!settings) return Log::Error("Speech Bubble Settings can't be NULL");
    _icon->SetSprite(settings->Icon);
    _subIcon->SetSprite(settings->SubIcon);
    _isNegative = IsComplaint(settings->SpeechBubbleType) &&
                  Get::ViewVars().SpeechBubblesInteractable.Value() < ComplaintTapsToLearn;
    if (_isNegative) _negativeSpeechBubbleAnimation->Restart();
}

void CharacterSpeechBubbleWidget::FollowGuest() {
    GetNode().SetPosition(_view->GetWidgetPosition());
}

void CharacterSpeechBubbleWidget::OnClick() {
    if (!_settings) return;
    EventVariable<int>& taps = Get::ViewVars().SpeechBubblesInteractable;
    // _isNegative was fixed in Set, so a bubble that opened as a counted complaint adds to the
    // count on every tap, even past the limit.
    if (_isNegative) taps.SetValue(taps.Value() + 1);
    PopupManager::Instance()->ShowPopup(
        PopupType::SpeechBubbleInfoWindow,
        SpeechBubbleInfoWindowArgs{.GuestView = _viewOrigin, .SpeechBubbleSettings = *_settings});
}

} // namespace Source
