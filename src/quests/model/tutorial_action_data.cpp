#include "quests/model/tutorial_action_data.h"

#include "engine/data/codec.h"

namespace Source {

void TutorialActionData_ShowDialogue::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("MentorType", MentorType);
    fields("Emotion", Emotion);
    fields("IsMentorLocationDependent", IsMentorLocationDependent);
    fields("HasPointer", HasPointer);
    fields("TutorialElementType", TutorialElementType);
    fields("PointerFlippedHorizontally", PointerFlippedHorizontally);
    fields("PointerFlippedVertically", PointerFlippedVertically);
    fields("ShowTapCircle", ShowTapCircle);
}

void TutorialActionData_AskClickInWindow::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("PopupType", PopupType);
    fields("WindowArgument", WindowArgument);
    fields("TutorialElementType", TutorialElementType);
    fields("CollectionArgument", CollectionArgument);
    fields("PointerFlippedHorizontally", PointerFlippedHorizontally);
    fields("PointerFlippedVertically", PointerFlippedVertically);
    fields("LocDependentArg", LocDependentArg);
}

void TutorialActionData_AskSelectBuilding::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("BuildingId", BuildingId);
    fields("CustomSignPosId", CustomSignPosId);
}

void TutorialActionData_ScrollToElement::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("PopupType", PopupType);
    fields("TutorialElementType", TutorialElementType);
    fields("CollectionArgument", CollectionArgument);
}

void TutorialActionData_WaitPopup::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("PopupType", PopupType);
}

void TutorialActionData_WaitShowPopup::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("PopupType", PopupType);
    fields("IsNeedToShow", IsNeedToShow);
}

void TutorialActionData_ForceOpenPopupWithArgs::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("PopupType", PopupType);
    fields("Args", Args);
    fields("IsDeleteFromQueue", IsDeleteFromQueue);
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
    fields("HudBlocked", HudBlocked);
    fields("TopHudHidden", TopHudHidden);
    fields("SecondaryPanelsBlocked", SecondaryPanelsBlocked);
    fields("OpenTimeWidget", OpenTimeWidget);
    fields("OpenControlButtons", OpenControlButtons);
    fields("OpenManagementButtons", OpenManagementButtons);
    fields("HideTopLeftNotifications", HideTopLeftNotifications);
}

void TutorialActionData_ModifyCamera::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("SwitchToDefaultState", SwitchToDefaultState);
    fields("ReturnToPrevPos", ReturnToPrevPos);
    fields("SwitchToTargetState", SwitchToTargetState);
    fields("TargetId", TargetId);
    fields("SwitchToFollowState", SwitchToFollowState);
    fields("TargetCharacterId", TargetCharacterId);
    fields("FollowDelay", FollowDelay);
}

void TutorialActionData_ToggleInput::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("InputActive", InputActive);
}

void TutorialActionData_SpawnGuest::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("WaitTillCheckin", WaitTillCheckin);
    fields("GuestTutorialId", GuestTutorialId);
    fields("PositionId", PositionId);
    fields("GuestType", GuestType);
    fields("CustomCharacter", CustomCharacter);
}

void TutorialActionData_GuestCommand::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("GuestId", GuestId);
    fields("Command", Command);
    fields("WaitUntilComplete", WaitUntilComplete);
    fields("UseTeleport", UseTeleport);
    fields("GoToPositionId", GoToPositionId);
    fields("SpeechBubbleType", SpeechBubbleType);
    fields("GuestTeamType", GuestTeamType);
}

void TutorialActionData_ToggleCharacterDecisionAi::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("CharacterTutorialId", CharacterTutorialId);
    fields("DecisionAiActive", DecisionAiActive);
}

void TutorialActionData_ServiceSpeed::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("GuestId", GuestId);
    fields("TimeScale", TimeScale);
}

void TutorialActionData_ModifyGuestResource::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("GuestId", GuestId);
    fields("ResourceType", ResourceType);
    fields("Amount", Amount);
}

void TutorialActionData_ProduceResourceIncome::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("BuildingId", BuildingId);
    fields("GuestId", GuestId);
}

void TutorialActionData_TeleportWorkerToWorkerPlace::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("BuildingType", BuildingType);
}

void TutorialActionData_BlockGuestAutoSpawn::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("SpawnBlocked", SpawnBlocked);
    fields("DestroyExistingGuests", DestroyExistingGuests);
}

void TutorialActionData_ModifyTime::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("ToggleTimeRunning", ToggleTimeRunning);
    fields("TimeRuns", TimeRuns);
    fields("SetTime", SetTime);
    fields("Time", Time);
    fields("SetTimeForWorkingHoursIfNotInBounds", SetTimeForWorkingHoursIfNotInBounds);
    fields("BuildingType", BuildingType);
}

void TutorialActionData_ModifyBuildingSigns::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("ServiceBuildingSingsBlocked", ServiceBuildingSingsBlocked);
}

void TutorialActionData_ToggleSaving::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("SavingDisabled", SavingDisabled);
    fields("CanToggleMerge", CanToggleMerge);
    fields("MergeSavingDisabled", MergeSavingDisabled);
}

void TutorialActionData_TogglePassiveSpending::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("IsPassiveSpendingDisabled", IsPassiveSpendingDisabled);
}

void TutorialActionData_SetCurrency::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("Type", Type);
    fields("IfBelow", IfBelow);
    fields("Amount", Amount);
}

void TutorialActionData_SetResource::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("Type", Type);
    fields("IfBelow", IfBelow);
    fields("Amount", Amount);
}

void TutorialActionData_AddResource::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("Type", Type);
    fields("Amount", Amount);
}

void TutorialActionData_AddGoldForPurchase::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("AlwaysGiveGold", AlwaysGiveGold);
    fields("BuildingId", BuildingId);
    fields("UpgradeId", UpgradeId);
    fields("AdditionalSoft", AdditionalSoft);
}

void TutorialActionData_ToggleSceneObject::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("EnableObject", EnableObject);
    fields("IsTogglingManager", IsTogglingManager);
    fields("GuestTutorialId", GuestTutorialId);
    fields("ObjectId", ObjectId);
}

void TutorialActionData_MergeBase::Describe(Fields& fields) {
    TutorialActionData::Describe(fields);
    fields("ElementType", ElementType);
    fields("ClarifyType", ClarifyType);
    fields("Level", Level);
}

MergeSpawnData TutorialActionData_MergeBase::GetOriginalData() const {
    return {.ElementType = ElementType, .ClarifyType = ClarifyType, .Level = Level};
}

void TutorialActionData_MergeSpawn::Describe(Fields& fields) {
    TutorialActionData_MergeBase::Describe(fields);
    fields("FtueSpawnId", FtueSpawnId);
    fields("SpawnedElementType", SpawnedElementType);
    fields("SpawnedClarifyType", SpawnedClarifyType);
    fields("SpawnedLevel", SpawnedLevel);
}

} // namespace Source
