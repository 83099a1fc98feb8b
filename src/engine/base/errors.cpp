/*
 * Builds the messages and throws the errors for the checked types; a missing and a duplicate key
 * share KeyError and differ only in their text.
 */
#include "engine/base/errors.h"

#include "engine/base/text.h"

namespace Engine {

void ThrowNull() {
    throw NullError("Followed a reference to nothing, or to an object that is gone");
}

void ThrowMissingKey() { throw KeyError("The key is not in the map"); }

void ThrowDuplicateKey() { throw KeyError("The key is in the map already"); }

void ThrowBadIndex(int index, int count) {
    throw IndexError(Format("Index {0} is outside a list of {1}", index, count));
}

} // namespace Engine
