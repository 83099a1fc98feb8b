/*
 * Listens for claim events and turns them into short effects: a currency badge, a flying icon, a
 * pulsing target or the star animation. Most handlers wrap their effect in an action and put it
 * into one queue, which a single coroutine works through at half-second steps; the star effect
 * runs outside that queue. Rewards for the inventory are also kept in a second list, so that the
 * first effect of a burst can gather the amounts of its like and cancel their turns.
 */
#include "screens/rewards/reward_claim_effects_overlay.h"

#include "core/scene/coroutine_helper.h"
#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_effect_events.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_reward_entity.h"
#include "merge/window/merge_window.h"
#include "screens/hud/ingame_hud.h"
#include "screens/model/screen_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/widgets/effect_markers.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr float SecondsBetweenEffects = 0.5f;
constexpr float StarEffectSeconds = 2;
// Shorter than the effect itself, so the listeners hear of the star while its animation still has
// 0.8 seconds to run.
constexpr float StarArrivalSeconds = 1.2f;

// The target grows out of nothing, bounces as the icon arrives, and shrinks away again.
void PulseTarget(const Handle<Node>& target) {
    // The steps add up to 2.2 seconds, and the peak is reached 1.1 seconds after the start.
    constexpr float Step = 0.3f, Pause = 0.5f, Peak = 1.8f;
    Tweens::Sequence(target)
        .Append(Tweens::Scale(target, 1, Step))
        .AppendInterval(Pause)
        .Append(Tweens::Scale(target, Peak, Step).SetEase(Ease::OutBounce))
        .Append(Tweens::Scale(target, 1, Step))
        .AppendInterval(Pause)
        .Append(Tweens::Scale(target, 0, Step));
}

// Waiting amounts of these types are added up into one flight; a reward of another type keeps its
// own flight and its own turn.
bool FliesAsOneSum(RewardType type) {
    return type == RewardType::SoftCurrency || type == RewardType::HardCurrency ||
           type == RewardType::Token;
}

RectTransform& RewardPointOf(CurrencyType currency) {
    const Handle<PopupManager> windows = PopupManager::Instance();
    const auto hud = windows->GetPopupByType<IngameHud>(PopupType::IngameHud);
    if (currency == CurrencyType::Soft) return hud->CurrencySoftRewardPoint();
    // A currency other than `Soft` goes to the merge window's counter while that window shows
    // without the shop; otherwise it goes to the HUD.
    if (windows->IsPopupShowed(PopupType::MergeWindow) &&
        !windows->IsPopupShowed(PopupType::ShopWindow))
        return *windows->GetPopupByType<MergeWindow>(PopupType::MergeWindow)
                    ->CurrencyHardRewardPoint;
    return hud->CurrencyHardRewardPoint();
}

} // namespace

void CurrencyAnimWidget::Describe(Fields& fields) {
    fields("CurrencyType", CurrencyType);
    HARTHOLD_FIELDS(fields.Required, Amount, Root);
    fields("Duration", Duration);
}

void RewardClaimEffectsOverlay::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields, _widgets, _itemAnimDuration);
    HARTHOLD_FIELDS(fields.Required, _itemsRoot, _amimTemplate, _inventoryTarger, _managerTarger,
                    _mergeTargetTopHud, _mergeTargetMergeWindow, _starAnimation);
    fields("_directionUtils", _directionUtils);
}

void RewardClaimEffectsOverlay::OnShow(const PopupArgument& args) {
    using Self = RewardClaimEffectsOverlay;
    AbstractPopupBase::OnShow(args);
    // This also stops a hide timer left over from an earlier showing.
    HideBadges();
    // A second showing without a hiding must not play everything twice.
    ReleaseDisableSubscriptions();
    Subscribe(&Self::OnRewardClaimed, true);
    SubscribeOnView(&Self::OnRewardClaimed, true);
    Subscribe(&Self::OnAddedToInventory, true);
    SubscribeOnView(&Self::OnAddedToInventory, true);
    Subscribe(&Self::OnMergeRewardClaimed, true);
    SubscribeOnView(&Self::OnMergeRewardClaimed, true);
    Subscribe(&Self::OnMergeElementClaimed, true);
    SubscribeOnView<EventNewStarBonusClaimed>(&Self::OnNewStarClaimed, true);
}

