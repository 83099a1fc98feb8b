// Turns what a character's view origin says into the parameters of its animator. A controller
// lives as long as its view, and is bound anew with each character that the view shows.
#pragma once

#include "characters/model/character_view_origin.h"

namespace Engine {
class Animator;
}

namespace Source {

struct CustomInteractableAnimationData;

class BaseCharacterAnimatorController : public Object {
public:
    explicit BaseCharacterAnimatorController(Handle<Animator> animator)
        : CharacterAnimator(std::move(animator)) {}

    virtual void SetOrigin(const Shared<CharacterViewOrigin>& origin) = 0;
    virtual void Unsubscribe() = 0;

protected:
    const Handle<Animator> CharacterAnimator;
};

// Walking, and the poses that interaction points ask for.
class DefaultCharacterAnimatorController : public BaseCharacterAnimatorController {
public:
    using BaseCharacterAnimatorController::BaseCharacterAnimatorController;

    void SetOrigin(const Shared<CharacterViewOrigin>& origin) override;
    void Unsubscribe() override;

protected:
    // The listeners on the bound origin.
    Disposables _subs;

private:
    void OnMovingChanged(bool isMoving);
    void OnInteractedObjectChanged(const Handle<InteractableObjectView>& point);
    void OnCustomKeyChanged(const Shared<CustomInteractableAnimationData>& key);
    // Switches off the flag named by `current`, which then names `next`, and switches that on.
    void SwapFlag(std::string& current, std::string next) const;

    std::string _currentInteractionBoolParam;
    std::string _currentInteractablePointBoolParam;
    std::string _currentCustomInteractionBoolParam;
    std::string _lastAnimationKey;
    Disposables _customKeySubs;
};

// The base of the controllers that read more of their kind's origin.
template <class TViewOrigin>
class GenericCharacterAnimatorController : public DefaultCharacterAnimatorController {
public:
    using DefaultCharacterAnimatorController::DefaultCharacterAnimatorController;

    void SetOrigin(const Shared<CharacterViewOrigin>& origin) final {
        DefaultCharacterAnimatorController::SetOrigin(origin);
        if (const auto own = origin.As<TViewOrigin>()) ListenTo(*own);
    }

private:
    virtual void ListenTo(const TViewOrigin& origin) = 0;
};

} // namespace Source
