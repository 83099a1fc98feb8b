// Draws the icon of every upgrade level from what that level shows in the inns, so that an icon
// cannot disagree with the furniture it stands for.
#pragma once

#include "pack/bundles.h"

namespace Pack {

// "upgrade_icons/<icon id>_<level>": the sprites that an upgrade's level shows, as the game camera
// sees them, fitted into a square. Upgrades that share an icon id must look alike at each level.
void ComposeUpgradeIcons(const List<ContentBundle>& bundles, MemoryFileSource& resources,
                         Faults& faults);

} // namespace Pack
