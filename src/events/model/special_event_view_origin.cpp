/*
 * Disposes the base origin, then empties and disposes the unlocked pieces.
 */
#include "events/model/special_event_view_origin.h"

namespace Source {

void TokenEventViewOrigin::Dispose() {
    SpecialEventViewOrigin::Dispose();
    UnlockedPieces.Edit().Clear();
    UnlockedPieces.Dispose();
}

} // namespace Source
