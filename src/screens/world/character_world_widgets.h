// The small widgets that follow guests and employees around the location.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/observables/event_variable.h"
#include "core/pools/ui_pool.h"
#include "screens/widgets/info_line_widget.h"
#include "screens/world/character_speech_bubble_widget.h"
#include "state/model/currency_type.h"

namespace Source {

class CharacterViewOrigin;
class EmployeeCharacterView;
class GuestCharacterView;
struct EventSpeechBubbleTriggered;

// The ring of the character's work, and the labels for developers.
class CharacterWorldWidget : public UIElement {
public:
    void Describe(Fields& fields) override;
    void PoolReset() override;

    Handle<Text> IdText;
    Handle<Node> InteractionProgressObject;
    Handle<Image> InteractionProgressImage;
    Handle<Text> DebugText;

protected:
    void Follow(const Shared<CharacterViewOrigin>& origin);
    virtual void Unsubscribe();
    virtual void MoveTo(Vec3 position) { GetNode().SetPosition(position); }
    // Something of the widget has just begun to show, or may do so now: it is beside its
    // character again, and follows it while anything shows.
    void OnBeganShowing();
    // Whether anything of the widget may show: here the ring and the texts. While nothing does,
    // it no longer listens to the character's steps, which a crowd of walkers, or staff who never
    // stand still, would pay for in every frame; it catches up as it begins to show.
    virtual bool ShowsAnything() const;
    static bool Shows(const Node* node) { return node && node->IsActiveSelf(); }
    template <class T> static const Node* NodeOf(const Handle<T>& part) {
        return part ? &part->GetNode() : nullptr;
    }

private:
    void OnMoved(Vec3 position);
    bool IsShowing();
    // Stops and takes up again listening to the character's steps; the widget stays where it is
    // until the next step.
    void PauseFollowing();
    void ResumeFollowing();
    void ShowProgress(std::optional<float> progress);
    void ShowDebugText(const std::string& text);

    Disposables _listeners;
    Shared<CharacterViewOrigin> _followed;
    // Whether the character's steps are listened to.
    bool _isFollowing = false;
    // False only once nothing showed.
    bool _mayShow = true;
};

// Shows what a guest pays, brings and says, strictly one after another.
class GuestCharacterWorldWidget : public CharacterWorldWidget {
public:
    using BubblePool = Shared<UIPool<CharacterSpeechBubbleWidget>>;

    void Describe(Fields& fields) override;

    void Set(Handle<GuestCharacterView> view, BubblePool speechBubbleWidgetsPool);

    Handle<InfoLineWidget> IncomeAnimationWidget;
    Handle<InfoLineWidget> BoostedIncomeAnimationWidget;
    Handle<InfoLineWidget> ResourceAnimationWidget;

private:
    void Unsubscribe() override;
    void MoveTo(Vec3 position) override;
    // Also a line that is playing or closing.
    bool ShowsAnything() const override;
    void OnAnimateIncome(float amount, bool isBoosted);
    void OnAnimateResource(ResourceType type, float amount);
    void OnSpeechBubbleTriggered(const EventSpeechBubbleTriggered& e);

    void Enqueue(Routine animation);
    Routine PlayQueue();
    Routine PlayLine(Handle<InfoLineWidget> line, std::string text);
    Routine PlayResource(ResourceType type, float amount);
    Routine PlaySpeech(SpeechBubbleSettings settings);

    Handle<Image> _resourcesIcon;
    Handle<GuestCharacterView> _view;
    Shared<CharacterViewOrigin> _viewOrigin;
    BubblePool _speechBubbleWidgetsPool;
    // Each starts when it is awaited.
    List<Routine> _animActions;
    RoutineHandle _playing;
};

class EmployeeCharacterWorldWidget : public CharacterWorldWidget {
public:
    void Describe(Fields& fields) override;

    void Set(const Handle<EmployeeCharacterView>& view);

    Handle<UIElement> TalkingAnimationWidget;
    // By the key of the talk.
    StringSceneObjectDictionary TalkingIcons;
    Handle<Node> TalkingIconDefault;

private:
    void Unsubscribe() override;
    // Also the talk while it opens, shows or closes.
    bool ShowsAnything() const override;
    void OnTalk(const std::string& key);

    Shared<CharacterViewOrigin> _viewOrigin;
};

} // namespace Source
