// Every file that the game writes in the player's data folder, beside the host's own
// (`Host::DataFolder::KeptFiles`). A file written there that neither list names is a fault: the
// test that damages each kept file in turn finds it. A pattern that ends in "/" names a folder.
#pragma once

#include "engine/platform/files.h"

namespace Source {

using Engine::KeptFile;
using Engine::List;

const List<KeptFile>& KeptFiles();

} // namespace Source
