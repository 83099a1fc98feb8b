// What the test of every window shows a window with. A window without a sample gets no argument.
// The function runs in the started game, so it can also prepare what the window needs:
//
//     const WindowSample Greeting(PopupType::GreetingWindow, [] { return GreetingArgs{...}; });
//
// A window with several faces, such as pages or states, can have a named sample for each. The tests
// of every window show a window's faces one after another in one game, the plain one first; each
// is pictured apart, as "GreetingWindow_Late":
//
//     const WindowSample Late(PopupType::GreetingWindow, "Late", [] { ... });
#pragma once

#include "ui/model/popup_argument.h"
#include "ui/model/popup_type.h"

#include <map>
#include <string>
#include <vector>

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

    // The plain face, named "", and then the named ones.
    static List<std::string> EveryFaceOf(PopupType type) {
        List<std::string> faces = FacesOf(type);
        faces.Insert(0, "");
        return faces;
    }

    // As its picture is named.
    static std::string NameOf(PopupType type, const std::string& face) {
        return face.empty() ? Engine::NameOf(type) : Engine::NameOf(type) + "_" + face;
    }

private:
    static std::map<std::pair<PopupType, std::string>, std::function<PopupArgument()>>& All() {
        static std::map<std::pair<PopupType, std::string>, std::function<PopupArgument()>> samples;
        return samples;
    }
};

// The windows that have a template of their own, in the order of their types.
std::vector<PopupType> WindowsWithTemplates();

// A few windows to a test: one game shows them one after another, so that the game starts, and the
// inn behind them and the pictures that they share are prepared, once rather than once for each
// window, which in the sanitized build cost more than the checks of the windows themselves. Each
// window opens over the inn alone: what another left open is closed first.
using WindowGroup = std::vector<PopupType>;

// Every window with a template, eight to a group, in the order of their types. The HUD comes
// first: a test that closes it at the end of its turn shows the rest of its group without it.
std::vector<WindowGroup> WindowGroups();
// As a test of the group is named: "FirstToLast".
std::string GroupName(const WindowGroup& group);
// Closes what a window before left open, but the HUD; true once nothing else shows.
bool OnlyTheHudShows();

} // namespace Testing
