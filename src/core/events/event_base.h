#pragma once

#include "core/prelude.h"

namespace Source {

// The base of every event record. Records are aggregates, built with designated initialisers:
// `Publish(EventDoorOpened{.DoorId = id})`.
struct EventBase {};

} // namespace Source
