// Makes a button ask for a tooltip, with the text of the container that has registered.
#pragma once

#include "engine/scene/node.h"
#include "ui/model/tooltip_events.h"

namespace Engine {
class Button;
}

namespace Source::Tooltips {

class TooltipWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void RegisterContainer(Handle<ITooltipContainer> container) { TooltipContainer = container; }

    Handle<ITooltipContainer> TooltipContainer;

private:
    void OnEnable() override;
    void OnDisable() override;
    void RequestTooltip();

    Handle<Button> _clickButton;
};

} // namespace Source::Tooltips

namespace Source {
using Tooltips::TooltipWidget;
}