void RewardClaimEffectsOverlay::OnRewardClaimed(const EventViewRewardClaimEffect& e) {
    // The event is captured by value because this handler returns before the action runs.
    CoroutineHelper::NextUpdate({this, [this, e] { ApplyReward(e.RewardDataEntity); }});
}

void RewardClaimEffectsOverlay::OnAddedToInventory(const EventAddedToInventoryEffect& e) {
    AddedToInventory(e.RewardDataEntity);
}

void RewardClaimEffectsOverlay::OnMergeRewardClaimed(const EventMergeViewClaimEffect& e) {
    CoroutineHelper::NextUpdate({this, [this, e] { ApplyMergeReward(e.MergeRewardEntity); }});
}

void RewardClaimEffectsOverlay::OnMergeElementClaimed(const EventMergeElementClaimEffect& e) {
    CoroutineHelper::NextUpdate({this, [this, e] { MergeElementAdded(e.Element); }});
}

void RewardClaimEffectsOverlay::OnNewStarClaimed() {
    CoroutineHelper::NextUpdate({this, &RewardClaimEffectsOverlay::StarEffect});
}

void RewardClaimEffectsOverlay::ApplyReward(const Shared<RewardDataEntity>& reward) {
    // The markers get their targets now, by the windows that are showing, and not when the
    // reward's turn comes.
    InitRewardVFXDirection();
    Enqueue({this, [this, reward] { PlayReward(*reward); }});
}

void RewardClaimEffectsOverlay::AddedToInventory(const Shared<RewardDataEntity>& reward) {
    // The frame's wait lets the rewards of one burst gather before they are summed.
    const Action<> effect{this, [this] {
                              CoroutineHelper::NextUpdate(
                                  {this, &RewardClaimEffectsOverlay::PlayInventoryReward});
                          }};
    // The same action goes into both lists, so that TakeAmountsLike can later find it in the queue
    // and remove it.
    _inventoryRewards.Add({reward, effect});
    Enqueue(effect);
}

void RewardClaimEffectsOverlay::ApplyMergeReward(const Shared<MergeRewardEntity>& entity) {
    InitRewardVFXDirection();
    Enqueue({this, [this, entity] {
                 // Another type plays nothing, yet its turn still takes half a second.
                 if (entity->RewardType() != MergeRewardType::MergeEnergy) return;
                 Fly(entity->GetRewardItemData().Icon, *_mergeTargetTopHud, entity->Amount);
                 PulseTarget(_mergeTargetTopHud);
             }});
}

void RewardClaimEffectsOverlay::MergeElementAdded(const Shared<MergeElement>& element) {
    Enqueue({this, [this, element] { Fly(element->GetIcon(), *_mergeTargetMergeWindow); }});
}

void RewardClaimEffectsOverlay::StarEffect() {
    _starAnimation->ActivateVFX();
    CoroutineHelper::After(StarEffectSeconds, {_starAnimation, &UI_StarVFX::DeactivateVFX});
    CoroutineHelper::After(StarArrivalSeconds,
                           [] { ViewEventBus::Publish(EventUpdateViewStars{}); });
}

void RewardClaimEffectsOverlay::Enqueue(Action<> effect) {
    _effectActions.Add(std::move(effect));
    // A running coroutine reaches the new effect by itself; a second one would work through the
    // same list at the same time.
    if (!_actionCoroutine.IsRunning()) _actionCoroutine = StartRoutine(PlayQueue());
}

Routine RewardClaimEffectsOverlay::PlayQueue() {
    while (!_effectActions.IsEmpty()) {
        // This is a copy because the list can change during the wait below, when an inventory
        // reward removes the effects it has gathered.
        const Action<> effect = _effectActions.First();
        // Queued windows wait for this queue, so one failed effect must not stop it.
        Guarded([&] { effect(); });
        co_await Seconds(SecondsBetweenEffects);
        // The effect leaves the list only after its wait, so ActionsQueueCount still includes it
        // until then. It is removed by value, since effects may have come and gone meanwhile.
        _effectActions.Remove(effect);
    }
}

void RewardClaimEffectsOverlay::InitRewardVFXDirection() {
    for (const Handle<UI_RewardVFX_Direction>& marker : _directionUtils)
        marker->SetTarget(RewardPointOf(marker->CurrencyType));
}

