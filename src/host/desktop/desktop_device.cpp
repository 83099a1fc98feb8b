/*
 * Passes clipboard, locale and links to SDL, and copies the text SDL returns into strings before
 * its memory is freed.
 */
#include "host/desktop/desktop_device.h"

#include "engine/base/log.h"
#include "engine/base/text.h"

#include <SDL.h>

namespace Host {

namespace {

template <class T> using SdlMemory = std::unique_ptr<T, void (*)(void*)>;

// Some addresses come from servers, and the desktop's opener would also start a local file.
bool IsOpenable(const std::string& url) {
    const List<std::string_view> schemes = {"https://", "http://", "market://", "mailto:"};
    return schemes.Any([&](std::string_view scheme) { return ToLower(url).starts_with(scheme); });
}

} // namespace

std::string DesktopDevice::Locale() {
    const SdlMemory<SDL_Locale> locale(SDL_GetPreferredLocales(), SDL_free);
    // SDL ends its list with an entry without a language, so an empty list stops here too. Only
    // the first, most preferred entry is used.
    if (!locale || !locale->language) return {};
    const std::string language = locale->language;
    if (language == "C" || language == "POSIX") return {};
    return locale->country ? language + "-" + locale->country : language;
}

std::string DesktopDevice::Text() const {
    const SdlMemory<char> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void DesktopDevice::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void DesktopDevice::Open(const std::string& url) {
    if (url.empty()) return;
    // The scheme is tested first, so a refused link never reaches SDL.
    if (!IsOpenable(url) || SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open " + url);
}

} // namespace Host
