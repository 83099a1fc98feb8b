// What the tutorial shares with the rest of the game, reached as `Get::TutorialVars()`.
#pragma once

#include "core/observables/event_variable.h"

namespace Source {

class ICharacter;

class TutorialCommonVars {
public:
    // None for an unknown id.
    Shared<ICharacter> GetCharacter(const std::string& id) const {
        return CachedCharacters.GetOr(id);
    }
    void Clear() {
        CachedCharacters.Clear();
        IsWaitingOffScreen = false;
    }

    // The characters that actions have spawned, by the id that the tutorial gave them.
    Map<std::string, Shared<ICharacter>> CachedCharacters;
    // True from the start of a chain of modules until it ends or is stopped.
    EventVariable<bool> IsTutorialActive;
    // True while the running step waits for a window that the player closed, with nothing of
    // the tutorial on the screen meanwhile: the back key then works as it does without one.
    bool IsWaitingOffScreen = false;
};

} // namespace Source
