// The components, data assets and record families that assets may name. Each subject lists its own
// in src/app/classes/.
#pragma once

namespace Source {

// Fills the current process's class table.
void RegisterClasses();

} // namespace Source
