// Turns a special event's points into the states of its milestones, and pays the milestones that
// the player claims: guest skins at once, one after the other, and everything else into the
// inventory.
#pragma once

#include "core/services/service.h"

namespace Source {

class EventGoalStateViewOrigin;
struct EventRewardMilestone;
class InventoryService;
class ProgressStorageService;
class RewardArrayApplierService;
struct EventClaimSpecialEventReward;
struct RewardArray;

class AnalyticsService;

class SpecialEventRewardSystem : public Service {
public:
    void Init() override;

    void UpdateGoalProgress(EventGoalStateViewOrigin& origin, float value);
    void CheckUnclaimedRewards(EventGoalStateViewOrigin& origin);
    void ClaimMilestoneReward(const std::string& eventId, EventRewardMilestone& rewardMilestone);

private:
    void OnClaimSpecialEventReward(const EventClaimSpecialEventReward& e);
    // All of it at once, in the same save as the claim: the skins' windows come in turn by
    // themselves.
    void GiveRewards(const std::string& originEventId, const RewardArray& rewardArray);

    Handle<RewardArrayApplierService> _rewardArrayApplier;
    Handle<InventoryService> _inventoryService;
    Handle<AnalyticsService> _analyticsService;
    Handle<ProgressStorageService> _storageService;
};

} // namespace Source
