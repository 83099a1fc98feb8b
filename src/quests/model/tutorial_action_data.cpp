/*
 * Tells the codec which fields each kind of tutorial action has. Every Describe here first calls
 * that of its parent class and then adds its own fields, so a record is built up along the
 * inheritance chain. The merge actions have one more link, since they pass through
 * TutorialActionData_MergeBase. Nothing here performs an action: apart from GetOriginalData, which
 * copies three fields into a search, the code only names data. A field added to a class in the
 * header has to be added here as well, or it stays at its default whatever the data says.
 */
#include "quests/model/tutorial_action_data.h"

#include "engine/data/codec.h"

namespace Source {

void TutorialActionData_ShowDialogue::Describe(Fields& fields) {
    // Without this call the fields of the base class would be left out of the record. The same
    // holds for each Describe below.
    TutorialActionData::Describe(fields);
    // The spoken text is not among the fields, because DialogueKey takes its key from the asset's
    // name. Renaming the asset therefore changes which text is looked up.
    HARTHOLD_FIELDS(fields, MentorType, Emotion, IsMentorLocationDependent, HasPointer,
                    TutorialElementType, PointerFlippedHorizontally, PointerFlippedVertically,
                    ShowTapCircle);
}

void TutorialActionData_AskClickInWindow::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // LocDependentArg is listed apart from CollectionArgument, so a record can hold both the
    // general argument and its exceptions.
    HARTHOLD_FIELDS(fields, PopupType, WindowArgument, TutorialElementType, CollectionArgument,
                    PointerFlippedHorizontally, PointerFlippedVertically, LocDependentArg);
}

void TutorialActionData_AskSelectBuilding::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, BuildingId, CustomSignPosId);
}

void TutorialActionData_ScrollToElement::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, PopupType, TutorialElementType, CollectionArgument);
}

void TutorialActionData_WaitPopup::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // A lone field is passed with its key written out. The key is a plain string that the compiler
    // does not compare with the member, so a rename has to decide about each of them separately.
    fields("PopupType", PopupType);
}

void TutorialActionData_WaitShowPopup::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, PopupType, IsNeedToShow);
}

void TutorialActionData_ForceOpenPopupWithArgs::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, PopupType, Args, IsDeleteFromQueue);
}

void TutorialActionData_Delay::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("Seconds", Seconds);
}

void TutorialActionData_MiscAction::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("Action", Action);
}

void TutorialActionData_ModifyHud::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, HudBlocked, TopHudHidden, SecondaryPanelsBlocked, OpenTimeWidget,
                    OpenControlButtons, OpenManagementButtons, HideTopLeftNotifications);
}

void TutorialActionData_ModifyCamera::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // The order of the names matches the header, where each switch stands before the values that
    // belong to it.
    HARTHOLD_FIELDS(fields, SwitchToDefaultState, ReturnToPrevPos, SwitchToTargetState, TargetId,
                    SwitchToFollowState, TargetCharacterId, FollowDelay);
}

void TutorialActionData_ToggleInput::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("InputActive", InputActive);
}

void TutorialActionData_SpawnGuest::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // CustomCharacter is a handle to a node, unlike the ids and flags beside it, which are plain
    // values.
    HARTHOLD_FIELDS(fields, WaitTillCheckin, GuestTutorialId, PositionId, GuestType,
                    CustomCharacter);
}

void TutorialActionData_GuestCommand::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, GuestId, Command, WaitUntilComplete, UseTeleport, GoToPositionId,
                    SpeechBubbleType, GuestTeamType);
}

void TutorialActionData_ToggleCharacterDecisionAi::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, CharacterTutorialId, DecisionAiActive);
}

void TutorialActionData_ServiceSpeed::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, GuestId, TimeScale);
}

void TutorialActionData_ModifyGuestResource::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, GuestId, ResourceType, Amount);
}

void TutorialActionData_ProduceResourceIncome::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, BuildingId, GuestId);
}

void TutorialActionData_TeleportWorkerToWorkerPlace::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("BuildingType", BuildingType);
}

void TutorialActionData_BlockGuestAutoSpawn::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, SpawnBlocked, DestroyExistingGuests);
}

void TutorialActionData_ModifyTime::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // The flags ToggleTimeRunning and SetTime are stored along with the values TimeRuns and Time,
    // so the record keeps a value even while its flag is off.
    HARTHOLD_FIELDS(fields, ToggleTimeRunning, TimeRuns, SetTime, Time,
                    SetTimeForWorkingHoursIfNotInBounds, BuildingType);
}

void TutorialActionData_ModifyBuildingSigns::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // The key has to match the stored records letter for letter, whatever the member is called.
    fields("ServiceBuildingSingsBlocked", ServiceBuildingSingsBlocked);
}

void TutorialActionData_ToggleSaving::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, SavingDisabled, CanToggleMerge, MergeSavingDisabled);
}

void TutorialActionData_TogglePassiveSpending::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("IsPassiveSpendingDisabled", IsPassiveSpendingDisabled);
}

void TutorialActionData_SetCurrency::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    // Has the same keys as SetResource below, but Type is a CurrencyType here and a ResourceType
    // there, so the records are not interchangeable.
    HARTHOLD_FIELDS(fields, Type, IfBelow, Amount);
}

void TutorialActionData_SetResource::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, Type, IfBelow, Amount);
}

void TutorialActionData_AddResource::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, Type, Amount);
}

void TutorialActionData_AddGoldForPurchase::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, AlwaysGiveGold, BuildingId, UpgradeId, AdditionalSoft);
}

void TutorialActionData_ToggleSceneObject::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, EnableObject, IsTogglingManager, GuestTutorialId, ObjectId);
}

// MergeElements and MergeSelect add no fields and inherit this Describe unchanged, so a field
// added here reaches them and MergeSpawn too.
void TutorialActionData_MergeBase::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    HARTHOLD_FIELDS(fields, ElementType, ClarifyType, Level);
}

// Copies the three base fields as they are, with a blank ClarifyType left blank. In a MergeSpawn
// the result describes the spawner, not the piece that it drops: with Level 3 and SpawnedLevel 1,
// the search is for level 3.
MergeSpawnData TutorialActionData_MergeBase::GetOriginalData() const {
    return {.ElementType = ElementType, .ClarifyType = ClarifyType, .Level = Level};
}

void TutorialActionData_MergeSpawn::Describe(Fields& fields) {
    // Goes through the merge base and not straight to TutorialActionData; skipping that link would
    // drop ElementType, ClarifyType and Level from the record.
    TutorialActionData_MergeBase::Describe(fields);
    HARTHOLD_FIELDS(fields, FtueSpawnId, SpawnedElementType, SpawnedClarifyType, SpawnedLevel);
}

} // namespace Source
