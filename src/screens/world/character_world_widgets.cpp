/*
 * Keeps small widgets beside characters and shows their progress, income, resources, speech and
 * talk. The base class listens to the followed character's position, but stops at the first step
 * that finds nothing showing; OnBeganShowing resumes it and catches up. Guest animations are
 * routines in a queue that one runner plays in order, while an employee's talk is shown at once.
 * Set begins with Unsubscribe in both derived classes, so a reused widget leaves its old character
 * before it takes a new one.
 */
#include "screens/world/character_world_widgets.h"

#include "characters/guests/guest_character.h"
#include "characters/guests/guest_character_ai.h"
#include "characters/views/guest_character_view.h"
#include "characters/views/staff_views.h"
#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "engine/async/completion.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/speech_bubble_events.h"

namespace Source {
namespace {

// The time before a line starts to close; the closing itself comes on top.
constexpr float GuestLineSeconds = 1.2f;
constexpr float GuestSpeechDelay = 1;
constexpr float EmployeeTalkSeconds = 2;

} // namespace

void CharacterWorldWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, IdText, InteractionProgressObject, InteractionProgressImage,
                    DebugText);
}

// Unsubscribe is virtual, so this also runs the guest's or the employee's own cleanup.
void CharacterWorldWidget::PoolReset() {
    UIElement::PoolReset();
    Unsubscribe();
}

void CharacterWorldWidget::Follow(const Shared<CharacterViewOrigin>& origin) {
    IdText->SetText(ToText(origin->Id));
    _followed = origin;
    // Both flags are set before the listener is added, so a call of OnMoved during the adding
    // already finds a consistent state.
    _isFollowing = true;
    _mayShow = true;
    origin->Position.AddListener(this, &CharacterWorldWidget::OnMoved, true);
    origin->InteractionProgress.AddListener(_listeners, {this, &CharacterWorldWidget::ShowProgress},
                                            true);
    origin->DebugText.AddListener(_listeners, {this, &CharacterWorldWidget::ShowDebugText}, true);
}

void CharacterWorldWidget::Unsubscribe() {
    // Has to come before _followed is cleared, because PauseFollowing needs it to remove the
    // position listener.
    PauseFollowing();
    _followed = nullptr;
    _listeners.Dispose();
}

void CharacterWorldWidget::OnMoved(Vec3 position) {
    // The step that finds nothing showing is not applied, and it ends the listening.
    if (!IsShowing()) return PauseFollowing();
    MoveTo(position);
}

void CharacterWorldWidget::OnBeganShowing() {
    // If the flag was already true, the widget has not stopped following and needs nothing more.
    // Otherwise it missed steps, so it listens again and moves to the current position at once
    // rather than at the next step.
    if (std::exchange(_mayShow, true) || !_followed) return;
    ResumeFollowing();
    MoveTo(_followed->Position.Value());
}

bool CharacterWorldWidget::IsShowing() {
    // False is kept without asking again until OnBeganShowing sets it back; true is checked anew
    // at each step, as things may have closed since.
    if (_mayShow) _mayShow = ShowsAnything();
    return _mayShow;
}

bool CharacterWorldWidget::ShowsAnything() const {
    // An active IdText is enough by itself, so a widget with its id visible never pauses. The
    // debug text has to be both active and not empty.
    return Shows(InteractionProgressObject.Get()) ||
           (Shows(NodeOf(DebugText)) && !DebugText->GetText().empty()) || Shows(NodeOf(IdText));
}

void CharacterWorldWidget::PauseFollowing() {
    if (!std::exchange(_isFollowing, false) || !_followed) return;
    _followed->Position.RemoveListener(this, &CharacterWorldWidget::OnMoved);
}

void CharacterWorldWidget::ResumeFollowing() {
    if (_isFollowing || !_followed) return;
    _isFollowing = true;
    _followed->Position.AddListener(this, &CharacterWorldWidget::OnMoved, false);
}

