// Decides when newly opened bundles are pushed to the player: never before the game has released
// the popup after the start, and not before a bundle's start time. It gathers the due bundles
// into a queue of collections for the new-bundles window, and gives the shop and the HUD the
// bundles and weekly offers to show.
#pragma once

#include "core/services/service.h"
#include "engine/scene/node.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/bundle_collections.h"
#include "shop/model/shop_events.h"

namespace Source {

class BundleViewService : public Service {
public:
    void PreInit(EventVariable<int>&) override;

    // The open bundles that the shop's bars and the HUD show, in the order of the save.
    Shared<OpenBundles> GetBundlesArray();
    // The weekly offers on sale now, by id.
    Map<std::string, Shared<WeeklyOfferData>> GetOffersArray();
    // The view for a collection of that many bundles; empty for an empty key.
    Handle<Node> CreateBundleContainer(const std::string& key, int dataAmount) const;
    Handle<Node> CreateWeeklyOfferContainer(const std::string& key) const;

    // The due bundles, as collections; empty when no bundle of a popup kind is open.
    std::optional<BundleCollectionMap> GetCombinedArray();
    bool UpdateBundleQueue(const std::optional<BundleCollectionMap>& data);
    void ShowPopup(const Shared<BundleCollectionMap>& queue, bool isForce);
    void ShowBundles();
    void UpdateDelayArray();
    void AddDelayPopupOpeningTime(const ActiveIapModel& record);

    const Shared<BundleCollectionMap>& Queue() const { return _bubdleQueue; }

    // Until the game releases it, no popup is queued and no delay runs out.
    bool IsShowLocked = true;

private:
    void OnProgressLoaded();
    void OnAddedNewBundles(const EventAddedNewBundles& e);
    void OnExpiredBundles(const EventExpiredBundles& e);
    void OnOpenedShowedBundle(const EventOpenedShowedBundle& e);
    void OnGameTimeTick();
    void LoadEconomy();
    void PublishBundles();
    // `ViewCommonVars.Bundles` anew, and the next start time at which it must be built again.
    void RefreshBundles();
    Shared<IapEconomyData> EntryOf(const std::string& storeId);

    Shared<BundleCollectionMap> _bubdleQueue = Make<BundleCollectionMap>();
    Shared<ShopEconomy> _shopEconomy;
    Shared<WeeklyOffersEconomy> _weeklyOffersEconomy;
    bool _isEconomyLoaded = false;
    std::optional<int> _nextBundleStart;
};

} // namespace Source
