// The layer over all windows on which claimed rewards fly to their counters. The effects start one
// after another, so that a burst of rewards reads as a sequence.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/data/media.h"
#include "state/model/rewards/reward_type.h"
#include "ui/animations/sprite_reward_animation.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class MergeElement;
class MergeRewardEntity;
class RewardDataEntity;
class UI_RewardVFX_Direction;
class UI_StarVFX;
struct EventAddedToInventoryEffect;
struct EventMergeElementClaimEffect;
struct EventMergeViewClaimEffect;
struct EventViewRewardClaimEffect;

// The badge that shows an amount of one currency.
struct CurrencyAnimWidget {
    // Compared with the type of the reward. ShowBadge is called for soft and hard currency alone,
    // so a badge of another type stays hidden.
    RewardType CurrencyType = RewardType::SoftCurrency;
    Handle<Text> Amount;
    Handle<Node> Root;
    // The seconds until the badge hides, unless another currency reward replaces it earlier.
    float Duration = 3;

    void Describe(Fields& fields);
};

class RewardClaimEffectsOverlay : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::RewardClaimEffectsOverlay; }
    bool IsTopMost() const override { return true; }
    bool IsLockInput() const override { return false; }

    // The effects that wait for their turn, and the one that has just started.
    int ActionsQueueCount() const { return _effectActions.Count(); }

private:
    // Ties a waiting reward to its queued effect, so that both can be dropped together once
    // another flight has taken over the amount.
    struct InventoryReward {
        Shared<RewardDataEntity> Reward;
        Action<> Effect;
    };

    // Fly takes its items from this pool, so it has to be set up before the first effect plays.
    void OnAwake() override { _animItemsPool = {_itemsRoot, _amimTemplate}; }
    void OnShow(const PopupArgument& args) override;
    void OnRewardClaimed(const EventViewRewardClaimEffect& e);
    void OnAddedToInventory(const EventAddedToInventoryEffect& e);
    void OnMergeRewardClaimed(const EventMergeViewClaimEffect& e);
    void OnMergeElementClaimed(const EventMergeElementClaimEffect& e);
    void OnNewStarClaimed();

    void ApplyReward(const Shared<RewardDataEntity>& reward);
    void AddedToInventory(const Shared<RewardDataEntity>& reward);
    void ApplyMergeReward(const Shared<MergeRewardEntity>& entity);
    void MergeElementAdded(const Shared<MergeElement>& element);
    void StarEffect();

    // The effect starts at once if the queue is idle, and otherwise after those already waiting.
    void Enqueue(Action<> effect);
    Routine PlayQueue();
    void InitRewardVFXDirection();
    void PlayReward(const RewardDataEntity& reward);
    void ShowBadge(const RewardDataEntity& reward);
    void HideBadges();
    void PlayInventoryReward();
    // Returns the sum of the waiting rewards of the same type and subtype, and removes them
    // together with their effects. The given reward must already be out of the list.
    int TakeAmountsLike(const RewardDataEntity& reward);
    // Managers and merge elements leave the amount at 0, as they have no number to pass.
    void Fly(const Sprite& icon, const Node& target, int amount = 0);

    List<CurrencyAnimWidget> _widgets;
    // The seconds of one flight, after which its item goes back to the pool.
    float _itemAnimDuration = 1.5f;
    Handle<Node> _itemsRoot;
    Handle<SpriteRewardAnimation> _amimTemplate;
    Handle<Node> _inventoryTarger;
    Handle<Node> _managerTarger;
    Handle<Node> _mergeTargetTopHud;
    Handle<Node> _mergeTargetMergeWindow;
    Handle<UI_StarVFX> _starAnimation;
    List<Handle<UI_RewardVFX_Direction>> _directionUtils;

    UIPool<SpriteRewardAnimation> _animItemsPool;
    // The first entry is the effect being played; it stays here until its wait is over.
    List<Action<>> _effectActions;
    // Oldest first, in the order in which their effects were queued.
    List<InventoryReward> _inventoryRewards;
    RoutineHandle _actionCoroutine;
    // The timer that hides the current badge; HideBadges stops it.
    RoutineHandle _widgetDisableCoroutine;
};

} // namespace Source
