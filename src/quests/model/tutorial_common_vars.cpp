/*
 * Hands out the one global TutorialCommonVars, so its callers share the same state.
 */
#include "quests/model/tutorial_common_vars.h"

#include "core/services/get.h"

namespace Source {

TutorialCommonVars& Get::TutorialVars() { return Global<TutorialCommonVars>(); }

} // namespace Source
