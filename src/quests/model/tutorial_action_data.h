// The record of each kind of tutorial action.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "merge/model/merge_spawn_data.h"
#include "presentation/model/speech_bubble_type.h"
#include "quests/model/mentor_emotions.h"
#include "quests/model/mentor_type.h"
#include "quests/model/tutorial_element_type.h"
#include "quests/model/tutorial_module_data.h"
#include "state/model/currency_type.h"
#include "ui/model/popup_type.h"
#include "world/model/building_types.h"
#include "world/model/game_day_time.h"
#include "world/model/interactable_types.h"

namespace Source {

// There is no empty value here, so a MiscAction whose Action is never set means
// DisplayNewQuestAvailable.
ENGINE_ENUM(TutorialMiscSimpleActionType, DisplayNewQuestAvailable, ShowHintOnMultiUpgradesToggle);

// Undefined comes first, so a GuestCommand whose Command is never set holds Undefined and not a
// real order.
ENGINE_ENUM(GuestCommandType, Undefined, GoToHomeRoom, GoToBar, Stop, GoEat, GoDrink,
            GoExportInteract, GoFishing, LeaveLocation, GoTo, TriggerSpeechBubble,
            GoToBeastCareClassroom, GoBeastCareInteraction, SelectRobe);

// The pointer settings travel with the line, so one action can both speak and point at an element.
class TutorialActionData_ShowDialogue : public TutorialActionData {
public:
    void Describe(Fields& fields) override;
    // On the Tutorials sheet.
    const std::string& DialogueKey() const { return AssetName(); }

    // The Source:: prefix is needed because the member has the same name as its type. The empty
    // braces give 0, which is Baron: Default is -1 and has to be set explicitly. Emotion likewise
    // starts at 0, which is Happy.
    Source::MentorType MentorType{};
    MentorEmotions Emotion{};
    bool IsMentorLocationDependent = false;
    bool HasPointer = false;
    // Starts as None, the first value of the enum, so HasPointer alone does not name an element.
    Source::TutorialElementType TutorialElementType{};
    bool PointerFlippedHorizontally = false;
    bool PointerFlippedVertically = false;
    bool ShowTapCircle = false;
};

// With a `WindowArgument` the window is opened first. `LocDependentArg` replaces the collection
// argument in the locations that it lists.
class TutorialActionData_AskClickInWindow : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // The window, the element and the collection argument together narrow down the click target,
    // from the widest to the narrowest.
    Source::PopupType PopupType{};
    std::string WindowArgument;
    Source::TutorialElementType TutorialElementType{};
    std::string CollectionArgument;
    bool PointerFlippedHorizontally = false;
    bool PointerFlippedVertically = false;
    StringStringDictionary LocDependentArg;
};

// Refers to the building by its string id, so a renamed building has to be renamed in these
// records too.
class TutorialActionData_AskSelectBuilding : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    std::string BuildingId;
    std::string CustomSignPosId;
};

// Finds its target by the same three fields as AskClickInWindow, but has no pointer settings and
// no argument for opening the window.
class TutorialActionData_ScrollToElement : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    Source::PopupType PopupType{};
    Source::TutorialElementType TutorialElementType{};
    std::string CollectionArgument;
};

// Holds a window type alone. WaitShowPopup is the variant with a flag for whether the window needs
// to be shown.
class TutorialActionData_WaitPopup : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    Source::PopupType PopupType{};
};

class TutorialActionData_WaitShowPopup : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    Source::PopupType PopupType{};
    // Off at first, so a record that relies on showing the window has to turn it on.
    bool IsNeedToShow = false;
};

class TutorialActionData_ForceOpenPopupWithArgs : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    Source::PopupType PopupType{};
    // One string carries everything for the window, so several values have to be packed into it.
    std::string Args;
    bool IsDeleteFromQueue = false;
};

// Has no settings. The type itself is the instruction, and the record consists of the base fields
// alone.
class TutorialActionData_CloseEscapableWindows : public TutorialActionData {};

class TutorialActionData_Delay : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // One second unless set otherwise. As a float it can hold parts of a second, such as 0.25.
    float Seconds = 1;
};

class TutorialActionData_MiscAction : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    TutorialMiscSimpleActionType Action{};
};

// An `Open` flag that is not set leaves its part as it is.
class TutorialActionData_ModifyHud : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    bool HudBlocked = false;
    bool TopHudHidden = false;
    bool SecondaryPanelsBlocked = false;
    bool OpenTimeWidget = false;
    bool OpenControlButtons = false;
    bool OpenManagementButtons = false;
    bool HideTopLeftNotifications = false;
};

// The first `Switch` flag that is set decides.
class TutorialActionData_ModifyCamera : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // If both SwitchToDefaultState and SwitchToTargetState are true, the first wins and TargetId
    // goes unused. TargetCharacterId and FollowDelay belong to SwitchToFollowState in the same
    // way.
    bool SwitchToDefaultState = false;
    bool ReturnToPrevPos = false;
    bool SwitchToTargetState = false;
    std::string TargetId;
    bool SwitchToFollowState = false;
    std::string TargetCharacterId;
    float FollowDelay = 0;
};

class TutorialActionData_ToggleInput : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // Starts as false, so a fresh action means input off. Turning it on again takes another action
    // with this set to true.
    bool InputActive = false;
};

// `CustomCharacter` is a template with a `GuestCharacterView`.
class TutorialActionData_SpawnGuest : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // On at first, so a step that should move on without waiting for the check-in has to turn it
    // off.
    bool WaitTillCheckin = true;
    // The id that later actions use to find this guest. TutorialCommonVars keeps spawned
    // characters in a map by such ids, which has room for one character per id, so two guests of
    // the same tutorial need different ids.
    std::string GuestTutorialId;
    std::string PositionId;
    InteractableObjectActorType GuestType{};
    Handle<Node> CustomCharacter;
};

