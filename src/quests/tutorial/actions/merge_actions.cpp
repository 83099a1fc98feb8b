/*
 * Runs the merge board's tutorial steps, from freezing the pieces to calling back. `Execute` locks
 * the board, lets the derived action subscribe to its events and starts a routine that waits for
 * the board's window and then calls `ShowPointer`. A matching event, or a search that finds too
 * few pieces, leads to `CompleteAction`, which releases everything before it calls back. Closing
 * the window just takes the hand away and starts the wait again, while a stopped tutorial releases
 * without a callback. `_onComplete` doubles as the mark of a run in progress.
 */
#include "quests/tutorial/actions/merge_actions.h"

#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_service.h"
#include "merge/tutorial/merge_tutorial_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "merge/windows/extras/merge_tutorial_window.h"
#include "quests/model/tutorial_common_vars.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

Handle<Node> NodeOf(const Handle<MergeElementBaseView>& view) {
    return view ? Handle<Node>(&view->GetNode()) : nullptr;
}

} // namespace

void TutorialAction_MergeBase::Execute(Action<> onComplete) {
    // A run that the tutorial's stop cut short has already let go of everything.
    if (_onComplete) Release();
    // Set before `Subscribe`, because `CompleteAction` ignores calls while this is empty.
    _onComplete = std::move(onComplete);
    _tutorialService = Get::Service<MergeTutorialService>();
    _tutorialService->SetElementsLocked(true);
    // A stopped tutorial gives up the board, without calling back.
    if (Get::TutorialVars().IsTutorialActive.Value())
        Get::TutorialVars().IsTutorialActive.AddListener(
            this, [this](bool isActive) { OnTutorialActive(isActive); }, false);
    // Comes before the wait for the window, so a matching event can complete the step even if the
    // hand was never shown.
    Subscribe();
    _pointing = Run(this, WaitForBoard(false));
}

Routine TutorialAction_MergeBase::WaitForBoard(bool isClosing) {
    const auto isBoardShown = [] {
        return PopupManager::Instance()->IsPopupShowed(PopupType::MergeWindow);
    };
    // The frame's pause keeps `ShowPointer`, and a completion that it may cause, out of the call
    // to `Execute`.
    co_await NextFrame();
    // A closing window counts as shown until it has gone.
    if (isClosing) co_await Until([isBoardShown] { return !isBoardShown(); });
    co_await Until(isBoardShown);
    Get::TutorialVars().IsWaitingOffScreen = false;
    _mergeWindow = PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    // `OnBoardClosed` and `Release` both remove this handler, so reopening the board does not
    // stack several of them.
    _mergeWindow->OnClosePopup.Add(this, [this](PopupType) { OnBoardClosed(); });
    ShowPointer();
}

// The hand would point at nothing over the map; it comes back with the board. Until then the
// other windows answer the back key again.
void TutorialAction_MergeBase::OnBoardClosed() {
    _mergeWindow->OnClosePopup.RemoveAllOf(this);
    PopupManager::Instance()->HidePopupByType(PopupType::MergeTutorialWindow);
    Get::TutorialVars().IsWaitingOffScreen = true;
    _pointing = Run(this, WaitForBoard(true));
}

void TutorialAction_MergeBase::CompleteAction() {
    // A further event after the end, or one after a stopped tutorial, finds `_onComplete` empty
    // and changes nothing.
    if (!_onComplete) return;
    Release();
    // Emptied before the call, so a callback that starts this action again keeps its new
    // `_onComplete`.
    std::exchange(_onComplete, {})();
}

// Shared by completion, a stopped tutorial and a restart. `_mergeWindow` is still null if the step
// ends before the board was first shown, hence the check.
void TutorialAction_MergeBase::Release() {
    Unsubscribe();
    _tokens.Release();
    _pointing.Stop();
    if (_mergeWindow) _mergeWindow->OnClosePopup.RemoveAllOf(this);
    Get::TutorialVars().IsTutorialActive.RemoveListenersOf(this);
    PopupManager::Instance()->HidePopupByType(PopupType::MergeTutorialWindow);
    if (_tutorialService) _tutorialService->SetElementsLocked(false);
    Get::TutorialVars().IsWaitingOffScreen = false;
}

void TutorialAction_MergeBase::OnTutorialActive(bool isActive) {
    // Only the change to inactive ends the run, and only while one is in progress.
    if (isActive || !_onComplete) return;
    Release();
    _onComplete = {};
}

List<Shared<MergeElement>> TutorialAction_MergeBase::FindElements() const {
    return _tutorialService->GetElementsForTutorial(Data->GetOriginalData());
}

// Null until the board's window has been found, so callers pass the result through `NodeOf` or
// check it.
Handle<MergeElementBaseView> TutorialAction_MergeBase::ViewOf(const MergeElement& element) const {
    return _mergeWindow ? _mergeWindow->FieldView()->GetViewAt(element.Index) : nullptr;
}

void TutorialAction_MergeBase::ShowHand(const MergeTutorialWindowData& data) const {
    PopupManager::Instance()->ShowPopup(PopupType::MergeTutorialWindow, data);
}

