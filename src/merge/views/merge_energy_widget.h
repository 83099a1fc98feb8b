// The merge energy and the countdown to its next point, with a button that asks for more. The
// widget stands on screens; the panel is a component of the board's scene.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

struct EventOnEnergyTimerChanged;
struct EventOnEnergyValueChanged;

// The amount as the energy views show it: before the board has started in this run, the event's
// maximum stands for it.
std::string ShownMergeEnergy();
// The countdown to the next point, or the localised word for a full store.
std::string ShownMergeEnergyTimer();
// What stands in the countdown's place once the store is full: the word for it, or the top when
// the amount lies above it.
std::string ShownMergeEnergyTop();

class MergeEnergyWidget : public UI::UIElement {
public:
    // The balance asset whose maximum shows before the board has started.
    static constexpr const char* _mergeEventId = "MergeEvent";

    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnEnergyChanged(const EventOnEnergyValueChanged& e);
    void OnTimerChanged(const EventOnEnergyTimerChanged& e);

    Handle<Button> _addButton;
    Handle<Engine::Text> _energyText, _timerText;
};

// Shows what its holder tells it; the merge shop keeps it current while it is open.
class MergeEnergyPanel : public Component {
public:
    void Describe(Fields& fields) override;
    void SetEnergyText(const std::string& energy, const std::string& timer);

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<Button> _addButton;
    Handle<Engine::Text> _energyText, _timerText;
};

} // namespace Source
