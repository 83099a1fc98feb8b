/*
 * Keeps one pass's saved record, its reward ladder and the view origin that the windows read in
 * step. `Initialize` loads the record, then `InitEconomy` builds the ladder from the economy's
 * rows and starts listening to the star count. Changes of stars or purchase go through
 * `UpdateCanClaimReward`, which sets the claim flags and then refreshes the badge and the progress
 * bar. `ClaimReward` grants a reward, records its index and clears its flag. The saved record
 * decides what counts as claimed, and the origins carry a copy of it.
 */
#include "features/season_pass/game_pass_logic.h"

#include "core/services/get.h"
#include "features/model/feature_save_records.h"
#include "features/model/game_pass_economy.h"
#include "features/model/game_pass_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "screens/hud/location_stars_widget.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/iap_item_info.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// A new player sees the badge only from this many stars on, unless a rank was reached before.
constexpr int BadgeStars = 2;

int GlobalStars() { return Get::ViewVars().GlobalLocationStars.Value(); }

} // namespace

AllHartholdPass::AllHartholdPass()
    : _viewOrigin(Make<GamePassViewOrigin>()), _canClaimReward(Make<EventVariable<bool>>()) {}

AllHartholdPass::~AllHartholdPass() {
    Get::ViewVars().GlobalLocationStars.RemoveListenersOf(this);
    Get::ViewVars().IapItems.RemoveListenersOf(this);
}

// Called at every progress load. The first time there is no ladder yet, so it stops after the
// record, and `InitEconomy` does the rest. On later loads the ladder exists, and its claimed flags
// are set again from the new record before the claim flags are worked out from them.
void AllHartholdPass::Initialize(Handle<ProgressStorageService> progress,
                                 Handle<RewardArrayApplierService> rewardArrayApplierService,
                                 Handle<AnalyticsService> analyticsService) {
    _progress = std::move(progress);
    _rewardArrayApplierService = std::move(rewardArrayApplierService);
    _analyticsService = std::move(analyticsService);
    LoadRecord();
    // A replaced save (a cloud copy, say) brings claims of its own: the ladder follows them.
    if (!_economy) return;
    for (const Shared<GamePassRewardOrigin>& reward : _rewards)
        reward->IsClaimed = _data->CollectedReward.Contains(reward->Index);
    UpdateCanClaimReward(GlobalStars());
}

void AllHartholdPass::LoadRecord() {
    List<Shared<GamePassData>>& passes = _progress->ProgressData()->GamePassDatas;
    _data = passes.FirstOrDefault([this](const auto& data) { return data->Type == Type(); });
    // A save that has no record of this pass gets an empty one, added to the progress data itself,
    // so later claims land in the save's own list.
    if (!_data) {
        _data = Make<GamePassData>();
        _data->Type = Type();
        passes.Add(_data);
    }
    _isBought = _data->IsBought;
    _viewOrigin->IsBought.SetValue(_isBought);
}

// The ladder is built once a run; its claimed flags follow the record at every progress load.
void AllHartholdPass::InitEconomy(const Shared<BaseGamePassEconomy>& economy) {
    // Later calls change nothing, which keeps the level and reward origins that widgets may be
    // listening to. `LoadRecord` must have run before, since the claimed flags below read `_data`.
    if (_economy || !economy) return;
    _economy = economy;
    for (const Shared<GamePassLevelData>& row : _economy->Data) {
        // Rows that ask for the same stars share a level. A free and a paid row that both ask for
        // 5 stars become one level with both tracks filled. Each track of a level holds one
        // reward.
        Shared<GamePassLevelOrigin> level = _viewOrigin->GamePassRewardOrigins.FirstOrDefault(
            [&](const auto& other) { return other->Requirement == row->Requirement; });
        if (!level) {
            level = Make<GamePassLevelOrigin>();
            level->Type = Type();
            level->Requirement = row->Requirement;
            _viewOrigin->GamePassRewardOrigins.Add(level);
        }
        auto reward = Make<GamePassRewardOrigin>();
        reward->Rewards = row->RewardArray;
        reward->Index = row->Index;
        reward->Requirement = row->Requirement;
        reward->IsPaid = !row->IsFree;
        reward->IsClaimed = _data->CollectedReward.Contains(row->Index);
        (row->IsFree ? level->FreeRewards : level->PaidRewards) = reward;
        // The flat list lets `ClaimReward` find a reward by its index without walking the levels.
        _rewards.Add(reward);
    }
    // Added once the ladder is complete, because the callback walks all its levels.
    Get::ViewVars().GlobalLocationStars.AddListener(this, &AllHartholdPass::UpdateCanClaimReward,
                                                    true);
    Get::ViewVars().IapItems.AddListener(this, [this](const auto&) { UpdateIap(); }, false);
}