void CharacterWorldWidget::ShowProgress(std::optional<float> progress) {
    // The ring shows strictly between the ends: 0.4 shows it with a fill of 0.4, while 0, 1 and no
    // value hide it.
    const bool isShown = progress && *progress > 0 && *progress < 1;
    SetActiveSafe(InteractionProgressObject, isShown);
    if (progress) InteractionProgressImage->SetFillAmount(*progress);
    if (isShown) OnBeganShowing();
}

void CharacterWorldWidget::ShowDebugText(const std::string& text) {
    SetActiveSafe(DebugText, !text.empty());
    DebugText->SetText(text);
    if (!text.empty()) OnBeganShowing();
}

void GuestCharacterWorldWidget::Describe(Fields& fields) {
    CharacterWorldWidget::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, IncomeAnimationWidget, BoostedIncomeAnimationWidget,
                    ResourceAnimationWidget, _resourcesIcon);
}

void GuestCharacterWorldWidget::Set(Handle<GuestCharacterView> view,
                                    BubblePool speechBubbleWidgetsPool) {
    // Runs while _viewOrigin still names the old guest, whose handlers have to be removed. The new
    // _view is then stored before Follow, because MoveTo reads it.
    Unsubscribe();
    _view = std::move(view);
    _viewOrigin = _view->Origin();
    _speechBubbleWidgetsPool = std::move(speechBubbleWidgetsPool);
    Follow(_viewOrigin);
    _viewOrigin->OnAnimateIncome.Add(this, &GuestCharacterWorldWidget::OnAnimateIncome);
    _viewOrigin->OnAnimateResource.Add(this, &GuestCharacterWorldWidget::OnAnimateResource);
    SubscribeOnView(&GuestCharacterWorldWidget::OnSpeechBubbleTriggered, false);
    for (const auto& line :
         {IncomeAnimationWidget, BoostedIncomeAnimationWidget, ResourceAnimationWidget})
        line->Close(true);
}

// Nothing that was playing or waiting carries over to the next guest.
void GuestCharacterWorldWidget::Unsubscribe() {
    CharacterWorldWidget::Unsubscribe();
    ReleaseAllSubscriptions();
    StopAllRoutines();
    // Stopping the routines ends the one being played; those not yet started wait in this list and
    // are dropped separately.
    _animActions.Clear();
    // The exchange leaves null behind, so a second call finds nothing to remove.
    if (const auto origin = std::exchange(_viewOrigin, nullptr)) {
        origin->OnAnimateIncome.RemoveAllOf(this);
        origin->OnAnimateResource.RemoveAllOf(this);
    }
}

// The step serves only as a signal: the place comes from the view's own widget position, not from
// the argument.
void GuestCharacterWorldWidget::MoveTo(Vec3) {
    if (_view) GetNode().SetPosition(_view->GetWidgetPosition());
}

bool GuestCharacterWorldWidget::ShowsAnything() const {
    // _playing covers speech, which opens a separate bubble and no line of this widget. The lines
    // are checked too, since the last one may still be closing after the queue has ended.
    return CharacterWorldWidget::ShowsAnything() || _playing.IsRunning() ||
           Shows(NodeOf(IncomeAnimationWidget)) || Shows(NodeOf(BoostedIncomeAnimationWidget)) ||
           Shows(NodeOf(ResourceAnimationWidget));
}

void GuestCharacterWorldWidget::OnAnimateIncome(float amount, bool isBoosted) {
    // An amount of 12 reads "+12" here, but plain "12" when OnAnimateResource shows a resource.
    Enqueue(PlayLine(isBoosted ? BoostedIncomeAnimationWidget : IncomeAnimationWidget,
                     "+" + ToText(ToInt(amount))));
}

void GuestCharacterWorldWidget::OnAnimateResource(ResourceType type, float amount) {
    Enqueue(PlayResource(type, amount));
}

void GuestCharacterWorldWidget::OnSpeechBubbleTriggered(const EventSpeechBubbleTriggered& e) {
    // The event may concern another guest, so it is matched by the character's current view.
    if (e.GuestCharacterAi->Character->CurrentView() != _view) return;
    // The settings are copied into the callback, because the event is only a reference and the
    // callback runs a second later.
    CoroutineExtensions::After(this, GuestSpeechDelay, {this, [this, settings = e.Settings] {
                                                            Enqueue(PlaySpeech(settings));
                                                        }});
}

