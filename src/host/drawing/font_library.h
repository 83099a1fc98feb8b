// The installed fonts, found through fontconfig.
#pragma once

namespace Engine {
class Process;
}

namespace Host {

// Has the process measure text with the real fonts. No font is opened before a text needs it.
void InstallFonts(Engine::Process& process);

} // namespace Host