// A free reward is claimable when its level is reached and it isn't claimed yet; a paid one also
// needs the pass to be bought. `IsClaimed` and `_isBought` must therefore be up to date before the
// call.
void AllHartholdPass::UpdateCanClaimReward(int stars) {
    bool any = false;
    bool isEarlierMarked = false;
    const List<Shared<GamePassLevelOrigin>>& levels = _viewOrigin->GamePassRewardOrigins;
    for (int i = 0; i < levels.Count(); i++) {
        GamePassLevelOrigin& level = *levels[i];
        const bool isReached = stars >= level.Requirement;
        if (level.FreeRewards) {
            level.FreeRewards->CanClaim.SetValue(isReached && !level.FreeRewards->IsClaimed);
            any = any || level.FreeRewards->CanClaim.Value();
        }
        if (level.PaidRewards) {
            level.PaidRewards->CanClaim.SetValue(_isBought && isReached &&
                                                 !level.PaidRewards->IsClaimed);
            any = any || level.PaidRewards->CanClaim.Value();
        }
        if (!isReached) continue;
        // The mark moves up with each reached level and ends on the highest. With requirements 1,
        // 3 and 6 and 4 stars, the first level is marked, then the second is marked and the first
        // cleared, and the third is skipped. This needs the levels in ascending order of
        // requirement.
        level.IsLasClaimObject = true;
        if (isEarlierMarked) levels[i - 1]->IsLasClaimObject = false;
        isEarlierMarked = true;
    }
    ShowClaimable(any);
    UpdateProgress();
}

void AllHartholdPass::ShowClaimable(bool any) {
    // With 1 star and no prestige a due reward leaves the badge off, while `CanAnyClaim` is still
    // true.
    const bool isBadgeShown =
        any && (GlobalStars() >= BadgeStars || _progress->ProgressData()->PrestigeLevel > 0);
    UINotificationService::SetNotificationStatus(UINotificationType::AllHartholdPass, isBadgeShown);
    _viewOrigin->CanAnyClaim = any;
}

// Each level has an equal band of the bar; a reached level fills to its middle, and the way to
// the next level fills the rest by the stars and the current star's progress.
void AllHartholdPass::UpdateProgress() {
    const List<Shared<GamePassLevelOrigin>>& levels = _viewOrigin->GamePassRewardOrigins;
    if (levels.IsEmpty()) return;
    const float step = 1.0f / static_cast<float>(levels.Count());
    const int stars = GlobalStars();
    // The last level whose requirement is met wins, so this too relies on ascending order; -1
    // means none is reached.
    int reached = -1;
    for (int i = 0; i < levels.Count(); i++)
        if (levels[i]->Requirement <= stars) reached = i;

    const float starProgress = Get::ViewVars().CurrentLocationStarsProgress.Value();
    // Before the first level the bar has half a band to fill. With 4 levels and a star progress of
    // 0.4 it stands at 0.25 * 0.5 * 0.4 = 0.05.
    if (reached < 0) {
        _viewOrigin->OneLevelProgress = starProgress;
        _viewOrigin->Progress = step * 0.5f * _viewOrigin->OneLevelProgress;
        return;
    }
    // The middle of the reached level's band: with 4 levels and the second reached, 0.125 * 3 =
    // 0.375.
    _viewOrigin->Progress = step * 0.5f * static_cast<float>(2 * (reached + 1) - 1);
    _viewOrigin->OneLevelProgress = 1;
    // There is no next level to move towards, so the bar rests at the middle of the last band,
    // 0.875 with 4 levels.
    if (reached == levels.Count() - 1) return;
    const int from = levels[reached]->Requirement;
    const int distance = levels[reached + 1]->Requirement - from;
    const float p = LocationStarsWidget::CulculateCurrentStarProgress(starProgress);
    // The stars already gained towards the next level count as a share of the way there.
    _viewOrigin->OneLevelProgress =
        distance == 1
            ? p
            : p / static_cast<float>(distance) +
                  (distance > 0 ? static_cast<float>(stars - from) / static_cast<float>(distance)
                                : 0.0f);
    // Say the second of 4 levels asks for 4 stars, the third for 7, and the player has 5 with `p`
    // at 0.5. The way there is 0.5 / 3 + 1 / 3 = 0.5, and the bar goes from 0.375 to 0.5.
    _viewOrigin->Progress += step * _viewOrigin->OneLevelProgress;
}

