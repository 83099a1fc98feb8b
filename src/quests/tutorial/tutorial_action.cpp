/*
 * Builds the runtime action for a tutorial step from its data record, and supplies the identity
 * under which the tutorial places its blocks. The includes bring in the full definitions of the
 * action classes, which the factory needs in order to construct them.
 */
#include "quests/tutorial/tutorial_action.h"

#include "quests/tutorial/actions/character_actions.h"
#include "quests/tutorial/actions/economy_actions.h"
#include "quests/tutorial/actions/merge_actions.h"
#include "quests/tutorial/actions/scene_actions.h"
#include "quests/tutorial/actions/window_actions.h"
#include "quests/tutorial/tutorial_system.h"

namespace Source {

// The tutorial system's address serves as an opaque token: it is the same for every caller while
// that service lives, and it conveys no ownership.
const void* TutorialBlocker() { return Get::Service<TutorialSystem>().Get(); }

Shared<ITutorialAction>
TutorialActionsFactory::CreateTutorialAction(const Shared<TutorialActionData>& data) {
    // The template arguments are the full set of kinds that can be built, so a new action class
    // must be listed here as well as declared.
    return MakeKindFor<
        ITutorialAction, TutorialAction_ShowDialogue, TutorialAction_AskClickInWindow,
        TutorialAction_AskSelectBuilding, TutorialAction_ScrollToElement, TutorialAction_WaitPopup,
        TutorialAction_WaitShowPopup, TutorialAction_ForceOpenPopupWithArgs,
        TutorialAction_CloseWindows, TutorialAction_MiscAction, TutorialAction_Delay,
        TutorialAction_ModifyHud, TutorialAction_ModifyCamera, TutorialAction_ToggleInput,
        TutorialAction_ModifyTime, TutorialAction_ModifyBuildingSigns,
        TutorialAction_ToggleSceneObject, TutorialAction_CallIOSPush, TutorialAction_ToggleSaving,
        TutorialAction_TogglePassiveSpending, TutorialAction_SetCurrency,
        TutorialAction_SetResource, TutorialAction_AddResource, TutorialAction_AddGoldForPurchase,
        TutorialAction_SpawnGuest, TutorialAction_GuestCommand, TutorialAction_ServiceSpeed,
        TutorialAction_ToggleCharacterDecisionAi, TutorialAction_ModifyGuestResource,
        TutorialAction_ProduceResourceIncome, TutorialAction_TeleportWorkerToWorkerPlace,
        TutorialAction_BlockGuestAutoSpawn, TutorialAction_MergeElements,
        TutorialAction_MergeSelect, TutorialAction_MergeSpawn, TutorialAction_ModifyMergeEnergy>(
        data);
}

} // namespace Source
