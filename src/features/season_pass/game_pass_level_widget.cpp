/*
 * Draws one level of the pass ladder and turns a press on a claim button into an
 * `EventClaimGamePassReward` on the view bus. `Set` binds the widget to a level, draws both
 * rewards and listens to their `CanClaim` flags. A change of a flag leads back to `ShowRewards`,
 * at once or after a delay. `Unbind` undoes the listeners, clicks and pending delay, and has to
 * run while `_level` still points to the level they belong to.
 */
#include "features/season_pass/game_pass_level_widget.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "core/text/big_numbers_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void GamePassRewardView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, Root, BackRoot, CounterRoot, ClaimedState, LockItem,
                    RewardIconImage, CountText, RewardTitleText, ButtonClaim);
}

void GamePassLevelWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_starRequirement", _starRequirement);
    HARTHOLD_FIELDS(fields, _freeObject, _paidObject);
    fields.Required("_requirementImage", _requirementImage);
    HARTHOLD_FIELDS(fields, _activeRequirementIcon, _disabledRequirementIcon);
    HARTHOLD_FIELDS(fields.Required, _underLine, _canClaimVFX);
    HARTHOLD_FIELDS(fields, _buyVFXs, _claimButtonDelay);
}

void GamePassLevelWidget::Set(const Shared<GamePassLevelOrigin>& level) {
    Unbind();
    _level = level;
    // A pooled widget may still show the effects of its previous level. They are cleared before
    // `ShowRewards`, which lights the claim effect again if a reward is due.
    _canClaimVFX->SetActive(false);
    for (const Handle<Node>& vfx : _buyVFXs) vfx->SetActive(false);
    _starRequirement->SetText(ToText(level->Requirement));
    ShowRewards();
    const bool isReached = Get::ViewVars().GlobalLocationStars.Value() >= level->Requirement;
    _requirementImage->SetSprite(isReached ? _activeRequirementIcon : _disabledRequirementIcon);
    for (const auto& reward : {level->FreeRewards, level->PaidRewards})
        if (reward)
            reward->CanClaim.AddListener(this, &GamePassLevelWidget::OnCanClaimChanged, false);
}

void GamePassLevelWidget::ShowRewards() {
    if (!_level) return;
    InitReward(_freeObject, _level->FreeRewards);
    InitReward(_paidObject, _level->PaidRewards);
}

// Draws one track's reward from the state its origin has now, so it can be called again after each
// change. A level without a reward on this track hides both roots and leaves the rest untouched.
void GamePassLevelWidget::InitReward(const GamePassRewardView& view,
                                     const Shared<GamePassRewardOrigin>& reward) {
    view.Root->SetActive(static_cast<bool>(reward));
    view.BackRoot->SetActive(static_cast<bool>(reward));
    if (!reward) return;

    const List<Shared<RewardDataEntity>> entities = reward->Rewards->GetArray();
    if (!entities.IsEmpty()) {
        // One icon and one title stand for the whole reward, taken from its first entity.
        const RewardDataEntity& entity = *entities[0];
        const Shared<RewardItemData> item = entity.GetRewardItemData();
        view.RewardIconImage->SetSprite(item->Icon);
        Get::LocalizationUtils().SetLocalizeText(view.RewardTitleText, item->Title);
        // The counter is hidden for a single item: an amount of 1 shows the bare icon.
        view.CounterRoot->SetActive(entity.Amount() > 1);
        view.CountText->SetText(
            BigNumbersUtils::GetNumberWithLiteralAppendix(static_cast<float>(entity.Amount())));
    }
    view.RewardTitleText->GetNode().SetActive(!reward->IsClaimed);
    view.ClaimedState->SetActive(reward->IsClaimed);
    const bool canClaim = reward->CanClaim.Value();
    view.ButtonClaim->GetNode().SetActive(canClaim);
    // `ShowRewards` runs many times for one level. Without this removal the handlers would pile
    // up, and one press would publish several claims.
    view.ButtonClaim->Clicked.RemoveAllOf(this);
    // Type and index are captured by value, so the handler doesn't read `_level` when it is
    // pressed.
    view.ButtonClaim->Clicked.Add(this, [type = _level->Type, index = reward->Index] {
        ViewEventBus::Publish(EventClaimGamePassReward{.Type = type, .Index = index});
    });
    // Both rewards share this effect, so either one being claimable lights it.
    if (canClaim) _canClaimVFX->SetActive(true);
}

// A reward that becomes due first shows its effects, and its button a moment later.
void GamePassLevelWidget::OnCanClaimChanged(bool canClaim) {
    // A claim or another change during the wait replaces the pending call, so an older one can't
    // redraw the widget later.
    _delayedShow.Kill();
    if (!canClaim) return ShowRewards();
    for (const Handle<Node>& vfx : _buyVFXs) vfx->SetActive(true);
    _delayedShow =
        Tweens::DelayedCall(_claimButtonDelay, {this, &GamePassLevelWidget::ShowRewards});
}

// The lock concerns the paid track alone; the free reward's lock item is not touched.
void GamePassLevelWidget::SetIsBought(bool value) { _paidObject.LockItem->SetActive(!value); }

void GamePassLevelWidget::SetIsLastState(bool value) { _underLine->SetActive(value); }

void GamePassLevelWidget::Unbind() {
    // A delayed `ShowRewards` left running would fire after the widget had gone back to the pool
    // or on to another level.
    _delayedShow.Kill();
    if (!_level) return;
    for (const auto& reward : {_level->FreeRewards, _level->PaidRewards})
        if (reward) reward->CanClaim.RemoveListenersOf(this);
    _freeObject.ButtonClaim->Clicked.RemoveAllOf(this);
    _paidObject.ButtonClaim->Clicked.RemoveAllOf(this);
}

void GamePassLevelWidget::PoolReset() {
    UIElement::PoolReset();
    Unbind();
    _level = nullptr;
}

} // namespace Source
