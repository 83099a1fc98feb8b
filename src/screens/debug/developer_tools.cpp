/*
 * Keeps a single flag in global state: it starts false, Show sets it, and nothing here clears it
 * again.
 */
#include "screens/debug/developer_tools.h"

#include "engine/base/process.h"

namespace Source::DeveloperTools {
namespace {

struct DeveloperToolsState {
    bool AreShown = false;
};

} // namespace

bool AreShown() { return Global<DeveloperToolsState>().AreShown; }
void Show() { Global<DeveloperToolsState>().AreShown = true; }

} // namespace Source::DeveloperTools
