/*
 * Builds one module per data record when progress first loads, and asks for a trigger for each
 * that is not yet completed. Location loads and the minute poll go through `TryStartModule`, which
 * refuses completed modules; a module that ends hands over to its next one directly through
 * `TryExecuteModule`. `_currentModuleId` is the shared state that says whether anything runs: it
 * is set before a module executes and emptied when the chain ends or is stopped. A hard stop also
 * undoes the locks and switches that actions may have left behind.
 */
#include "quests/tutorial/tutorial_system.h"

#include "characters/guests/guest_characters_spawn_system.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/assets/asset_library.h"
#include "merge/services/merge_storage_service.h"
#include "presentation/camera/game_camera.h"
#include "presentation/input/input_service.h"
#include "presentation/model/location_info.h"
#include "presentation/signs/service_building_signs_service.h"
#include "quests/model/tutorial_common_vars.h"
#include "quests/tutorial/triggers/tutorial_trigger.h"
#include "quests/tutorial/tutorial_module.h"
#include "quests/tutorial/views/tutorial_element.h"
#include "screens/hud/ingame_hud.h"
#include "screens/hud/ingame_top_hud.h"
#include "state/income/passive_spending_system.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

List<Shared<TutorialModuleData>> LoadModules() {
    return Resources().LoadAll<TutorialModuleData>("Tutorials/Modules");
}

// Gives a reference into the progress itself, so an id added through it is part of what gets
// saved.
List<std::string>& CompletedModules() {
    return Get::Service<ProgressStorageService>()->ProgressData()->CompletedTutorModules;
}

void ReleaseScreen() {
    const Handle<PopupManager> windows = PopupManager::Instance();
    windows->HidePopupByType(PopupType::TutorialWindow);
    windows->HidePopupByType(PopupType::SpeedUpWindow);
    windows->HidePopupByType(PopupType::TutorialAskClickWindow);

    const auto hud = windows->GetPopupByType<IngameHud>(PopupType::IngameHud);
    hud->UnblockSecondaryPanels(TutorialBlocker());
    if (const Handle<IngameTopHud> top = hud->TopHud.Value()) {
        top->SetTutorialBlockerActive(false);
        top->GetNode().SetActive(true);
    }
}

// The locks are released by the tutorial's shared name, whichever action took them. The saving and
// spending switches carry no holder and are simply set back to normal.
void ReleaseWorld() {
    Get::Service<GameTimeService>()->UnblockTime(TutorialBlocker());
    GameCamera::Instance()->SwitchToDefaultState(false);
    Get::Service<InputService>()->UnlockInput(TutorialBlocker());
    Get::Service<GuestCharactersSpawnSystem>()->UnblockGuestAutoSpawn(TutorialBlocker());
    Get::Service<ProgressStorageService>()->ToggleSaving(true);
    Get::Service<ServiceBuildingSignsService>()->UnblockSignsDisplay(TutorialBlocker());
    if (const auto& mergeStorage = Get::Service<MergeStorageService>())
        mergeStorage->ToggleSaving(true);
    Get::Service<PassiveSpendingSystem>()->DisablePassiveSpending(false);
}

} // namespace

void TutorialSystem::Init() {
    Subscribe(&TutorialSystem::OnProgressLoaded);
    Subscribe<EventLocationLoaded>([this](const auto& e) {
        if (e.Info) TryStartModule(e.Info->StartTutorialModuleId);
    });
    Subscribe<EventLocationUnloaded>([](const auto&) { Get::TutorialVars().Clear(); });
    // Elements announce themselves on the view bus, so this handler has to listen there.
    SubscribeOnView(&TutorialSystem::OnRegisterElement);
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(this, &TutorialSystem::PollTriggers);
}

bool TutorialSystem::IsStartTutorialPassed() const {
    return CompletedModules().Contains(Get::Settings().TutorialSettings->StartModule);
}

void TutorialSystem::SetTutorialCompleted(const std::string& moduleID) {
    if (!CompletedModules().Contains(moduleID)) CompletedModules().Add(moduleID);
}

// Works on the progress passed in, not on the current one, and needs `_modules` to be filled. If
// module A lists B and C, and the progress holds A and B, only C is added.
void TutorialSystem::ValidateCompletedModules(PlayerProgressData& progressData) const {
    List<std::string>& completed = progressData.CompletedTutorModules;
    for (const auto& [id, module] : _modules) {
        if (!completed.Contains(id)) continue;
        for (const std::string& other : module->Data->CompleteAdditionalModuleIds) {
            if (!completed.Contains(other)) completed.Add(other);
        }
    }
}

Handle<TutorialElement> TutorialSystem::GetTutorialElement(TutorialElementType type,
                                                           const std::string& collectionArg) const {
    // Elements stand in the order in which they registered, so the earliest match wins. Handles
    // whose element is gone are passed over.
    return _elements.GetOr(type).FirstOrDefault([&](const Handle<TutorialElement>& element) {
        return element && (collectionArg.empty() || element->CollectionArg == collectionArg);
    });
}

