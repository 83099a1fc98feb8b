// Leads the player through the scripted modules of the tutorial.
#pragma once

#include "core/services/service.h"

namespace Source {

struct PlayerProgressData;

// TODO(quests): everything but the record of completed modules.
class TutorialSystem : public Service {
public:
    bool IsStartTutorialPassed() const { return true; }
    bool IsAnyTutorialActive() const { return false; }
    // Asks for no save and announces nothing.
    void SetTutorialCompleted(const std::string& moduleID);
    // For saves from before modules could complete others along with them.
    void ValidateCompletedModules(PlayerProgressData& progressData) const;
};

} // namespace Source
