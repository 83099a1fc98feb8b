/*
 * Enters the characters' views, props, animator behaviours and behaviour actions in the class
 * table it is handed. Views and actions go into the same table by the same call; nothing here
 * marks which kind a class is.
 */
#include "characters/animation/animator_behaviours.h"
#include "characters/animation/carried_prop_view.h"
#include "characters/animation/character_props.h"
#include "characters/behaviour/ai_behaviour_module.h"
#include "characters/behaviour/check_actions.h"
#include "characters/behaviour/leisure_actions.h"
#include "characters/behaviour/stay_actions.h"
#include "characters/views/character_view.h"
#include "characters/views/export_cart_view.h"
#include "characters/views/guest_character_skin.h"
#include "characters/views/guest_character_view.h"
#include "characters/views/staff_views.h"
#include "core/prelude.h"
#include "engine/data/class_table.h"

namespace Source {

// The 37 entries come from 12 headers of this subject, so several headers hold more than one
// class. A class added to one of them is not registered by being included: it needs its own line
// here.
void RegisterCharactersClasses(ClassTable& classes) {
    classes.Add<AnyCharacterView>();
    classes.Add<BaseCharacterView>();
    // The classes of the nested Behaviour namespace carry its name and are sorted by it, which is
    // why this block stands between BaseCharacterView and CardCharacterView. A new action belongs
    // in the block, even if its own name starts with another letter.
    classes.Add<Behaviour::AIBehaviourModule>();
    classes.Add<Behaviour::AICheckIsLeavingRegularGuest>();
    classes.Add<Behaviour::AIIsDecisionAiStopped>();
    classes.Add<Behaviour::AIIsWaitInQueue>();
    classes.Add<Behaviour::AILeaveIfNotCheckedIn>();
    classes.Add<Behaviour::AILeaveQueue>();
    classes.Add<Behaviour::AIParkTransport>();
    classes.Add<Behaviour::AISetNewExitPosition>();
    classes.Add<Behaviour::AITryCheckIn>();
    classes.Add<Behaviour::AITryCheckOut>();
    classes.Add<Behaviour::AITryEntertainment>();
    classes.Add<Behaviour::AITryHomeActions>();
    classes.Add<Behaviour::AITryService>();
    classes.Add<Behaviour::AITrySleep>();
    classes.Add<Behaviour::AIUseGate>();
    classes.Add<Behaviour::AIWakeUp>();
    classes.Add<Behaviour::BehaviourActionBase>();
    classes.Add<CardCharacterView>();
    classes.Add<CarriedPropView>();
    classes.Add<CharacterTalkAnimationListener>();
    classes.Add<EmployeeCharacterView>();
    classes.Add<EmployeePropsActivator>();
    classes.Add<EmployeePropsAnimatorBehavior>();
    classes.Add<ExportCartView>();
    classes.Add<FaceViewerBehavior>();
    classes.Add<GuestCharacterSkin>();
    classes.Add<GuestCharacterView>();
    classes.Add<GuestPropsActivator>();
    classes.Add<GuestPropsAnimatorBehavior>();
    classes.Add<ManagerCharacterView>();
    classes.Add<PaidOfferCharacterView>();
    classes.Add<RandomAnimationStateMachineBehavior>();
    classes.Add<RichGuyCharacterView>();
    classes.Add<SkeletonBonesDictionaryContainer>();
    classes.Add<SkinnedSprites>();
}

} // namespace Source
