/*
 * Escapes text byte by byte, so one multi-byte character becomes several escapes.
 */
#include "engine/platform/network.h"

#include <fmt/format.h>

namespace Engine {

std::string EscapeForUrl(std::string_view text) {
    constexpr std::string_view unreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    std::string escaped;
    for (const char character : text) {
        if (unreserved.find(character) != std::string_view::npos) {
            escaped += character;
        } else {
            // The cast keeps a byte above 0x7F from formatting as a negative number: 0xE9 gives
            // "%E9".
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(character));
        }
    }
    return escaped;
}

} // namespace Engine
