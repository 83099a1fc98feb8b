// The request to open a window through the feature that owns it.
#pragma once

#include "core/events/event_base.h"
#include "ui/model/popup_type.h"

namespace Source {

// Only the quest log heeds `InstantShow`; without it, it waits its turn in the queue.
struct EventRequestShowPopup : EventBase {
    PopupSystem::PopupType PopupType{};
    bool InstantShow = false;
};

} // namespace Source
