/*
 * Handles taps on a reward chest and on an offer in the world, both by publishing view events. The
 * chest builds its id from the location's name and follows the flag stored under that id, which
 * decides whether it looks full or empty. A tap only requests the reward; the effect and the
 * flying coins wait for the event that it was taken. `OnDisable` undoes the listeners of
 * `OnEnable`, and needs the id to find the flag.
 */
#include "presentation/signs/world_click_objects.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/animator.h"
#include "engine/stage/collider.h"
#include "engine/stage/particle_system.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/model/view_common_vars.h"
#include "screens/model/screen_events.h"
#include "services/model/ads_events.h"
#include "state/model/events/income_events.h"

namespace Source {

namespace {

constexpr float CoinFlightSeconds = 1.2f;

// Called twice for each change, with opposite flags, so that one look goes off as the other comes
// on.
void ShowChestState(const List<Handle<Node>>& objects, const List<Handle<ParticleSystem>>& systems,
                    bool isOn) {
    for (const Handle<Node>& object : objects) SetActiveSafe(object, isOn);
    for (const Handle<ParticleSystem>& system : systems) isOn ? system->Play() : system->Stop();
}

} // namespace

void PeriodicRewardChestView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ActiveStateObjects, InactiveStateObjects, ActiveStatePS,
                    InactiveStatePS);
    fields.Required("FX_Collect", FX_Collect);
    fields.Required("RewardAnimationPos", RewardAnimationPos);
    fields("IncomeAmountAnimDelay", IncomeAmountAnimDelay);
    fields.Required("Animator", Animator);
    HARTHOLD_FIELDS(fields, UOnRewardAvailable, UOnClaim, _chestIdPostfix);
}

void PeriodicRewardChestView::ProcessClick() {
    // The collider is switched off for an empty chest only if it is a `BoxCollider` on this node,
    // so the tap is checked here too.
    if (_active)
        ViewEventBus::Publish(
            EventRequestActivatePeriodicSoftCurrencyReward{.TipChestId = _chestId});
}

void PeriodicRewardChestView::OnEnable() {
    Get::ViewVars().CurrentLocationId.AddListener(this, &PeriodicRewardChestView::OnLocationChanged,
                                                  true);
    _subscription =
        ServiceEventBus::Subscribe(EventHandlerOf(this, &PeriodicRewardChestView::OnRewardTaken));
}

void PeriodicRewardChestView::OnDisable() {
    Get::ViewVars().CurrentLocationId.RemoveListenersOf(this);
    ServiceEventBus::Unsubscribe(_subscription);
    // The id is empty if no location was named while the chest was enabled, and then there is no
    // flag to stop listening to.
    if (!_chestId.empty())
        Get::ViewVars().IsPeriodicExtraTipsChestState.At(_chestId)->RemoveListenersOf(this);
    // Without this the next `OnEnable` would keep the old id, and `OnLocationChanged` would return
    // before it listens to the flag again.
    _chestId.clear();
}

// The scene may wake before its location is named; the first name is the chest's own.
void PeriodicRewardChestView::OnLocationChanged(const std::string& locationId) {
    if (locationId.empty() || !_chestId.empty()) return;
    // With the postfix "_a" and the location "inn1" the id is "inn1_a", and it stays so if "inn2"
    // is named later while the chest is enabled.
    _chestId = locationId + _chestIdPostfix;
    Get::ViewVars().IsPeriodicExtraTipsChestState.At(_chestId)->AddListener(
        this, &PeriodicRewardChestView::OnStateChanged, true);
}

void PeriodicRewardChestView::OnStateChanged(bool isActive) {
    _active = isActive;
    Animator->SetBool("State", isActive);
    // An empty chest would swallow the taps on what lies behind it.
    if (const auto box = GetNode().GetComponent<BoxCollider>()) box->SetEnabled(isActive);
    if (isActive) AudioHandler::Instance()->Play("sfx_coinchest_appear");
    ShowChestState(ActiveStateObjects, ActiveStatePS, isActive);
    ShowChestState(InactiveStateObjects, InactiveStatePS, !isActive);
    // Comes last, so that whatever is bound to it finds the chest already looking full.
    if (isActive) UOnRewardAvailable();
}

void PeriodicRewardChestView::OnRewardTaken(const EventPeriodicSoftCurrencyRewardTaken& e) {
    // The event reaches each enabled chest, and only the one whose reward was taken may play its
    // effect.
    if (e.TipChestId != _chestId) return;
    FX_Collect->Play();
    UOnClaim();
    // Position and amount are read now and captured by value, because `e` is only a reference and
    // may be gone when the delay is over.
    const EventRequestIncomeWorldAnimation flight{.Position = RewardAnimationPos->Position(),
                                                  .Amount = e.RewardAmount,
                                                  .Duration = CoinFlightSeconds};
    CoroutineExtensions::After(this, IncomeAmountAnimDelay,
                               {this, [flight] { ViewEventBus::Publish(flight); }});
}

void RichGuyOfferOnClick::ProcessClick() {
    // The figure can still be tapped when there is no offer, and then nothing happens.
    if (!Get::ViewVars().RichGuyOfferAvailable) return;
    ViewEventBus::Publish(
        EventRequestShowAdOfferWindow{.OfferPlace = Get::Settings().Ads->Placements.RichGuyOffer});
}

} // namespace Source
