#include "quests/tutorial/tutorial_system.h"

#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace Source {

void TutorialSystem::SetTutorialCompleted(const std::string& moduleID) {
    auto& completed = Get::Service<ProgressStorageService>()->ProgressData()->CompletedTutorModules;
    if (!completed.Contains(moduleID)) completed.Add(moduleID);
}

void TutorialSystem::ValidateCompletedModules(PlayerProgressData&) const {
    // TODO(quests): append the `CompleteAdditionalModuleIds` of every completed module.
}

} // namespace Source
