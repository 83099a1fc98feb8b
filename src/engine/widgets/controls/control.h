// The base of what the player operates. A control takes the pointer over its whole rectangle. While
// pressed, it and all below it are drawn smaller and darker; while disabled, grey.
#pragma once

#include "engine/assets/bound_calls.h"
#include "engine/base/signal.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "engine/widgets/widget.h"

namespace Engine {

ENGINE_ENUM(ControlState, Normal, Highlighted, Pressed, Selected, Disabled);

class Control : public Widget,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler {
public:
    // The control's own switch.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable);
    // Also asks the alpha groups above, and that the control is active and enabled.
    bool CanInteract() const;
    ControlState State() const { return _state; }

    void OnPointerDown(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent& pointer) override;
    void OnPointerEnter(const PointerEvent& pointer) override;
    void OnPointerExit(const PointerEvent& pointer) override;

    bool BlocksPointer() const override { return true; }
    void Shade(Shading& shading) const override;
    void Describe(Fields& fields) override;

protected:
    explicit Control(bool showsPress) : _showsPress(showsPress) {}

    virtual void OnStateChanged(ControlState) {}
    virtual bool IsSelected() const { return false; }
    void RefreshState();

    void OnEnable() override;
    void OnDisable() override;

private:
    ControlState FindState() const;
    float PressDepth() const;

    bool _isInteractable = true;
    bool _showsPress;
    bool _greysWhenDisabled = true;
    bool _isPressed = false;
    bool _isHovered = false;
    ControlState _state = ControlState::Normal;
    std::optional<float> _releasedAt;
};

} // namespace Engine
