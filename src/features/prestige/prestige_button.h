// The entry of the locations window that leads to the next prestige rank.
#pragma once

#include "ui/elements/ui_element.h"

namespace Source {

// TODO(features): the entry, and its place in Popups/LocationsWindow.json
class PrestigeButton : public UIElement {
public:
    bool IsAvailable() const { return false; }
};

} // namespace Source