void GuestCharacterWorldWidget::Enqueue(Routine animation) {
    // Wakes the following first, so the widget is beside its guest before the animation starts.
    OnBeganShowing();
    _animActions.Add(std::move(animation));
    // A runner still at work will reach the new entry itself; starting a second one would play two
    // animations at once.
    if (!_playing.IsRunning()) _playing = StartRoutine(PlayQueue());
}

Routine GuestCharacterWorldWidget::PlayQueue() {
    while (!_animActions.IsEmpty()) co_await _animActions.TakeAt(0);
}

Routine GuestCharacterWorldWidget::PlayLine(Handle<InfoLineWidget> line, std::string text) {
    line->GetNode().SetLocalScale(Vec3::One());
    line->SetText(std::move(text));
    line->Open();
    // Holds up the queue for 1.2 seconds, so three waiting lines take about 3.6. Close is not
    // awaited, and the next animation can start while this line is closing.
    co_await Seconds(GuestLineSeconds);
    line->Close();
}

Routine GuestCharacterWorldWidget::PlayResource(ResourceType type, float amount) {
    _resourcesIcon->SetSprite(Get::Settings().IconSettings->ResourcesTypeIcons.GetOr(type));
    co_await PlayLine(ResourceAnimationWidget, ToText(ToInt(amount)));
}

// The bubble finds its own way back to the pool, since it may outlast the guest.
Routine GuestCharacterWorldWidget::PlaySpeech(SpeechBubbleSettings settings) {
    const Completion<> closed;
    const Handle<CharacterSpeechBubbleWidget> bubble = _speechBubbleWidgetsPool->Get();
    bubble->Set(settings, _view);
    // The handler belongs to the bubble and holds its own copies of the bubble and the pool, so it
    // still works after this widget has dropped the guest and stopped its routines. Setting closed
    // lets the queue go on.
    bubble->OnNextEndClose.Add(bubble, [bubble, closed, pool = _speechBubbleWidgetsPool] {
        bubble->OnNextEndClose.Clear();
        pool->Put(bubble, false);
        closed.Set();
    });
    co_await closed.Result();
}

void EmployeeCharacterWorldWidget::Describe(Fields& fields) {
    CharacterWorldWidget::Describe(fields);
    fields.Required("TalkingAnimationWidget", TalkingAnimationWidget);
    fields("TalkingIcons", TalkingIcons);
    fields.Required("TalkingIconDefault", TalkingIconDefault);
}

void EmployeeCharacterWorldWidget::Set(const Handle<EmployeeCharacterView>& view) {
    Unsubscribe();
    _viewOrigin = view->Origin();
    Follow(_viewOrigin);
    _viewOrigin->OnTalk.Add(this, &EmployeeCharacterWorldWidget::OnTalk);
    // Hides a talk that may be left from the widget's previous employee.
    TalkingAnimationWidget->Close(true);
}

void EmployeeCharacterWorldWidget::Unsubscribe() {
    CharacterWorldWidget::Unsubscribe();
    if (const auto origin = std::exchange(_viewOrigin, nullptr)) origin->OnTalk.RemoveAllOf(this);
}

bool EmployeeCharacterWorldWidget::ShowsAnything() const {
    return CharacterWorldWidget::ShowsAnything() || Shows(NodeOf(TalkingAnimationWidget));
}

void EmployeeCharacterWorldWidget::OnTalk(const std::string& key) {
    OnBeganShowing();
    for (const Handle<Node>& icon : TalkingIcons.Values()) icon->SetActive(false);
    // The default icon is switched off by itself, as it need not be among the dictionary's values;
    // GetOr falls back to it for an unknown key.
    TalkingIconDefault->SetActive(false);
    TalkingIcons.GetOr(key, TalkingIconDefault)->SetActive(true);
    TalkingAnimationWidget->Open();
    CoroutineExtensions::After(TalkingAnimationWidget, EmployeeTalkSeconds,
                               {this, [this] { TalkingAnimationWidget->Close(); }});
}

} // namespace Source
