#include "app/game.h"

#include "app/class_registration.h"
#include "app/service_table.h"
#include "core/storage/utils.h"
#include "engine/platform/preferences.h"
#include "engine/scene/frame_loop.h"
#include "online/settings/user_credentials.h"
#include "quests/books/quest_hint_system.h"
#include "quests/tutorial/tutorial_system.h"
#include "services/kit/fennow_kit.h"
#include "services/prompts/gdpr_service.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

// A deletion of the account that a kill cut short is finished before anything reads what it left.
// Its note is written only once the backend has deleted the account it names: one that names
// another, or none, wipes no inn.
void FinishUnfinishedDeletion() {
    if (!Utils::IsDeletionUnfinished()) return;
    BackendApi::UserCredentials credentials;
    const std::string deleted = Utils::UnfinishedDeletionsLogin();
    if (!credentials.IsDeletionOf(deleted)) return Utils::SetDeletionNoteAside();
    credentials.ForgetDeletedAccount(deleted);
    Utils::FinishUnfinishedDeletion();
}

} // namespace

void LaunchGame() {
    FinishUnfinishedDeletion();
    RegisterClasses();
    FennowKitApp::init();
    FrameLoop::Current().Start("Gameplay", [] { ServiceLocator::Init(MakeServiceTable()); });
}

void ConsentInAdvance() { Outside<IPreferences>().SetInt(GDPRService::GDPR_Key, 1); }

void SkipTutorial() {
    Get::Service<TutorialSystem>()->CheatCompleteAll();
    Get::Service<QuestHintSystem>()->CheatSilence();
}

bool HasGameLoaded() {
    return Get::Service<LocationLoadService>()->IsLocationLoaded() &&
           !PopupManager::Instance()->IsPopupShowed(PopupType::LoadingScreenWindow);
}

} // namespace Source
