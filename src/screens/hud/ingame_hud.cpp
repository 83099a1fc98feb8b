/*
 * Runs the main HUD: it owns the top strip made for the current location type, and shows or hides
 * buttons, panels and night objects as view variables change. OnShow reads the night interval,
 * then subscribes and adds the listeners; OnHide takes them off through StopListening. The strip
 * is held in TopHud, and many of the methods reach through it to their widgets. Panels can be
 * blocked by several callers at once, and the set of blockers outlives any one strip. Button
 * clicks publish requests on the view event bus.
 */
#include "screens/hud/ingame_hud.h"

#include "cards/model/egg_events.h"
#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "online/api_service.h"
#include "presentation/model/view_common_vars.h"
#include "screens/hud/ingame_top_hud.h"
#include "services/cross_promo/cross_promo_button_widget.h"
#include "shop/model/iap_events.h"
#include "shop/widgets/marketing_button_group.h"
#include "ui/model/popup_events.h"
#include "ui/windows/window_openers.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Source {

void IngameHud::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_managementButtonsRoot", _managementButtonsRoot);
    HARTHOLD_FIELDS(fields, _secondaryPanels, _workingAtNightObjects);
    fields.Optional("_piggyBankButton", _piggyBankButton);
    fields.Optional("_eggButton", _eggButton);
    fields.Optional("_marketingButtonGroup", _marketingButtonGroup);
    fields.Required("_settingsButton", _settingsButton);
    fields.Optional("_crossPromoButton", _crossPromoButton);
    fields.Required("_topHudContainer", _topHudContainer);
    fields.Handler("OnQuestsButtonClicked", &IngameHud::OnQuestsButtonClicked);
    fields.Handler("ShowEggWindow", &IngameHud::ShowEggWindow);
    fields.Handler("OnInventoryButtonPressed", &IngameHud::OnInventoryButtonPressed);
}

void IngameHud::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // A second showing without a hiding must not listen twice.
    StopListening();
    // The first location has loaded before the HUD appears.
    const auto locations = Get::Service<LocationLoadService>();
    // The interval is read before the GameDayTime listener is added below, because
    // UpdateStateNightObjects judges the time by it. With no current location, the interval stays
    // as it was.
    if (!locations->CurrentLocationId().empty())
        NightInterval = locations->CurrentLocationInfo()->NightSkipInterval;

    Subscribe<EventIapItemPurchased>(&IngameHud::UpdateStateManagerObjects, true);
    Subscribe(&IngameHud::OnLocationLoaded, true);
    UpdateSettingsWindow();
    const ViewCommonVars& vars = Get::ViewVars();
    vars.CurrentLocationType.AddListener(this, &IngameHud::InstantiateTopHud, true);
    vars.GameDayTime.AddListener(this, &IngameHud::UpdateStateNightObjects, true);
    vars.IsActiveCrossPromo.AddListener(this, &IngameHud::UpdateCrossPromoButton, true);
    // The egg button shows while there is an egg to warm or to crack.
    vars.EggView.AddListener(
        this,
        [this](const Handle<EggView>& egg) { SetActiveSafe(_eggButton, static_cast<bool>(egg)); },
        true);
}

void IngameHud::OnHide() {
    AbstractPopupBase::OnHide();
    StopListening();
}

// Undoes what OnShow sets up: first the event subscriptions, then the listeners on each view
// variable. A variable that OnShow starts listening to needs its removal here as well.
void IngameHud::StopListening() {
    ReleaseDisableSubscriptions();
    const ViewCommonVars& vars = Get::ViewVars();
    vars.CurrentLocationType.RemoveListenersOf(this);
    vars.GameDayTime.RemoveListenersOf(this);
    vars.IsActiveCrossPromo.RemoveListenersOf(this);
    vars.EggView.RemoveListenersOf(this);
}

void IngameHud::OnLocationLoaded(const EventLocationLoaded& e) {
    UpdateStateManagerObjects();
    NightInterval = e.Info->NightSkipInterval;
}

