#pragma once

#include "core/prelude.h"

namespace Source {

// Only `Pets` changes anything: it puts a node in the pets' graph. The rest are notes for authors.
ENGINE_ENUM(MapWaypointType, Undefined, GuestSpawn, MountGuestSpawn, TransportExit, RichGuySpawn,
            RichGuyTarget, Manager, RoomEntrance, Queue, Pets);

} // namespace Source
