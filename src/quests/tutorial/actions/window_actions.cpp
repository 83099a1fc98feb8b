/*
 * Carries out the steps that reach the player through windows: dialogues, requests for a click,
 * waits for popups and changes to the HUD. Waiting actions show a window, start a routine or add a
 * listener in `Begin`, and end through `Finish`, called directly or handed out as `Finisher()`.
 * The click request and the scroll first let a frame pass and wait for `BundlesWindowGone`, and
 * only then look up their element. Where a target is checked and found missing, the step logs it
 * and finishes, so that the tutorial goes on.
 */
#include "quests/tutorial/actions/window_actions.h"

#include "events/locations/fishing_location_special_logic.h"
#include "events/locations/location_event_reward_system.h"
#include "events/locations/wizardry_location_special_logic.h"
#include "presentation/buildings/building_view.h"
#include "presentation/hints/hint_click_service.h"
#include "presentation/locations/location_view.h"
#include "presentation/menus/building_selection_service.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "quests/tutorial/tutorial_module.h"
#include "quests/tutorial/tutorial_system.h"
#include "quests/tutorial/views/tutorial_ask_click_window.h"
#include "quests/tutorial/views/tutorial_dialogue_window.h"
#include "screens/hud/ingame_hud.h"
#include "screens/hud/ingame_top_hud.h"
#include "services/prompts/gdpr_window.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/locations_cache_system.h"