// Changes the running state alone; the caller marks the saved record. The claim flags are worked
// out again because paid rewards on reached levels may now be due.
void AllHartholdPass::SetBought(bool value) {
    _isBought = value;
    _viewOrigin->IsBought.SetValue(value);
    UpdateCanClaimReward(GlobalStars());
}

void AllHartholdPass::ShopPopup() {
    PopupManager::Instance()->ShowPopup(PopupType::AllHartholdPassWindow, _viewOrigin);
}

// The widget offers a claim only while it is due; the developer menu may claim any index.
void AllHartholdPass::ClaimReward(int rewardIndex) {
    // An index already in the record is not granted again, and one that no reward has is ignored.
    // Both still refresh the badge below.
    if (!_data->CollectedReward.Contains(rewardIndex)) {
        const Shared<GamePassRewardOrigin> reward =
            _rewards.FirstOrDefault([&](const auto& other) { return other->Index == rewardIndex; });
        if (reward) {
            // The id joins the type's number and the reward's index, so two rewards of one pass,
            // or of two passes, get different ids.
            GrantCountedClaim(Format("pass/{0}/{1}", static_cast<int>(Type()), rewardIndex), [&] {
                _rewardArrayApplierService->ApplyReward(reward->Rewards->GetArray(),
                                                        "AllHartholdPass;");
            });
            _analyticsService->Events->GamePassClaim(Type(), reward->Requirement, reward->IsPaid);
            _data->CollectedReward.Add(rewardIndex);
            // Set before `CanClaim`, whose listeners redraw the reward and read `IsClaimed` to
            // choose between title and claimed state.
            reward->IsClaimed = true;
            reward->CanClaim.SetValue(false);
        }
    }
    // The flags of the other rewards still hold, so it is enough to look for one that is due.
    ShowClaimable(_rewards.Any([](const auto& reward) { return reward->CanClaim.Value(); }));
}

void AllHartholdPass::ReInitPass() {
    // The old record must be gone from the save by now: this call then adds a fresh one, where it
    // would otherwise pick up the old claims again.
    LoadRecord();
    for (const Shared<GamePassRewardOrigin>& reward : _rewards) {
        reward->IsClaimed = false;
        reward->CanClaim.SetValue(false);
    }
    // `UpdateCanClaimReward` passes over levels that aren't reached, so a mark left on one would
    // survive it.
    for (const Shared<GamePassLevelOrigin>& level : _viewOrigin->GamePassRewardOrigins)
        level->IsLasClaimObject = false;
    _isBought = false;
    _viewOrigin->IsBought.SetValue(false);
    _viewOrigin->CanAnyClaim = false;
    _viewOrigin->Progress = 0;
    _viewOrigin->OneLevelProgress = 0;
    UpdateCanClaimReward(0);
}

void AllHartholdPass::UpdateIap() {
    // Stays null while the store's list lacks this product; the buy window then falls back to the
    // catalogue price.
    _viewOrigin->IapInfo = Get::ViewVars().IapItems.Value().FirstOrDefault(
        [](const auto& item) { return item->StoreId() == AllHartholdIapId; });
}

} // namespace Source
