// Opens and closes the catalogue's bundles by their conditions. A game event that an entry's open
// conditions name opens it, with a record of its start in the save; once a real second, the open
// ones whose close conditions hold are closed and remembered as expired, so that they do not open
// again. It also keeps the purchase counters of the installation data that the conditions read.
#pragma once

#include "core/services/service.h"
#include "shop/model/bundle_collections.h"
#include "shop/model/shop_events.h"

namespace Data {
class InstallationDataStorageService;
}

namespace Source {

class GameTimeService;
class ProgressStorageService;
class ProgressSurfingService;
struct EventBuildingPurchased;
struct InstallationDataModel;
struct EventIapItemPurchased;
struct EventLocationEventFinished;
struct EventLocationTravel;
struct EventPetChestBought;
struct EventSpecialEventActivated;
struct EventTokenEventFinished;

class IapAvailableService : public Service {
public:
    void PreInit(EventVariable<int>&) override;
    void Init() override;

    // One opening pass for a trigger, over the whole catalogue.
    void CheckAllBundles(OpenConditionType trigger, const List<std::string>& args = {});
    // One close pass over the open records.
    void CheckCloseCondition();

    // The records that the latest close pass closed.
    const List<Shared<ActiveIapModel>>& ExpiredBundleModels() const { return _expiredBundleModels; }
    // Whether this installation counted a purchase of the product before the store's delivery of
    // `transaction`: another sale of it, or this sale delivered once before.
    bool WasBoughtBefore(const std::string& storeId, const std::string& transaction) const;

private:
    void OnProgressLoaded();
    void OnProgressLoadedTriggers();
    void OnRealTimeSecond();
    void OnIapItemPurchased(const EventIapItemPurchased& e);
    void OnPetChestBought(const EventPetChestBought& e);
    void CountWrittenChests();
    void CountChests(const List<std::string>& ids);
    void OnLocationTravel(const EventLocationTravel& e);
    void OnLocationEventFinished(const EventLocationEventFinished& e);
    void OnTokenEventFinished(const EventTokenEventFinished& e);
    void OnSpecialEventActivated(const EventSpecialEventActivated& e);
    void OnBundleShowed(const EventBundleShowed& e);
    void OnBundleSkiped(const EventBundleSkiped& e);
    void ExpireAndOpenFollowers(const List<Shared<ActiveIapModel>>& records);

    Shared<IapEconomyData> EntryOf(const std::string& storeId) const;
    List<Shared<ActiveIapModel>>& ActiveRecords() const;
    InstallationDataModel& Installation() const;

    // The catalogue by store id.
    Map<std::string, Shared<IapEconomyData>> _bundles;
    List<Shared<ActiveIapModel>> _expiredBundleModels;
    Shared<ShopEconomy> _economy;
    // In this run: the sales counted at their first delivery, and the deliveries of each sale.
    List<std::string> _countedAnew;
    Map<std::string, int> _deliveries;
    // Chests bought for gems in this run, by their ids, each with the last write of the progress
    // before it: counted once a later write, which holds the chest and its price, has reached the
    // disk.
    List<std::pair<int, std::string>> _chestsToCount;
    // The chests counted, to leave the progress once the installation's save `_countedChestsSave`
    // that counts them has reached the disk.
    List<std::string> _countedChests;
    int _countedChestsSave = 0;

    Handle<ProgressStorageService> _progressStorage;
    Handle<ProgressSurfingService> _progressSurfing;
    Handle<GameTimeService> _gameTime;
    Handle<Data::InstallationDataStorageService> _installation;
};

} // namespace Source
