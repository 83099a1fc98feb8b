/*
 * Sets up the scene behind the piggy bank's window and plays the break when the bank is bought. On
 * being enabled the view announces itself on the view bus; PiggyBankService then keeps its handle,
 * passes the current origin to InitScene, and on a purchase calls PlayBreakAnimation followed by
 * ToggleGoldPile(true). OnDisable withdraws the registration, so that the service drops the
 * handle.
 */
#include "features/piggy_bank/piggy_bank_scene_view.h"

#include "characters/views/staff_views.h"
#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/stage/animator.h"
#include "features/model/feature_events.h"
#include "features/model/piggy_bank_view_origin.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"

namespace Source {

void BlackFridaySwitcher::Describe(Fields& fields) {
    // The holiday fields may be missing from the data; the loop over BlackFridayObjects in
    // OnEnable then has nothing to visit.
    fields.Optional("BlackFridayObjects", BlackFridayObjects);
    HARTHOLD_FIELDS(fields.Required, RegularObjects, RegularPiggyBankAnimator);
    fields.Optional("BlackFridayPiggyBankAnimator", BlackFridayPiggyBankAnimator);
    HARTHOLD_FIELDS(fields.Required, RegularPiggyBank, RegularBreakingPiggy, RegularGoldPile,
                    RegularGoldTip);
    fields.Optional("BlackFridayPiggyBank", BlackFridayPiggyBank);
    fields.Optional("BlackFridayBreakingPiggy", BlackFridayBreakingPiggy);
    fields.Optional("BlackFridayGoldTip", BlackFridayGoldTip);
}

void PiggyBankSceneView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _managerAnimator, _piggyBankSwitcher,
                    _goldStatePurchaseAvailable, _goldStateMax);
    fields.Optional("_breakShards", _breakShards);
    fields.Optional("_manager", _manager);
}

void PiggyBankSceneView::OnEnable() {
    ViewEventBus::Publish(EventRegisterPiggyBankScene{.IsRegistering = true, .SceneView = this});
    ToggleGoldPile(false);
    _isBlackFriday = false;
    for (const auto& node : _piggyBankSwitcher.RegularObjects) node->SetActive(true);
    for (const auto& node : _piggyBankSwitcher.BlackFridayObjects) node->SetActive(false);
    _piggyBankSwitcher.RegularBreakingPiggy->SetActive(false);
    _piggyBankSwitcher.RegularGoldTip->SetActive(true);
}

void PiggyBankSceneView::OnDisable() {
    ViewEventBus::Publish(EventRegisterPiggyBankScene{.IsRegistering = false});
    // The tween calls back into this view, so it is stopped when the view goes.
    _tween.Kill();
}

// Reads the origin once and adds no listeners, so later changes of the amount do not reach the
// scene. The wave follows a full bank, not the mere possibility of buying it. With a capacity of 0
// the fill is not finite and the bank counts as not full.
void PiggyBankSceneView::InitScene(const PiggyBankViewOrigin& origin) {
    _goldStatePurchaseAvailable->SetActive(origin.IsPurchaseAvailable);
    const bool isFull = PiggyBankButtonWidget::IsApproximatelyOne(origin.FillAmount());
    _goldStateMax->SetActive(isFull);
    _managerAnimator->SetBool("IsWaveAndPoint", isFull);
}

void PiggyBankSceneView::PlayBreakAnimation() {
    _managerAnimator->SetBool("IsWaveAndPoint", false);
    _managerAnimator->SetBool("IsHappy", true);
    _piggyBankSwitcher.RegularBreakingPiggy->SetActive(true);
    _piggyBankSwitcher.RegularGoldTip->SetActive(false);
    _piggyBankSwitcher.RegularPiggyBankAnimator->SetTrigger("Break");
    _tween.Kill();
    // Shrinks the shards evenly from scale 1 to nothing: halfway, at 0.75 seconds, they stand at
    // 0.5.
    _tween = Tweens::Value(1, 0, 1.5f,
                           {this,
                            [this](float value) {
                                for (const auto& shard : _breakShards)
                                    shard->SetLocalScale({value, value, value});
                            }})
                 .SetEase(Ease::Linear);
}

void PiggyBankSceneView::ToggleGoldPile(bool isGoldVisible) {
    _piggyBankSwitcher.RegularGoldPile->SetActive(isGoldVisible);
    _piggyBankSwitcher.RegularPiggyBank->SetActive(!isGoldVisible);
}

} // namespace Source
