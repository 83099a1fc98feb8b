#include "quests/tutorial/tutorial_system.h"

#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace Source {

void TutorialSystem::SetTutorialCompleted(const std::string& moduleID) {
    auto& completed = Get::Service<ProgressStorageService>()->ProgressData()->CompletedTutorModules;
    if (!completed.Contains(moduleID)) completed.Add(moduleID);
}

} // namespace Source
