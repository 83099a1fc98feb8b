// The game's classes, resources and window manager, but none of its services.
#pragma once

#include "app/class_registration.h"
#include "app/game.h"
#include "engine/assets/asset_library.h"
#include "engine/scene/frame_loop.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

namespace Testing {

class UiTest : public GameTest {
protected:
    UiTest() {
        ConsentInAdvance();
        RegisterClasses();
        FrameLoop::Current().Start("Gameplay", [] {});
        Windows = PopupManager::Instance();
    }

    // Loads a template from its text, and instantiates it among the windows.
    Handle<Node> Build(std::string json);
    template <class T> Handle<T> BuildAs(std::string json) {
        return Build(std::move(json))->GetComponent<T>();
    }

    Handle<PopupManager> Windows;
};

} // namespace Testing