namespace Source {

namespace {

Handle<IPopup> WindowOf(PopupType type) { return PopupManager::Instance()->GetPopupByType(type); }

Handle<TutorialDialogueWindow> DialogueWindow() {
    return WindowOf(PopupType::TutorialWindow).As<TutorialDialogueWindow>();
}

Handle<TutorialAskClickWindow> AskClickWindow() {
    return WindowOf(PopupType::TutorialAskClickWindow).As<TutorialAskClickWindow>();
}

void AskForClick(const TutorialAskClickWindowData& data) {
    AskClickWindow()->Show();
    AskClickWindow()->Set(data);
}

Shared<WizardryLocationSpecialLogic> WizardryLogic() {
    return Get::Service<LocationSpecialLogicService>()
        ->GetSpecialLogic(LocationType::WizardryEvent)
        .As<WizardryLocationSpecialLogic>();
}

// The school's milestones, shown as those of an event that runs; none before the school opens.
PopupArgument RunningSchoolOrigin() {
    const auto rewards = Get::Service<LocationEventRewardSystem>();
    rewards->UpdateHud();
    const auto school = Get::Service<LocationsCacheSystem>()->GetData(LocationType::WizardryEvent);
    const auto origin = school ? rewards->GetViewOrigin(school->Id) : nullptr;
    // Covers both a missing school record and a school that has no origin; the caller then gets an
    // empty argument.
    if (!origin) return {};
    origin->WindowState.SetValue(LocationEventWindowState::EventStartedAndIsOn);
    return origin;
}

Shared<FishingLocationSpecialLogic> FishingLogic() {
    return Get::Service<LocationSpecialLogicService>()
        ->GetSpecialLogic(LocationType::FishingEvent)
        .As<FishingLocationSpecialLogic>();
}

void ReportMissingWindow(PopupType type) {
    Log::Error(Format("[Tutorial] Window '{0}' not found. AskClickInWindow skipped.", type));
}

} // namespace

// The dialogue is held back while the consent window is asking; otherwise it is shown within this
// call.
void TutorialAction_ShowDialogue::Begin() {
    if (GDPRWindow::IsAsking())
        _waitingForConsent = Run(this, ShowAfterConsent());
    else
        Show();
}

Routine TutorialAction_ShowDialogue::ShowAfterConsent() {
    co_await Until([] { return !GDPRWindow::IsAsking(); });
    // Checked after the wait, because the step may have ended meanwhile and its dialogue would
    // then appear for nothing.
    if (IsWaiting()) Show();
}

void TutorialAction_ShowDialogue::Show() {
    TutorialDialogueWindowArgs args{.DialogueData = Data};
    // Without a pointer no element is looked up and `PointerData` keeps its defaults.
    if (Data->HasPointer) {
        args.PointerData = {.TutorElement = Get::Service<TutorialSystem>()->GetTutorialElement(
                                Data->TutorialElementType),
                            .PointerFlippedHoriz = Data->PointerFlippedHorizontally,
                            .PointerFlippedVert = Data->PointerFlippedVertically,
                            .ShowTapCircle = Data->ShowTapCircle};
    }
    PopupManager::Instance()->HidePopupByType(PopupType::SpeedUpWindow);
    DialogueWindow()->Show();
    DialogueWindow()->Set(args);
    DialogueWindow()->OnNextContinue.Add(Finisher());
}

// Goes through the window instead of calling `Finish`, so the end of the step is left to the
// dialogue's `OnNextContinue`.
void TutorialAction_ShowDialogue::CheatExecute() { DialogueWindow()->Continue(); }

void TutorialAction_AskClickInWindow::Begin() {
    // Has to come before the routine starts, because `FindElement` reads the window's root without
    // a check of its own.
    if (!WindowOf(Data->PopupType)) {
        ReportMissingWindow(Data->PopupType);
        return Finish();
    }
    // Without an argument the window is not opened here and is used in the state it is in.
    if (!Data->WindowArgument.empty())
        PopupManager::Instance()->ShowPopup(Data->PopupType, Data->WindowArgument);
    _asking = Run(this, Ask());
}

// A request that has not been made yet must not appear after the tutorial has stopped.
void TutorialAction_AskClickInWindow::CheatExecute() {
    // Once `Ask` has run to its end, the request is on screen and its own button ends the step.
    // Before that there is no button to press, so the routine is stopped and the step finished
    // here.
    if (!_asking.IsRunning()) return AskClickWindow()->Btn_Continue();
    _asking.Stop();
    Finish();
}

Routine TutorialAction_AskClickInWindow::Ask() {
    // Keeps the lookup out of the frame in which `Begin` may have opened the window.
    co_await NextFrame();
    co_await BundlesWindowGone();
    const Handle<TutorialElement> element = FindElement();
    // With nothing to point at, no click is asked for. `FindElement` has already logged the failed
    // search.
    if (!element) co_return Finish();
    AskForClick({.ContinueCallback = Finisher(),
                 .PointerData = {.TutorElement = element,
                                 .PointerFlippedHoriz = Data->PointerFlippedHorizontally,
                                 .PointerFlippedVert = Data->PointerFlippedVertically}});
}

// Searches twice: first through the tutorial system, then through the window's nodes with the
// inactive ones included. A hit in the second search is switched on, so that the pointer does not
// aim at a hidden element.
Handle<TutorialElement> TutorialAction_AskClickInWindow::FindElement() const {
    const TutorialElementType type = Data->TutorialElementType;
    // An entry for the current location wins over the general argument: with an entry for location
    // A alone, A uses it and location B uses `CollectionArgument`.
    const std::string argument = Data->LocDependentArg.GetOr(
        Get::ViewVars().CurrentLocationId.Value(), Data->CollectionArgument);
    if (const auto enabled = Get::Service<TutorialSystem>()->GetTutorialElement(type, argument))
        return enabled;

    Log::Error(Format("Forcing tutorial element search {0} {1}", type, argument));
    const auto elements =
        WindowOf(Data->PopupType)->Root().GetComponentsBelow<TutorialElement>(Inactive::Include);
    const Handle<TutorialElement> found = elements.FirstOrDefault([&](const auto& element) {
        // A blank argument accepts the first element of the type; otherwise `CollectionArg` must
        // match as well.
        return element->ElementType() == type &&
               (IsBlank(argument) || element->CollectionArg == argument);
    });
    if (found) found->GetNode().SetActive(true);
    return found;
}

void TutorialAction_AskSelectBuilding::Begin() {
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(Data->BuildingId);
    if (!view) {
        Log::Error("[Tutorial] Building '" + Data->BuildingId +
                   "' not found. AskSelectBuilding skipped");
        return Finish();
    }
    const auto selection = Get::Service<BuildingSelectionService>();
    selection->SetPermittedBuilding(Data->BuildingId);
    // In place before the click is asked for, since the step ends on the selection and not on the
    // click itself.
    selection->OnNextSelection.Add(this, &TutorialAction_AskSelectBuilding::OnSelected);

    // A temporary node that gives the pointer something to aim at in the world. `OnSelected`
    // destroys it.
    _marker = Node::Create("TutorialTarget");
    _marker->SetPosition(TargetPoint(*view));
    const auto element = _marker->AddComponent<TutorialElement>();
    element->IsWorld = true;
    AskForClick({.ContinueCallback = {this, [this] { Select(false); }},
                 .PointerData = {.TutorElement = element}});
}

// The pointer's button comes here. It only publishes the selection event; finishing is left to
// `OnSelected`.
void TutorialAction_AskSelectBuilding::Select(bool forceCamera) const {
    // Looked up again instead of being kept from `Begin`, because the view may have gone since;
    // then nothing is published.
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(Data->BuildingId);
    if (view)
        ViewEventBus::Publish(EventBuildingViewSelection{.View = view, .ForceCamera = forceCamera});
}

void TutorialAction_AskSelectBuilding::OnSelected() {
    // Takes back the permission set in `Begin`, so that the limit to one building does not outlive
    // the step.
    Get::Service<BuildingSelectionService>()->SetPermittedBuilding({});
    // The building may have been selected in another way than through the pointer's button.
    if (AskClickWindow()->IsShowed()) AskClickWindow()->Hide();
    if (_marker) _marker->Destroy();
    Finish();
}

// The record's own position wins. The building's position serves both when no id is given and when
// the lookup returns null.
Vec3 TutorialAction_AskSelectBuilding::TargetPoint(const BuildingView& view) const {
    const Handle<LocationView>& location =
        Get::Service<LocationLoadService>()->CurrentLocationView();
    const Handle<Node> custom = Data->CustomSignPosId.empty()
                                    ? nullptr
                                    : location->GetSpecialPositionTransform(Data->CustomSignPosId);
    return custom ? custom->Position() : view.GetNode().Position();
}

void TutorialAction_ScrollToElement::Begin() {
    // Only `None` is turned away. The window itself is not looked up, because the element comes
    // from the tutorial system.
    if (Data->PopupType == PopupType::None) {
        ReportMissingWindow(Data->PopupType);
        return Finish();
    }
    Run(this, Scroll());
}

Routine TutorialAction_ScrollToElement::Scroll() {
    co_await NextFrame();
    co_await BundlesWindowGone();
    const auto element = Get::Service<TutorialSystem>()->GetTutorialElement(
        Data->TutorialElementType, Data->CollectionArgument);
    // A missing element is logged and the step still finishes, so the tutorial is not held up.
    element ? element->ScrollToMe() : Log::Error("Can't scroll to null element");
    Finish();
}

// Waits for the next close event, so the window has to exist by now, and one that was closed
// earlier does not count.
void TutorialAction_WaitPopup::Begin() {
    WindowOf(Data->PopupType)->OnClosePopup.Add(this, &TutorialAction_WaitPopup::OnClosed);
}

void TutorialAction_WaitPopup::OnClosed() {
    // Removed before finishing, so that a later closing of the same window does not end this step
    // again.
    WindowOf(Data->PopupType)->OnClosePopup.RemoveAllOf(this);
    Finish();
}

void TutorialAction_WaitShowPopup::Begin() {
    // A window that is queued counts as well as one on screen, so that a name window is not opened
    // a second time.
    const bool isWaiting = Get::Service<PopupQueueService>()->IsPopupInQueue(Data->PopupType) ||
                           PopupManager::Instance()->IsPopupShowed(Data->PopupType);
    if (Data->IsNeedToShow && !isWaiting) {
        // Opening is provided for the two name windows alone. For other types `IsNeedToShow`
        // changes nothing and the step simply waits.
        if (Data->PopupType == PopupType::WizardrySchoolNameWindow) {
            if (const auto logic = WizardryLogic()) logic->OpenSchoolNameWindow();
        }
        if (Data->PopupType == PopupType::FishingResortNameWindow) {
            if (const auto logic = FishingLogic()) logic->OpenResortNameWindow();
        }
    }
    // Asked after the opening above: if the window is already up, from there or from earlier,
    // there may be no further show event to wait for.
    if (PopupManager::Instance()->IsPopupShowed(Data->PopupType)) return Finish();
    WindowOf(Data->PopupType)->OnShowPopup.Add(this, &TutorialAction_WaitShowPopup::OnShown);
}

// Drops the listener before finishing, as the window may be shown again long after this step.
void TutorialAction_WaitShowPopup::OnShown() {
    WindowOf(Data->PopupType)->OnShowPopup.RemoveAllOf(this);
    Finish();
}

void TutorialAction_ForceOpenPopupWithArgs::Act() {
    // Done before the window is shown, so that the queue does not bring up the same window again
    // afterwards.
    if (Data->IsDeleteFromQueue)
        Get::Service<PopupQueueService>()->RemoveFromQueue(Data->PopupType);
    // Windows without a branch below are shown with this empty argument, as is a name window whose
    // location logic is null.
    PopupArgument args;
    if (Data->PopupType == PopupType::WizardrySchoolNameWindow) {
        if (const auto logic = WizardryLogic()) args = logic->GetSchoolNameWindowArgs();
    } else if (Data->PopupType == PopupType::WizardryLocationEventWindow) {
        // The event's window, as for a player who stands in the running event.
        const auto rewards = Get::Service<LocationEventRewardSystem>();
        rewards->UpdateHud();
        const auto info =
            Get::Service<LocationsCacheSystem>()->GetData(LocationType::WizardryEvent);
        const auto origin = info ? rewards->GetViewOrigin(info->Id) : nullptr;
        if (origin) {
            origin->WindowState.SetValue(LocationEventWindowState::EventStartedAndIsOn);
            args = Shared<EventGoalStateViewOrigin>(origin);
        }
    }
    if (Data->PopupType == PopupType::WizardryLocationEventWindow) args = RunningSchoolOrigin();
    if (Data->PopupType == PopupType::FishingResortNameWindow) {
        if (const auto logic = FishingLogic()) args = logic->GetResortNameWindowArgs();
    }
    WindowOf(Data->PopupType)->Show(args);
}

void TutorialAction_CloseWindows::Act() { PopupManager::Instance()->CloseAllEscapables(); }

void TutorialAction_MiscAction::Act() {
    // Other kinds of action are ignored here without a message.
    if (Data->Action != TutorialMiscSimpleActionType::ShowHintOnMultiUpgradesToggle) return;
    Get::Service<HintClickService>()->ShowClickHint(
        NameOf(HintClickElementType::MultiUpgradesToggle));
}

void TutorialAction_ModifyHud::Act() {
    const auto hud = WindowOf(PopupType::IngameHud).As<IngameHud>();
    // The top HUD may be absent. Its blocker and visibility are then left alone, while the rest of
    // the record is still applied.
    if (const Handle<IngameTopHud> top = hud->TopHud.Value()) {
        top->SetTutorialBlockerActive(Data->HudBlocked);
        top->GetNode().SetActive(!Data->TopHudHidden);
    }
    Data->SecondaryPanelsBlocked ? hud->BlockSecondaryPanels(TutorialBlocker())
                                 : hud->UnblockSecondaryPanels(TutorialBlocker());
    // The `Open` flags only switch things on: a false one leaves its group as it is. Panels and
    // notifications, in contrast, follow the record's value on each run, so a record that leaves
    // those flags false releases the panels and shows the notifications.
    if (Data->OpenTimeWidget) hud->ToggleTimeWidgetRoot(true);
    if (Data->OpenControlButtons) hud->ToggleControlButtonsRoot(true);
    if (Data->OpenManagementButtons) hud->ToggleManagementButtonsRoot(true);
    hud->ShowTopLeftNotifications(!Data->HideTopLeftNotifications);
}

} // namespace Source
