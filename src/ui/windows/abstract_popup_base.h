// The base of every window; see docs/windows.md. An override of `Describe`, `OnShow` or `OnHide`
// calls the base version, which is what changes the window's state.
#pragma once

#include "ui/elements/view_subscriber.h"
#include "ui/windows/popup.h"

namespace Engine {
class Button;
}

namespace Source::UI {
class UIAnimationContainer;
}

namespace Corvane::PopupSystem {

// A window that pops up by itself (from the queue, a timer or an event, but not from the player's
// own tap) ignores taps until it has finished opening and has been seen for a moment, so that a tap
// aimed at what was there before never presses one of its buttons. One that the player's tap opens
// ignores only the taps that begin within a double tap's interval, which are the second half of
// the tap that opened it. This applies to the windows that lock the map; while one of these
// scopes lives, every window that opens counts as opening by itself, even inside a tap.
class OpeningByItself {
public:
    OpeningByItself();
    ~OpeningByItself();
    OpeningByItself(const OpeningByItself&) = delete;
    OpeningByItself& operator=(const OpeningByItself&) = delete;

    static bool IsActive();

    // From when the window becomes visible; and at least this long after its opening has ended.
    static constexpr float GuardSeconds = 0.5f;
    static constexpr float AfterOpenSeconds = 0.15f;
};

class AbstractPopupBase : public Component, public IPopup, public UI::ViewSubscriber {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override = 0;
    bool IsLockInput() const override { return true; }
    bool IsBackButtonAvailable() const override { return false; }
    virtual bool IsTopMost() const { return false; }
    virtual bool IsCustomSiblingIndex() const { return false; }
    virtual int CustomSiblingIndex() const { return 0; }

    Node& Root() const final { return GetNode(); }
    UIElementState State() const final { return _state; }
    const PopupArgument& Args() const final { return _args; }
    int ChildIndex() const final { return GetNode().SiblingIndex(); }
    bool IsShowed() const final { return _panel->IsActiveSelf(); }

    void Show(PopupArgument args = {}) final;
    void ShowWithTimer(float time, PopupArgument args = {}) final;
    // Announces the close even when the window was closed already, or failed while hiding.
    void Hide() final;
    // Like `Hide`, but keeps the bus subscriptions and lets a failure through.
    void Close();
    void HandleCloseButton() override { Hide(); }
    // Builds, closed, what a showing builds from the game's state, so that its pictures can be
    // rasterised before it opens; the next showing builds it anew.
    virtual void PrepareClosed() {}

    Handle<UI::UIAnimationContainer> AnimationContainer;

protected:
    // Runs before the panel is active; `OnShowLate` runs after.
    virtual void OnShow(const PopupArgument& args);
    virtual void OnShowLate() {}
    virtual void OnHide();
    // Runs when the player switches the language while the window is open: by default it shows
    // the window again with the same argument, so that what it wrote itself follows the switch.
    virtual void OnLanguageSwitched();
    // Runs `OnShow` and `OnShowLate` again for a window that is open: what the last run of them
    // listened to and ran with `Showing()` as owner ends first, and so do its bus subscriptions
    // that end at hiding.
    void ShowAgain(const PopupArgument& args);

    // The owner of what one showing listens to and runs: a listener, tween or routine that `OnShow`
    // starts with it ends when the window hides or is shown again (at a language switch, say), so
    // that showing the window twice does not answer one cause twice.
    Owner Showing() const { return _showing; }
    // True while `OnShow` and `OnShowLate` run again for a window that is open already. What
    // happens once an opening (reports, rewards, requests to others) waits for a real one.
    bool IsShownAgain() const { return _isShownAgain; }
    virtual void OnAwake() {}
    virtual void OnStart() {}
    // Runs once on the loaded template: the place to fill cached lists and to check it.
    virtual void OnValidate() {}

    // Runs whenever the window opens. The mappings last until it hides.
    virtual void MapButtonClickCallbacks() {}
    virtual void SubscribeButtons();
    virtual void UnsubscribeButtons();
    void MapButton(const Handle<Button>& button, Action<> callback);
    void UnmapButton(const Handle<Button>& button);

    void OnDestroy() override;

    Handle<Node> _panel;
    Handle<Button> _darkBackground;

private:
    void OnLoaded() final;
    void Awake() final;
    void Start() final;

    void FollowLanguageSwitch();
    void EndShowing();
    // Runs the steps of a showing, and clears `_isShownAgain` after them.
    template <class Steps> void RunShowing(const Steps& steps);
    void StopFollowingLanguage();
    void RunTransition(UITransitionTrigger trigger, const Action<>& onEnd);
    void OnOpenTransitionEnd();
    void GuardTaps(bool isOpeningByItself);
    void OnCloseTransitionEnd();
    void EnablePanel();
    void DisableView();
    void SetViewActive(bool isActive);
    void PlaySound(std::optional<bool> isWanted, const char* key) const;

    // Unless the template says, a window has sounds when it has a dark background.
    std::optional<bool> _playOpenSound;
    std::optional<bool> _playCloseSound;

    UIElementState _state = UIElementState::Closed;
    float _shownByItselfAt = 0;
    Shared<Object> _showing = Make<Object>();
    bool _isShownAgain = false;
    PopupArgument _args;
    Map<Handle<Button>, Action<>> _buttonClickCallbacks;
};

} // namespace Corvane::PopupSystem

namespace Source {
using Corvane::PopupSystem::AbstractPopupBase;
using Corvane::PopupSystem::OpeningByItself;
} // namespace Source
