// A control that a click switches on and off, alone or as one choice of a group.
#pragma once

#include "engine/widgets/controls/control.h"

namespace Engine {

// Keeps at most one of the toggles below it on.
class ToggleGroup final : public Component {
public:
    void Describe(Fields& fields) override;

    // Whether a click may switch off the toggle that is on.
    bool AllowsNone = false;
};

class Toggle : public Control, public IPointerClickHandler {
public:
    Toggle() : Control(true) {}

    bool IsOn() const { return _isOn; }
    void SetOn(bool isOn);
    void SetOnWithoutNotify(bool isOn);

    void OnPointerClick(const PointerEvent& pointer) override;
    void Describe(Fields& fields) override;

    Signal<bool> ValueChanged;

protected:
    void OnEnable() override;

private:
    void ShowValue();
    List<Handle<Toggle>> Rivals() const;

    bool _isOn = false;
    Handle<Node> _onLook;
    Handle<Node> _offLook;
    BoundCalls _onValueChanged;
};

} // namespace Engine
