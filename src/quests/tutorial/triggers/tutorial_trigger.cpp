/*
 * Holds the shared gate that turns a trigger's readiness into a start, and the factory that builds
 * a trigger from its data record.
 */
#include "quests/tutorial/triggers/tutorial_trigger.h"

#include "quests/tutorial/triggers/trigger_kinds.h"
#include "quests/tutorial/tutorial_action.h"
#include "ui/windows/popup_queue_service.h"

namespace Source {

// The flag is cleared only when both tests pass, so a ready trigger refused at a bad moment stays
// ready for the next attempt.
bool ITutorialTrigger::TryTriggerTutorial() {
    if (!CanTriggerTutor || !IsGoodMoment()) return false;
    CanTriggerTutor = false;
    return true;
}

bool ITutorialTrigger::IsGoodMoment() const {
    return Get::Service<PopupQueueService>()->CanShowNewPopup();
}

Shared<ITutorialTrigger>
TutorialTriggerFactory::CreateTutorialTrigger(const std::string& id,
                                              const Shared<TutorialTriggerData>& data) {
    // A new kind must be added to this list, or its records yield no trigger.
    return MakeKindFor<
        ITutorialTrigger, TutorialTrigger_BuildingPurchase, TutorialTrigger_StarObtain,
        TutorialTrigger_AllHartholdPass, TutorialTrigger_Inventory, TutorialTrigger_Prestige,
        TutorialTrigger_StampCard, TutorialTrigger_CardOrdering, TutorialTrigger_CollectibleItem,
        TutorialTrigger_Magic, TutorialTrigger_MultiPurchase, TutorialTrigger_Merge,
        TutorialTrigger_MergeElementSpawned>(data, id);
}

} // namespace Source
