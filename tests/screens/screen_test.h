// The real game, with short ways to what its windows show and ask for.
#pragma once

#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "world/world_test.h"

namespace Testing {

template <class T> Handle<T> WindowOf(PopupType type) {
    return PopupManager::Instance()->GetPopupByType<T>(type);
}

class ScreenTest : public WorldTest {
protected:
    // `path` is looked for below the window.
    static Handle<Node> PartOf(PopupType window, std::string_view path) {
        return PopupManager::Instance()->GetPopupByType(window)->Root().Find(path);
    }
    static bool IsVisible(PopupType window, std::string_view path) {
        return PartOf(window, path)->IsActiveInHierarchy();
    }
    static Handle<Node> WorldWidgets() {
        const List<Canvas*> canvases = Canvas::AllInOrder();
        return &canvases
                    .FirstOrDefault([](const Canvas* canvas) {
                        return canvas->GetNode().Name() == "WorldWidgets";
                    })
                    ->GetNode();
    }
    // The visible texts on and below a node, without their tags.
    static List<std::string> TextsIn(const Handle<Node>& node) {
        if (!node->IsActiveInHierarchy()) return {};
        return node->GetComponentsBelow<Text>().Select(
            [](const auto& text) { return text->PlainText(); });
    }
    static std::string Reading(PopupType window, std::string_view path) {
        return Join(TextsIn(PartOf(window, path)), "|");
    }

    // Fills with the events of that class on the view bus from now on.
    template <class E> Shared<List<E>> RecordOnView() {
        const auto events = Make<List<E>>();
        ViewEventBus::Subscribe<E>({this, [events](const E& e) { events->Add(e); }});
        return events;
    }

    void Open(PopupType window, PopupArgument args = {}) {
        PopupManager::Instance()->ShowPopup(window, std::move(args));
        RunFor(0.5f);
    }
};

} // namespace Testing
