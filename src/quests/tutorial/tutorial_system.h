// Leads the player through the scripted modules of the tutorial, one at a time. A module starts
// with its location, by its trigger, or after the module that names it as the next.
#pragma once

#include "core/services/service.h"
#include "quests/model/tutorial_events.h"

namespace Source {

class ITutorialTrigger;
class TutorialModule;
class TutorialModuleData;
struct EventProgressLoaded;
struct PlayerProgressData;

class TutorialSystem : public Service {
public:
    void Init() override;

    bool IsStartTutorialPassed() const;
    bool IsAnyTutorialActive() const { return !_currentModuleId.empty(); }
    // Empty while none runs.
    const std::string& CurrentModuleId() const { return _currentModuleId; }
    // Asks for no save and announces nothing.
    void SetTutorialCompleted(const std::string& moduleID);
    // For saves from before modules could complete others along with them.
    void ValidateCompletedModules(PlayerProgressData& progressData) const;
    // The first enabled element of that type, and of that collection argument if one is given.
    Handle<TutorialElement> GetTutorialElement(TutorialElementType type,
                                               const std::string& collectionArg = {}) const;

    // For developers and scripted runs.
    void CheatSkipStep();
    void CheatCompleteAll();

private:
    void OnProgressLoaded(const EventProgressLoaded& e);
    void OnRegisterElement(const EventRegisterTutorialElement& e);
    void AddModule(const Shared<TutorialModuleData>& data);
    void PollTriggers();
    bool TryStartModule(const std::string& moduleId);
    bool TryExecuteModule(const std::string& moduleId);
    void OnModuleCompleted(const TutorialModuleData& data);
    void HardStop();

    Map<std::string, Shared<TutorialModule>> _modules;
    List<Shared<ITutorialTrigger>> _triggers;
    Map<TutorialElementType, List<Handle<TutorialElement>>> _elements;
    std::string _currentModuleId;
};

} // namespace Source
