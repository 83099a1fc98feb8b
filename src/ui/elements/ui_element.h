// The base of every panel, widget and list item: it opens and closes, with transitions and with its
// child widgets. A widget starts closed unless its template says "OpenedInitially".
// An override of `Describe`, `OnDisable`, `OnDestroy` or `PoolReset` calls the base version.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "engine/assets/bound_calls.h"
#include "ui/elements/initable.h"
#include "ui/elements/view_subscriber.h"
#include "ui/model/ui_element_state.h"

namespace Engine {
class RectTransform;
}

namespace Source::UI {

class UIAnimationContainer;

class UIElement : public IInitable, public IScenePoolObject, public ViewSubscriber {
public:
    void Describe(Fields& fields) override;

    // Only the first call does anything. Derived widgets set themselves up in `OnInit`.
    void Init() override;

    void Open(bool instantly = false);
    void Close(bool instantly = false);
    void Toggle(bool open, bool instantly = false);
    void AutoToggle(bool instantly = false);
    // A close that handlers and `TrySoftClose` can tell from a plain one.
    bool SoftClose();

    UIElementState State() const { return _state; }
    bool IsActive() const { return IsOpenOrOpening(_state); }
    bool IsSoftClose() const { return _isSoftClose; }
    RectTransform& GetRectTransform() const;

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}
    virtual void PassArgument(const std::string& /*arg*/) {}
    // Releases every subscription.
    virtual void PoolReset();
    virtual bool TrySoftClose();
    virtual bool TryCustomEscape() { return false; }

    bool OpenedInitially = false;
    bool BlocksHudPanels = false;
    List<Handle<UIElement>> ChildElements;
    Handle<UIAnimationContainer> AnimationContainer;

    Signal<> OnStartOpen, OnStartClose, OnEndOpen, OnEndClose;
    // Emptied after their next raise, unless a handler changed them meanwhile.
    Signal<> OnNextStartOpen, OnNextStartClose, OnNextEndOpen, OnNextEndClose;
    BoundCalls UOnStartOpen, UOnStartClose, UOnEndOpen, UOnEndClose;

protected:
    void Awake() override { Init(); }
    void OnDisable() override { ReleaseDisableSubscriptions(); }
    void OnDestroy() override { ReleaseAllSubscriptions(); }

    virtual void OnInit() {}
    virtual void VOpen(bool /*instantly*/) {}
    virtual void VClose(bool /*instantly*/) {}
    virtual std::optional<float> GetCustomTransitionDuration(UITransitionTrigger) { return {}; }

private:
    void StartTransition(UITransitionTrigger trigger, bool instantly, const Action<>& onEnd);
    void OnOpenTransitionEnd();
    void OnCloseTransitionEnd();
    void SetHudPanelsBlocked(bool isBlocked);
    void OpenAnimated() { Open(); }
    void CloseAnimated() { Close(); }
    void ToggleAnimated(bool open) { Toggle(open); }
    void AutoToggleAnimated() { AutoToggle(); }

    UIElementState _state = UIElementState::Closed;
    bool _isSoftClose = false;
    bool _initialized = false;
    RoutineHandle _delayedEnd;
};

} // namespace Source::UI

namespace Source {
using UI::UIElement;
}
