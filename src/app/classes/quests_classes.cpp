/*
 * Registers the types for quests, the mentor dialogue and the tutorial. Most of the list is
 * tutorial data: action and trigger types, each named in full as the template argument of its own
 * Add call. RegisterQuestsClasses passes them in a fixed sequence to the table it was given, with
 * no condition that could leave some out. The windows, widgets and helper elements used with that
 * data are registered in the same pass.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "quests/mentor/mentor_dialog_widget.h"
#include "quests/mentor/mentor_render_view.h"
#include "quests/mentor/mentor_window.h"
#include "quests/model/tutorial_action_data.h"
#include "quests/model/tutorial_module_data.h"
#include "quests/model/tutorial_trigger_data.h"
#include "quests/tutorial/views/tutorial_ask_click_window.h"
#include "quests/tutorial/views/tutorial_dialogue_window.h"
#include "quests/tutorial/views/tutorial_element.h"
#include "quests/tutorial/views/tutorial_parent_helpers.h"
#include "quests/tutorial/views/tutorial_pointer_widget.h"
#include "quests/windows/hint_click_window.h"
#include "quests/windows/quest_completion_notification_popup.h"
#include "quests/windows/quest_log_window.h"
#include "quests/windows/quest_task_widget.h"
#include "quests/windows/story_quest_available_widget.h"

namespace Source {

// The whole list is in alphabetical order, so a new entry has one obvious place and a duplicate
// would end up next to its twin.
void RegisterQuestsClasses(ClassTable& classes) {
    classes.Add<HintClickWindow>();
    classes.Add<MentorDialogWidget>();
    classes.Add<MentorRenderView>();
    classes.Add<MentorWindow>();
    classes.Add<QuestCompletionNotificationPopup>();
    classes.Add<QuestLogWindow>();
    classes.Add<QuestTaskGuestWidget>();
    classes.Add<QuestTaskProgressWidget>();
    classes.Add<QuestTaskWidget>();
    classes.Add<StoryQuestAvailableWidget>();
    // Names the plain type alone. The thirty-six TutorialActionData_ types below are separate
    // template arguments, and this call registers none of them. To add an action, declare its
    // class where an include above can see it and give it a line in this block; declaring the
    // class alone puts nothing in the table.
    classes.Add<TutorialActionData>();
    classes.Add<TutorialActionData_AddGoldForPurchase>();
    classes.Add<TutorialActionData_AddResource>();
    classes.Add<TutorialActionData_AskClickInWindow>();
    classes.Add<TutorialActionData_AskSelectBuilding>();
    classes.Add<TutorialActionData_BlockGuestAutoSpawn>();
    // Stands under no preprocessor condition despite the platform in its name, so each build that
    // compiles this function needs the type to be declared.
    classes.Add<TutorialActionData_CallIOSPush>();
    classes.Add<TutorialActionData_CloseEscapableWindows>();
    classes.Add<TutorialActionData_Delay>();
    classes.Add<TutorialActionData_ForceOpenPopupWithArgs>();
    classes.Add<TutorialActionData_GuestCommand>();
    // An entry like its neighbours: the word Base in the name gives it no special treatment here,
    // and the other three Merge actions after it still need their own calls.
    classes.Add<TutorialActionData_MergeBase>();
    classes.Add<TutorialActionData_MergeElements>();
    classes.Add<TutorialActionData_MergeSelect>();
    classes.Add<TutorialActionData_MergeSpawn>();
    classes.Add<TutorialActionData_MiscAction>();
    classes.Add<TutorialActionData_ModifyBuildingSigns>();
    classes.Add<TutorialActionData_ModifyCamera>();
    classes.Add<TutorialActionData_ModifyGuestResource>();
    classes.Add<TutorialActionData_ModifyHud>();
    classes.Add<TutorialActionData_ModifyMergeEnergy>();
    classes.Add<TutorialActionData_ModifyTime>();
    classes.Add<TutorialActionData_ProduceResourceIncome>();
    classes.Add<TutorialActionData_ScrollToElement>();
    classes.Add<TutorialActionData_ServiceSpeed>();
    classes.Add<TutorialActionData_SetCurrency>();
    classes.Add<TutorialActionData_SetResource>();
    classes.Add<TutorialActionData_ShowDialogue>();
    classes.Add<TutorialActionData_SpawnGuest>();
    classes.Add<TutorialActionData_TeleportWorkerToWorkerPlace>();
    classes.Add<TutorialActionData_ToggleCharacterDecisionAi>();
    classes.Add<TutorialActionData_ToggleInput>();
    classes.Add<TutorialActionData_TogglePassiveSpending>();
    classes.Add<TutorialActionData_ToggleSaving>();
    classes.Add<TutorialActionData_ToggleSceneObject>();
    // WaitPopup and WaitShowPopup are two types with nearly the same name. Check which one is
    // meant before editing either line.
    classes.Add<TutorialActionData_WaitPopup>();
    classes.Add<TutorialActionData_WaitShowPopup>();
    classes.Add<TutorialAskClickWindow>();
    classes.Add<TutorialDialogueWindow>();
    classes.Add<TutorialElement>();
    // The four ParentHelper types are listed one by one next to TutorialElement, which does not
    // cover them.
    classes.Add<TutorialElementLocationsParentHelper>();
    classes.Add<TutorialElementMergeOrderParentHelper>();
    classes.Add<TutorialElementQuestsParentHelper>();
    classes.Add<TutorialElementUpgradeParentHelper>();
    classes.Add<TutorialListElement>();
    classes.Add<TutorialModuleData>();
    classes.Add<TutorialPointerWidget>();
    // Triggers follow the same pattern as actions: one call for the plain type, then twelve for
    // the TutorialTriggerData_ types. A trigger and an action with similar names, such as
    // TutorialTriggerData_Merge and TutorialActionData_MergeBase, are unrelated entries as far as
    // this list goes.
    classes.Add<TutorialTriggerData>();
    classes.Add<TutorialTriggerData_AllHartholdPass>();
    classes.Add<TutorialTriggerData_BuildingPurchase>();
    classes.Add<TutorialTriggerData_CardOrdering>();
    classes.Add<TutorialTriggerData_CollectibleItem>();
    classes.Add<TutorialTriggerData_Inventory>();
    classes.Add<TutorialTriggerData_Magic>();
    classes.Add<TutorialTriggerData_Merge>();
    // Begins with the full name of the TutorialTriggerData_Merge entry above, so a plain text
    // search or replace for that name also hits this line. Match whole words when renaming.
    classes.Add<TutorialTriggerData_MergeElementSpawned>();
    classes.Add<TutorialTriggerData_MultiUpgrades>();
    classes.Add<TutorialTriggerData_Prestige>();
    classes.Add<TutorialTriggerData_StampCard>();
    classes.Add<TutorialTriggerData_StarObtain>();
}

} // namespace Source
