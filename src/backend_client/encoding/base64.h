// The standard Base64 text of RFC 4648, with padding.
#pragma once

#include "core/prelude.h"

namespace ApiClientSdk {

std::string ToBase64(std::string_view bytes);
// Skips white space, and throws a FormatError for anything else that does not belong.
std::string FromBase64(std::string_view text);

} // namespace ApiClientSdk
