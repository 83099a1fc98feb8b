// What the test of every window shows a window with. A window without a sample gets no argument.
// The function runs in the started game, so it can also prepare what the window needs:
//
//     const WindowSample Greeting(PopupType::GreetingWindow, [] { return GreetingArgs{...}; });
#pragma once

#include "ui/model/popup_argument.h"
#include "ui/model/popup_type.h"

namespace Testing {

using namespace Source;

class WindowSample {
public:
    WindowSample(PopupType type, std::function<PopupArgument()> prepare) {
        All().Add(type, std::move(prepare));
    }

    static PopupArgument ArgumentFor(PopupType type) {
        const auto* prepare = All().Find(type);
        return prepare ? (*prepare)() : PopupArgument();
    }

private:
    static Map<PopupType, std::function<PopupArgument()>>& All() {
        static Map<PopupType, std::function<PopupArgument()>> samples;
        return samples;
    }
};

} // namespace Testing
