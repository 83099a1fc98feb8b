/*
 * Moves milestones along one path: not claimed, claimable once the points reach the requirement,
 * then claimed. Each change goes to the view origin and, when the event has one, to its saved
 * record, so a later load can restore it. A claim request gathers copies of the rewards of the
 * claimable milestones into one bundle, marks those milestones claimed, and then pays the bundle
 * as a single counted claim.
 */
#include "events/special/special_event_reward_system.h"

#include "events/model/event_goal_progress.h"
#include "events/model/live_events.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void SpecialEventRewardSystem::Init() {
    Service::Init();
    _rewardArrayApplier = Get::Service<RewardArrayApplierService>();
    _inventoryService = Get::Service<InventoryService>();
    _analyticsService = Get::Service<AnalyticsService>();
    _storageService = Get::Service<ProgressStorageService>();
    SubscribeOnView(&SpecialEventRewardSystem::OnClaimSpecialEventReward);
}

void SpecialEventRewardSystem::UpdateGoalProgress(EventGoalStateViewOrigin& origin, float value) {
    origin.CurrentEventPoints.SetValue(static_cast<int>(value));
    const auto& milestones = origin.Milestones.Value();
    const Shared<TLEModel> record =
        _storageService->ProgressData()->TLEModels.GetOr(origin.EventId);

    for (const auto& milestone : milestones) {
        // Milestones already claimable or claimed are passed over, so a repeated call neither
        // takes a state back nor reports the tier again.
        if (milestone->RewardItemState.Value() != RewardItemState::NotClaimed) continue;
        // Reaching the requirement exactly is enough: at 20 points, requirements of 10 and 20
        // become claimable and 30 waits.
        if (static_cast<float>(milestone->RewardData.Requirement) > value) continue;
        milestone->RewardItemState.SetValue(RewardItemState::CanClaim);
        if (record) record->RewardItemStates.Set(milestone->MilestoneId, RewardItemState::CanClaim);
        _analyticsService->Events->EventTierUpdate(origin.EventId, milestone->MilestoneId,
                                                   milestones.Count(), origin.NumberOfWeek,
                                                   origin.CurrentEventPoints.Value(), "");
    }

    const Shared<EventRewardMilestone> current =
        EventGoalProgress::FindCurrentMilestone(milestones, value);
    if (!current) return;
    origin.CurrentMilestone.SetValue(current);
    // Runs after the loop, because the flag is read from the states set there.
    CheckUnclaimedRewards(origin);
    EventGoalProgress::SetBars(origin, *current, value);
    // Raised again once the bars are set, so that listeners of the milestone run with the new bar
    // values.
    origin.CurrentMilestone.ForceEvent();
}

void SpecialEventRewardSystem::CheckUnclaimedRewards(EventGoalStateViewOrigin& origin) {
    origin.IsUnclaimedRewardActive.SetValue(EventGoalProgress::HasClaimableMilestone(origin));
}

void SpecialEventRewardSystem::ClaimMilestoneReward(const std::string& eventId,
                                                    EventRewardMilestone& rewardMilestone) {
    rewardMilestone.RewardItemState.SetValue(RewardItemState::IsClaimed);
    const Shared<TLEModel> record = _storageService->ProgressData()->TLEModels.GetOr(eventId);
    // Without a record the claimed state stays in the origin alone and the error is logged.
    if (!record) {
        return Log::Error(
            Format("Could not save ClaimMilestoneReward for eventId {0} and milestone {1}", eventId,
                   rewardMilestone.MilestoneId));
    }
    record->RewardItemStates.Set(rewardMilestone.RewardData.Milestone, RewardItemState::IsClaimed);
}

void SpecialEventRewardSystem::OnClaimSpecialEventReward(const EventClaimSpecialEventReward& e) {
    if (!e.ViewOrigin) return Log::Error("OnClaimTokenReward origin is null");
    EventGoalStateViewOrigin& origin = *e.ViewOrigin;

    const auto bundle = Make<RewardArray>();
    // The claim is named by the event and the milestones it takes: made again with the same ones
    // from a progress put back, it pays once.
    List<std::string> milestones;
    for (const auto& milestone : origin.Milestones.Value()) {
        // One request takes every claimable milestone; a locked or claimed one adds nothing to the
        // bundle or to the claim's name.
        if (milestone->RewardItemState.Value() != RewardItemState::CanClaim) continue;
        milestones.Add(ToText(milestone->MilestoneId));
        // The balance data's rewards are shared; the bundle may sum into what it holds.
        for (const auto& entity : milestone->RewardData.Reward->GetArray())
            bundle->AddedRewardEntity(entity->Clone());
        ClaimMilestoneReward(e.EventId, *milestone);
    }

    const auto& current = origin.CurrentMilestone.Value();
    // The milestone is reported as 0 when there is no current one.
    _analyticsService->Events->EventComplete(origin.EventId, current ? current->MilestoneId : 0,
                                             origin.Milestones.Value().Count(), origin.NumberOfWeek,
                                             origin.CurrentEventPoints.Value(), *bundle, "");
    // With milestones 1 and 3 the name ends in 1+3. The callback holds the bundle and the origin
    // by reference, so it must run before this method returns.
    GrantCountedClaim(Format("event/{0}/{1}", origin.EventId, Join(milestones, "+")),
                      [&] { GiveRewards(origin.EventId, *bundle); });
    // The milestones taken are now claimed, so the flag is worked out anew.
    CheckUnclaimedRewards(origin);
    PopupManager::Instance()->HidePopupByType(e.PopupType);
}

void SpecialEventRewardSystem::GiveRewards(const std::string& originEventId,
                                           const RewardArray& rewardArray) {
    const auto rewards = rewardArray.GetArray();
    // Two passes put the skins first wherever they stand in the bundle: item, skin, item is paid
    // as skin, item, item.
    for (const auto& entity : rewards) {
        if (entity->GetRewardType() == RewardType::GuestSkinUnlock)
            _rewardArrayApplier->ApplyReward(entity, originEventId);
    }
    for (const auto& entity : rewards) {
        if (entity->GetRewardType() == RewardType::GuestSkinUnlock) continue;
        _inventoryService->AddItem(*entity, originEventId, true);
    }
}

} // namespace Source