void IngameHud::InstantiateTopHud(LocationType type) {
    // A strip of the right type is kept, so showing the HUD again or moving to a location of the
    // same type does not rebuild it.
    if (TopHud.Value() && TopHud.Value()->LocationType == type) return;
    DestroyTopHud();
    const Handle<Node> original =
        Get::Settings().EventSettings->TopHudDictionary.GetTopHudPrefab(type);
    TopHud.SetValue(Instantiate(original, _topHudContainer)->GetComponent<IngameTopHud>());
    // Blockers added under the former strip still count, so the new one starts with its secondary
    // panels hidden if any remain.
    SetActiveSafe(TopHud.Value()->SecondaryPanels, _secondaryPanelsBlockers.IsEmpty());
}

// TopHud keeps its old handle here; InstantiateTopHud sets the new one right after.
void IngameHud::DestroyTopHud() {
    const Handle<IngameTopHud> strip = TopHud.Value();
    if (!strip) return;
    if (strip->HudEventMilestonePanel) strip->HudEventMilestonePanel->Set(nullptr);
    strip->GetNode().SetActive(false);
    strip->GetNode().Destroy();
}

void IngameHud::UpdateStateNightObjects(TimeSpan time) {
    const bool isNight = NightInterval.IsInInterval(time);
    for (const Handle<Node>& object : _workingAtNightObjects) SetActiveSafe(object, isNight);
}

// Called from OnShow, so a change in whether the API is enabled takes effect at the next showing.
void IngameHud::UpdateSettingsWindow() {
    _settingsButton->TargetsType = {Get::Service<BackendApi::ApiService>()->IsApiEnabled()
                                        ? PopupType::SettingsWindowWithBackend
                                        : PopupType::SettingsWindow};
}

void IngameHud::UpdateCrossPromoButton(bool isActive) {
    if (_crossPromoButton) _crossPromoButton->Set(isActive);
}

void IngameHud::UpdateStateManagerObjects() {
    if (_marketingButtonGroup) _marketingButtonGroup->UpdateStateManagerObjects();
}

// Blockers are told apart by address alone, and the pointer is not followed. If A and B both
// block, removing A leaves the panels hidden and removing B brings them back.
void IngameHud::BlockSecondaryPanels(const void* blocker) {
    if (!blocker) return;
    _secondaryPanelsBlockers.Add(blocker);
    ToggleSecondaryPanels(false);
}

void IngameHud::UnblockSecondaryPanels(const void* blocker) {
    // The removal must succeed too, so a caller that was not blocking cannot toggle the panels.
    if (_secondaryPanelsBlockers.Remove(blocker) && _secondaryPanelsBlockers.IsEmpty())
        ToggleSecondaryPanels(true);
}

// Needs a strip to exist, since it reads through TopHud without a check. The same holds for the
// time widget and control button toggles below.
void IngameHud::ToggleSecondaryPanels(bool active) {
    for (const Handle<UIElement>& panel : _secondaryPanels) panel->Toggle(active);
    SetActiveSafe(TopHud.Value()->SecondaryPanels, active);
}

void IngameHud::ToggleTimeWidgetRoot(bool active) {
    TopHud.Value()->GameTimeWidgetRoot->Toggle(active);
}

void IngameHud::ToggleControlButtonsRoot(bool active) {
    TopHud.Value()->ControlButtonsRoot->Toggle(active);
}

void IngameHud::ToggleManagementButtonsRoot(bool active) { _managementButtonsRoot->Toggle(active); }

void IngameHud::ShowTopLeftNotifications(bool active) {
    const Handle<IngameTopHud>& strip = TopHud.Value();
    // Unlike those toggles, this may be called before there is a strip, or with one that has no
    // such panel.
    if (strip && strip->TopLeftNotifications) strip->TopLeftNotifications->Toggle(active, true);
}

// The point belongs to the current strip and goes with it when the location type changes, so ask
// for it again rather than keep the reference.
RectTransform& IngameHud::CurrencySoftRewardPoint() const {
    return *TopHud.Value()->CurrencySoftRewardPoint;
}

RectTransform& IngameHud::CurrencyHardRewardPoint() const {
    return *TopHud.Value()->CurrencyHardRewardPoint;
}

Handle<HudEventMilestonePanel> IngameHud::HudEventMilestonePanel() const {
    return TopHud.Value()->HudEventMilestonePanel;
}

void IngameHud::OnQuestsButtonClicked() {
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::QuestLogWindow});
}

void IngameHud::ShowEggWindow() { ViewEventBus::Publish(EventEggShowPopup{}); }

void IngameHud::OnInventoryButtonPressed() {
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::InventoryWindow});
}

} // namespace Source
