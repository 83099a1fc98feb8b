// The merge shop: piece offers rolled from weighted tables in three tiers, on sale until a common
// expiry time or an early refresh, each bought a limited number of times; and fixed chest offers.
// The offers reach the shop window through the shared view values.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_shop_view_origins.h"

namespace Source {

struct AdsPlacementsSetting;
class EventGoalStateViewOrigin;
class ShopEconomy;
struct EventBundleSkiped;

class MergeShopService : public Service {
public:
    void Init() override;

    // Called when a merge event binds the board.
    void InitService(Shared<MergeEconomy> economy, Shared<EventGoalStateViewOrigin> eventOrigin);
    // Rolls and saves a new set of piece offers.
    void RefreshItems();
    // Rolls anew once the offers expired; otherwise shows the saved ones.
    void UpdateShopItems();
    void LoadShopChests();
    // One roll: per tier, that many distinct offers drawn by weight.
    List<Shared<MergeShopItemViewOrigin>> GetShopItems() const;
    void UpdateShopItemsModel(const List<Shared<MergeShopItemViewOrigin>>& items);
    static void UpdateUINotification(bool value);
    // The rewarded video of an early refresh.
    static const Shared<AdsPlacementsSetting>& AdPlacement();

    // Uniform in [0, sum], both ends included. Tests may replace it.
    std::function<float(float sum)> RandomInRange;

private:
    void UpdateTimer();
    void OpenShop();
    void OpenRefreshWindow();
    void PayForRefresh();
    void WatchAdForRefresh();
    void OnRefreshBought(int gems);
    void OnItemPurchased(const Shared<MergeShopItemViewOrigin>& origin);
    void OnChestPurchased(const Shared<MergeChestViewOrigin>& origin);
    void OnBundleSkipped(const EventBundleSkiped& e);

    Shared<MergeEconomy> _economy;
    Shared<EventGoalStateViewOrigin> _eventOrigin;
    Shared<ShopEconomy> _shopEconomy;
    bool _isRefreshWindowConnected = false;
};

} // namespace Source
