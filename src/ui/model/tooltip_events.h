// The request for a tooltip, and the widget that supplies its text.
#pragma once

#include "core/events/event_base.h"

namespace Engine {
class RectTransform;
}

namespace Source::Tooltips {

class ITooltipContainer {
public:
    virtual ~ITooltipContainer() = default;
    // With `needUpdate` set, the text is asked for again in the next frame.
    virtual std::string GetTooltipMessage(bool& needUpdate) = 0;
};

struct EventRequestShowTooltip : EventBase {
    Handle<ITooltipContainer> Tooltip;
    // What the bubble points at.
    Handle<RectTransform> HolderTransform;
};

} // namespace Source::Tooltips

namespace Source {
using Tooltips::EventRequestShowTooltip;
using Tooltips::ITooltipContainer;
} // namespace Source