// All three values must agree exactly; a piece without a clarify type counts as one with an empty
// string.
bool TutorialAction_MergeBase::IsPiece(const MergeElement& element, MergeElementType type,
                                       const std::string& clarifyType, int level) {
    return element.ElementType() == type && element.ClarifyType().value_or("") == clarifyType &&
           element.Level == level;
}

void TutorialAction_MergeElements::Subscribe() {
    Listen<EventMergeElementMerged>([this](const EventMergeElementMerged& e) {
        // The result of a merge is one level above the pair: for a record with `Level` 2, a merged
        // piece of level 3 completes the step.
        if (e.Element && IsPiece(*e.Element, Data->ElementType, Data->ClarifyType, Data->Level + 1))
            CompleteAction();
    });
    _inputService = Get::Service<MergeInputService>();
    _inputService->OnDragStartEndState.Add(this, &TutorialAction_MergeElements::OnDragStartEnd);
}

void TutorialAction_MergeElements::ShowPointer() {
    const List<Shared<MergeElement>> elements = FindElements();
    // A drag needs two ends. With fewer pieces the step logs and completes, rather than leaving
    // the player before a frozen board.
    if (elements.Count() < 2) {
        Log::Error("CHECK MERGE TUTORIAL for merge");
        return CompleteAction();
    }
    // Keeps null entries for pieces without a view, which is why the drag handler tests each view.
    _views = elements.Select([this](const Shared<MergeElement>& e) { return ViewOf(*e); });
    if (!_tutorialWindow)
        _tutorialWindow = PopupManager::Instance()->GetPopupByType<MergeTutorialWindow>(
            PopupType::MergeTutorialWindow);
    ShowHand({.From = NodeOf(_views[0]), .To = NodeOf(_views[1])});
}

void TutorialAction_MergeElements::Unsubscribe() {
    if (_inputService) _inputService->OnDragStartEndState.RemoveAllOf(this);
    _views.Clear();
}

// While a piece is held, the hand rests on the piece to drop it on.
void TutorialAction_MergeElements::OnDragStartEnd(const Shared<MergeElement>& element,
                                                  bool isDragStart) {
    // Pieces of another kind or level are ignored, so dragging one leaves the hand as it is.
    if (!element || !_tutorialWindow || _views.IsEmpty() ||
        !IsPiece(*element, Data->ElementType, Data->ClarifyType, Data->Level))
        return;
    // With A and B shown, holding A picks the view of B; holding a third equal piece picks the
    // first view that exists.
    const Handle<MergeElementBaseView> target = _views.FirstOrDefault(
        [&](const Handle<MergeElementBaseView>& view) { return view && view->Data != element; });
    _tutorialWindow->ShowDrag(!isDragStart, NodeOf(target));
}

void TutorialAction_MergeSelect::Subscribe() {
    Listen<EventMergeElementSelected>([this](const EventMergeElementSelected& e) {
        if (!e.Element || e.Element->ElementType() != Data->ElementType ||
            e.Element->Level != Data->Level)
            return;
        // A blank `ClarifyType` in the record accepts any piece of the right type and level,
        // unlike `IsPiece`, where an empty string matches only a missing or empty one.
        if (IsBlank(Data->ClarifyType) || e.Element->ClarifyType() == Data->ClarifyType)
            CompleteAction();
    });
}

void TutorialAction_MergeSelect::ShowPointer() {
    const List<Shared<MergeElement>> elements = FindElements();
    if (elements.IsEmpty()) {
        Log::Error("CHECK MERGE TUTORIAL for selection");
        return CompleteAction();
    }
    ShowHand({.From = NodeOf(ViewOf(*elements[0]))});
}

void TutorialAction_MergeSpawn::Subscribe() {
    // Looks at the dropped piece alone, not at the spawner that it came from.
    Listen<EventMergeElementSpawned>([this](const EventMergeElementSpawned& e) {
        if (e.Element && IsPiece(*e.Element, _spawn->SpawnedElementType, _spawn->SpawnedClarifyType,
                                 _spawn->SpawnedLevel))
            CompleteAction();
    });
}

void TutorialAction_MergeSpawn::ShowPointer() {
    const List<Shared<MergeElement>> elements = FindElements();
    if (elements.IsEmpty()) {
        Log::Error("CHECK MERGE TUTORIAL for spawn");
        return CompleteAction();
    }
    if (!IsBlank(_spawn->FtueSpawnId)) {
        const auto tables = Get::Service<MergeService>()->GetFtueSpawns();
        const auto table = tables.FirstOrDefault([&](const MergeFtueSpawnEconomy& candidate) {
            return candidate.SpawnTableId == _spawn->FtueSpawnId;
        });
        const auto spawner = elements[0].As<MergeSpawner>();
        // `FirstOrDefault` gives a default table when no id matches, so the id is compared once
        // more before the spawner receives it.
        if (spawner && table.SpawnTableId == _spawn->FtueSpawnId)
            spawner->SetFtueSpawnFromTutorial(table);
    }
    ShowHand({.From = NodeOf(ViewOf(*elements[0]))});
}

void TutorialAction_ModifyMergeEnergy::Act() {
    Get::Service<MergeEnergyService>()->SetTutorialEnergy();
}

} // namespace Source