void RewardClaimEffectsOverlay::PlayReward(const RewardDataEntity& reward) {
    const RewardType type = reward.GetRewardType();
    // Both currencies get a badge and a manager gets a flight; other types show nothing here.
    if (type == RewardType::SoftCurrency || type == RewardType::HardCurrency) ShowBadge(reward);
    if (type == RewardType::Manager) Fly(reward.GetRewardItemData()->Icon, *_managerTarger);
}

void RewardClaimEffectsOverlay::ShowBadge(const RewardDataEntity& reward) {
    // Hiding first also stops the running timer. With two badges of 3 seconds, shown at 0 and 0.5,
    // the old timer would otherwise hide the second at 3 instead of 3.5.
    HideBadges();
    const CurrencyAnimWidget* badge = _widgets.Find([&](const CurrencyAnimWidget& widget) {
        return widget.CurrencyType == reward.GetRewardType();
    });
    // Without a matching badge the earlier one is already hidden, and nothing takes its place.
    if (!badge) return;

    // Repeated while the badge shows, because a sibling added or moved to the end later would
    // otherwise come after this layer.
    const Action<> stayOnTop{this, [this] { GetNode().SetAsLastSibling(); }};
    badge->Amount->SetText("+" + StringUtils::GetNumberWithCommas(reward.Amount()));
    stayOnTop();
    badge->Root->SetActive(true);
    _widgetDisableCoroutine =
        CoroutineHelper::After(badge->Duration, {this, &RewardClaimEffectsOverlay::HideBadges});
    // The sequence animates nothing; its interval only keeps stayOnTop being called for as long as
    // the badge shows.
    Tweens::Sequence(this).AppendInterval(badge->Duration).OnUpdate(stayOnTop);
}

void RewardClaimEffectsOverlay::HideBadges() {
    _widgetDisableCoroutine.Stop();
    for (const CurrencyAnimWidget& widget : _widgets) widget.Root->SetActive(false);
}

void RewardClaimEffectsOverlay::PlayInventoryReward() {
    if (_inventoryRewards.IsEmpty()) return;
    // The reward is taken out before the summing, or TakeAmountsLike would count it twice. Soft
    // currency rewards of 100, 50 and 25 with the same subtype that wait together fly once, as 100
    // + 75 = 175.
    const Shared<RewardDataEntity> reward = _inventoryRewards.TakeAt(0).Reward;
    // The record may belong to the balance data or the inventory, so the sum is not put into it.
    int amount = reward->Amount();
    if (FliesAsOneSum(reward->GetRewardType())) amount += TakeAmountsLike(*reward);
    Fly(reward->GetRewardItemData()->Icon, *_inventoryTarger, amount);
    PulseTarget(_inventoryTarger);
}

int RewardClaimEffectsOverlay::TakeAmountsLike(const RewardDataEntity& reward) {
    const auto isAlike = [&](const InventoryReward& waiting) {
        return waiting.Reward->GetRewardType() == reward.GetRewardType() &&
               waiting.Reward->GetRewardSubType() == reward.GetRewardSubType();
    };
    int sum = 0;
    for (const InventoryReward& waiting : _inventoryRewards.Where(isAlike)) {
        sum += waiting.Reward->Amount();
        // The amount is now part of the sum; left in the queue, the effect would take a turn
        // without a reward of its own.
        _effectActions.Remove(waiting.Effect);
    }
    // The records go only after the loop, which still reads them.
    _inventoryRewards.RemoveAll(isAlike);
    return sum;
}

void RewardClaimEffectsOverlay::Fly(const Sprite& icon, const Node& target, int amount) {
    const Handle<SpriteRewardAnimation> item = _animItemsPool.Get();
    item->GetRectTransform().SetAnchoredPosition({});
    // A pooled item may still lie where its last flight ended, so it starts again from its anchor.
    item->SetAnimation(icon, target, _itemAnimDuration, amount);
    // Once the flight time is over the item can be handed out again, so nothing may hold on to it
    // longer.
    CoroutineHelper::After(_itemAnimDuration, {this, [this, item] { _animItemsPool.Put(item); }});
}

} // namespace Source