void TutorialSystem::CheatSkipStep() {
    if (IsAnyTutorialActive()) _modules.At(_currentModuleId)->CheatSkipStep();
}

// The ids are marked before the stop, so that no trigger or location can start one of these
// modules afterwards.
void TutorialSystem::CheatCompleteAll() {
    for (const auto& data : LoadModules()) SetTutorialCompleted(data->Id());
    if (IsAnyTutorialActive()) HardStop();
}

void TutorialSystem::OnProgressLoaded(const EventProgressLoaded& e) {
    // Built only now because `AddModule` reads the completed ids to decide on triggers. Later
    // loads keep the same modules.
    if (_modules.IsEmpty()) {
        for (const auto& data : LoadModules()) AddModule(data);
    }
    Get::Service<ProgressValidationService>()->Validate_1_5_0(*e.Progress);
    // A module that runs at this point was started under the earlier progress, so it is stopped.
    if (IsAnyTutorialActive()) HardStop();
}

void TutorialSystem::OnRegisterElement(const EventRegisterTutorialElement& e) {
    List<Handle<TutorialElement>>& elements = _elements.GetOrAdd(e.TutorialElementType);
    if (e.IsRegistering)
        elements.Add(e.TutorialElement);
    else
        elements.Remove(e.TutorialElement);
}

void TutorialSystem::AddModule(const Shared<TutorialModuleData>& data) {
    const std::string id = data->Id();
    const auto module = Make<TutorialModule>(data);
    _modules.Set(id, module);
    module->OnStep.Add(this, [id](int step) {
        Publish(EventTutorialStepExecuted{.StepNumber = step, .ModuleId = id});
    });

    // A completed module gets no trigger but stays in `_modules`, so it can still run as the next
    // of another.
    if (CompletedModules().Contains(id)) return;
    if (const auto trigger = TutorialTriggerFactory::CreateTutorialTrigger(id, data->TriggerData)) {
        trigger->Init();
        _triggers.Add(trigger);
    }
}

// A trigger that fires while a module runs has spent its readiness all the same.
void TutorialSystem::PollTriggers() {
    for (const Shared<ITutorialTrigger>& trigger : _triggers) {
        if (!trigger->TryTriggerTutorial() || IsAnyTutorialActive()) continue;
        trigger->Deinit();
        TryStartModule(trigger->TutorialModuleId());
        // At most one module is started per poll. If the second of three triggers fires while
        // nothing runs, the third is not asked until the next minute.
        return;
    }
}

bool TutorialSystem::TryStartModule(const std::string& moduleId) {
    return !CompletedModules().Contains(moduleId) && TryExecuteModule(moduleId);
}

bool TutorialSystem::TryExecuteModule(const std::string& moduleId) {
    // An empty id is the ordinary case of a location or module that names none, so it is not
    // logged as an error.
    if (moduleId.empty()) return false;
    const Shared<TutorialModule> module = _modules.GetOr(moduleId);
    if (!module) {
        Log::Error("Tutorial module not found: " + moduleId);
        return false;
    }
    // Set before `Execute`, which may complete before it returns: a module with no steps calls
    // `OnModuleCompleted` at once, and that empties the id again. Setting it afterwards would
    // leave a finished module marked as active.
    const std::string previous = std::exchange(_currentModuleId, moduleId);
    Publish(EventTutorialModuleChanged{.PrevModuleId = previous, .CurrentModuleId = moduleId});
    Get::TutorialVars().IsTutorialActive.SetValue(true);
    module->Execute({this, [this, data = module->Data] { OnModuleCompleted(*data); }});
    return true;
}

// The next module is tried without the completed check, so it runs even if it was done before.
// When A leads to B, the end of A publishes a change from A to B and leaves `IsTutorialActive`
// true. The end of B, with no next, publishes B as completed and a change from B to none, then
// sets the flag to false.
void TutorialSystem::OnModuleCompleted(const TutorialModuleData& data) {
    if (!TryExecuteModule(data.NextModuleId)) {
        const std::string last = std::exchange(_currentModuleId, {});
        Publish(EventTutorialModuleCompleted{.CompletedModuleId = last});
        Publish(EventTutorialModuleChanged{.PrevModuleId = last});
        Get::TutorialVars().IsTutorialActive.SetValue(false);
    }
    // Done in either case, and so possibly after the next module has already begun.
    for (const std::string& id : data.CompleteAdditionalModuleIds) SetTutorialCompleted(id);
}

// Needs a running module, as the lookup goes by the current id; callers check
// `IsAnyTutorialActive` first. The stopped step never reports, so `OnModuleCompleted` is not
// reached and no next module starts.
void TutorialSystem::HardStop() {
    _modules.At(_currentModuleId)->HardStop();
    _currentModuleId.clear();
    Get::TutorialVars().IsTutorialActive.SetValue(false);
    Get::TutorialVars().Clear();
    ReleaseScreen();
    ReleaseWorld();
}

} // namespace Source
