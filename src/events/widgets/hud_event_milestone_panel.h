// The progress towards an event location's next milestone, in the HUD's top strip.
#pragma once

#include "ui/elements/ui_element.h"

namespace Source {

// TODO(events): the panel, and the top strips of the event locations in Settings/Events.json
class HudEventMilestonePanel : public UIElement {
public:
    // Shows no event.
    void Set(std::nullptr_t) {}
};

} // namespace Source
