// What the tutorial shares with the rest of the game, reached as `Get::TutorialVars()`.
#pragma once

#include "core/observables/event_variable.h"

namespace Source {

class TutorialCommonVars {
public:
    // True from the start of a chain of modules until it ends or is stopped.
    EventVariable<bool> IsTutorialActive;
    // TODO(quests): the characters that tutorial actions have spawned
};

} // namespace Source
