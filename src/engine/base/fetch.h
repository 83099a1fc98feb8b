// Asking the memory for an object before it is read, so that a walk over many objects, each
// elsewhere in memory, does not wait on them one by one.
#pragma once

#include <cstddef>

namespace Engine {

// Only a hint: it changes nothing that the program does, fetches nothing for a null pointer, and
// never faults, also past the end of a smaller object.
inline void FetchBytes(const void* object, std::size_t size) {
    if (!object) return;
    constexpr std::size_t lineSize = 64;
    const auto* bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += lineSize)
        __builtin_prefetch(bytes + offset);
}

} // namespace Engine
