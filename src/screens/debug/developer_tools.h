// Whether the developer's tools show: the panel of the settings window reveals them, and from then
// on the building menus carry their cheat buttons too.
#pragma once

namespace Source::DeveloperTools {

bool AreShown();
void Show();

} // namespace Source::DeveloperTools
