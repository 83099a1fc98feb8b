// Shows an interstitial advertisement at four breaks of play: a quest book's reward, a merge order,
// a building bought and a building fully upgraded. Never for a player who has paid, nor in the
// first days after registration; the very first one is announced by a window.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventBuildingPurchased;
struct EventBuildingUpgraded;

class InterstitialPushService : public Service {
public:
    static constexpr auto InterstitialKey = "InterstitialKey";
    static constexpr auto QuestBookTrigger = "ad_interstitial_Questbook";
    static constexpr auto MergeOrderTrigger = "ad_interstitial_Merge_Order";
    static constexpr auto BuildingPurchaseTrigger = "ad_interstitial_Building_Purchase";
    static constexpr auto BuildingCompleteTrigger = "ad_interstitial_Building_Complete";

    void Init() override;

    void TryToShowInterstitial(const std::string& trigger);

private:
    void OnBuildingUpgraded(const EventBuildingUpgraded& e);
    void ShowInterstitial(const std::string& trigger);
    bool IsPayingPlayer() const;
};

} // namespace Source