// One record serves all commands, so some fields matter only to some of them: GoToPositionId is
// for going to a position, and SpeechBubbleType for TriggerSpeechBubble.
class TutorialActionData_GuestCommand : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    std::string GuestId;
    GuestCommandType Command{};
    bool WaitUntilComplete = false;
    bool UseTeleport = false;
    std::string GoToPositionId;
    Source::SpeechBubbleType SpeechBubbleType{};
    TeamType GuestTeamType{};
};

// Its character is named by tutorial id and not by GuestType, so it concerns one character and not
// a whole kind.
class TutorialActionData_ToggleCharacterDecisionAi : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    std::string CharacterTutorialId;
    bool DecisionAiActive = false;
};

class TutorialActionData_ServiceSpeed : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    std::string GuestId;
    // The default is 2, so an action meant to bring the scale back to 1 has to say so.
    float TimeScale = 2;
};

class TutorialActionData_ModifyGuestResource : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    std::string GuestId;
    Source::ResourceType ResourceType{};
    // A float, unlike the whole amounts of SetResource and AddResource, so fractions can be given
    // here.
    float Amount = 0;
};

// Takes both a building and a guest, since the income comes from that pairing and neither id
// implies the other.
class TutorialActionData_ProduceResourceIncome : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    std::string BuildingId;
    std::string GuestId;
};

class TutorialActionData_TeleportWorkerToWorkerPlace : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // Names a kind of building, not a single one by id as BuildingId does elsewhere.
    BuildingServiceType BuildingType{};
};

// Stopping new guests and removing those already present are separate flags, so either can be
// asked for without the other.
class TutorialActionData_BlockGuestAutoSpawn : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    bool SpawnBlocked = false;
    bool DestroyExistingGuests = false;
};

class TutorialActionData_ModifyTime : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // TimeRuns being false cannot tell by itself whether the clock should stop or be left alone,
    // so this flag says whether TimeRuns counts. SetTime does the same for Time, whose default
    // would otherwise look like a chosen hour.
    bool ToggleTimeRunning = false;
    bool TimeRuns = false;
    bool SetTime = false;
    GameDayTime Time;
    bool SetTimeForWorkingHoursIfNotInBounds = false;
    BuildingServiceType BuildingType{};
};

class TutorialActionData_ModifyBuildingSigns : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    bool ServiceBuildingSingsBlocked = false;
};

class TutorialActionData_ToggleSaving : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    bool SavingDisabled = false;
    // Says whether MergeSavingDisabled counts at all. SavingDisabled has no such companion, so its
    // false is a value like any other.
    bool CanToggleMerge = false;
    bool MergeSavingDisabled = false;
};

class TutorialActionData_TogglePassiveSpending : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // The flag is phrased as a negative: true stops the spending, and the default of false lets it
    // run.
    bool IsPassiveSpendingDisabled = false;
};

class TutorialActionData_SetCurrency : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    CurrencyType Type{};
    // Starts as true, so an action that is meant to lower a balance has to turn it off.
    // SetResource has the same default.
    bool IfBelow = true;
    int Amount = 0;
};

class TutorialActionData_SetResource : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    ResourceType Type{};
    bool IfBelow = true;
    int Amount = 0;
};

// Has no IfBelow, because Amount is added to what the player holds and is not a level to reach.
class TutorialActionData_AddResource : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    ResourceType Type{};
    int Amount = 0;
};

// Makes sure that the player can pay for the upgrade's next level.
class TutorialActionData_AddGoldForPurchase : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    bool AlwaysGiveGold = false;
    std::string BuildingId;
    std::string UpgradeId;
    // A whole number on top of the price, 0 by default. It is kept apart from the price, which is
    // looked up through BuildingId and UpgradeId.
    int AdditionalSoft = 0;
};

// Carries no settings, so two of these records differ only in their base fields.
class TutorialActionData_CallIOSPush : public TutorialActionData {};

// `ObjectId` names a special position of the location.
class TutorialActionData_ToggleSceneObject : public TutorialActionData {
public:
    void Describe(Fields& fields) override;

    // Starts as false, so a fresh action switches its target off.
    bool EnableObject = false;
    bool IsTogglingManager = false;
    std::string GuestTutorialId;
    std::string ObjectId;
};

// The piece of the merge board that a step points at. A blank sub-type finds pieces of any
// sub-type on the board.
class TutorialActionData_MergeBase : public TutorialActionData {
public:
    void Describe(Fields& fields) override;
    // The search for the pieces to point at.
    MergeSpawnData GetOriginalData() const;

    // These three are what GetOriginalData hands to the search. In a MergeSpawn they name the
    // spawner, and the Spawned fields below name the piece.
    MergeElementType ElementType{};
    std::string ClarifyType;
    int Level = 0;
};

// Two of the pieces are merged into one of the next level.
class TutorialActionData_MergeElements : public TutorialActionData_MergeBase {};

// One of the pieces is tapped.
class TutorialActionData_MergeSelect : public TutorialActionData_MergeBase {};

// The spawner that the base fields name is tapped until it drops the spawned piece. With a
// first-time table, the spawner drops what that table says from then on.
class TutorialActionData_MergeSpawn : public TutorialActionData_MergeBase {
public:
    void Describe(Fields& fields) override;

    std::string FtueSpawnId;
    // Mirrors the three base fields for the dropped piece. GetOriginalData does not include them,
    // so whoever waits for the drop has to read them directly.
    MergeElementType SpawnedElementType{};
    std::string SpawnedClarifyType;
    int SpawnedLevel = 0;
};

// Fills the board's energy.
class TutorialActionData_ModifyMergeEnergy : public TutorialActionData {};

} // namespace Source
