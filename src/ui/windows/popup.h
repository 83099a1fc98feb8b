// What the window manager knows of a window, and what others know of the manager.
#pragma once

#include "engine/scene/node.h"
#include "ui/model/popup_argument.h"
#include "ui/model/popup_type.h"
#include "ui/model/ui_element_state.h"

namespace Corvane::PopupSystem {

class IPopup {
public:
    virtual ~IPopup() = default;

    virtual Node& Root() const = 0;
    virtual PopupType Type() const = 0;
    virtual UIElementState State() const = 0;
    // The argument of the last `Show`; hiding does not clear it.
    virtual const PopupArgument& Args() const = 0;
    virtual bool IsBackButtonAvailable() const = 0;
    virtual int ChildIndex() const = 0;
    // True from a show until the end of the close transition.
    virtual bool IsShowed() const = 0;
    virtual bool IsLockInput() const = 0;

    virtual void Show(PopupArgument args = {}) = 0;
    // Hides again after `time` scaled seconds.
    virtual void ShowWithTimer(float time, PopupArgument args = {}) = 0;
    virtual void Hide() = 0;
    // What the close button and the back key do.
    virtual void HandleCloseButton() = 0;

    Signal<PopupType> OnClosePopup;
    Signal<PopupType> OnShowPopup;
};

class IPopupManager {
public:
    virtual ~IPopupManager() = default;

    virtual Handle<IPopup> GetPopupByType(PopupType type) = 0;
    virtual void ShowPopup(PopupType type) = 0;
    virtual void ShowPopup(PopupType type, PopupArgument args) = 0;
    // Has a name of its own, so that a number passed as the argument is never taken for a timer.
    virtual void ShowPopupWithTimer(PopupType type, float timer, PopupArgument args = {}) = 0;
    virtual void HidePopupByType(PopupType type) = 0;
};

} // namespace Corvane::PopupSystem

namespace Source {
using Corvane::PopupSystem::IPopup;
}
