// What the test of every window shows a window with. A window without a sample gets no argument.
// The function runs in the started game, so it can also prepare what the window needs:
//
//     const WindowSample Greeting(PopupType::GreetingWindow, [] { return GreetingArgs{...}; });
//
// A window with several faces, such as pages or states, can have a named sample for each; each
// is opened in a game of its own and pictured as "GreetingWindow_Late":
//
//     const WindowSample Late(PopupType::GreetingWindow, "Late", [] { ... });
#pragma once

#include "ui/model/popup_argument.h"
#include "ui/model/popup_type.h"

#include <map>

namespace Testing {

using namespace Source;

class WindowSample {
public:
    WindowSample(PopupType type, std::function<PopupArgument()> prepare)
        : WindowSample(type, "", std::move(prepare)) {}
    WindowSample(PopupType type, std::string face, std::function<PopupArgument()> prepare) {
        All()[{type, std::move(face)}] = std::move(prepare);
    }

    static PopupArgument ArgumentFor(PopupType type, const std::string& face = "") {
        const auto found = All().find({type, face});
        return found != All().end() ? found->second() : PopupArgument();
    }

    // The named faces of a window, in the order of their names.
    static List<std::string> FacesOf(PopupType type) {
        List<std::string> faces;
        for (const auto& [key, prepare] : All()) {
            if (key.first == type && !key.second.empty()) faces.Add(key.second);
        }
        return faces;
    }

private:
    static std::map<std::pair<PopupType, std::string>, std::function<PopupArgument()>>& All() {
        static std::map<std::pair<PopupType, std::string>, std::function<PopupArgument()>> samples;
        return samples;
    }
};

} // namespace Testing
