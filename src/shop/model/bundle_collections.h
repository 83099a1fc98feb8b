// Bundles gathered for the new-bundles window: a collection is one bundle, or a group of bundles
// that the balance data binds together, shown in one view.
#pragma once

#include "core/events/event_base.h"
#include "state/model/balance/shop_economy.h"

namespace Source {

struct ActiveIapModel;

// A catalogue entry with the record of its opening.
struct BundlePair {
    Shared<IapEconomyData> Entry;
    Shared<ActiveIapModel> Model;
};

using BundleCollection = List<BundlePair>;

// Collections by key: a bundle's store id, or a group's id. The map keeps numbered places: a new
// key takes the place vacated last, if any, or else a new place at the end, and a walk goes by
// place. So a key added after the first was removed comes first.
class BundleCollectionMap {
public:
    struct Entry {
        std::string Key;
        BundleCollection Collection;
    };

    bool IsEmpty() const { return Count() == 0; }
    int Count() const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    BundleCollection* Find(const std::string& key);
    const BundleCollection* Find(const std::string& key) const;
    // A key that is there already keeps its place and takes the new collection.
    void Set(const std::string& key, BundleCollection collection);
    bool Remove(const std::string& key);
    void Clear();
    // Empty when the map is.
    const Entry* First() const;
    // In the order of their places.
    List<Entry> Entries() const;

private:
    std::vector<std::optional<Entry>> _places;
    std::vector<int> _vacated;
};

// The argument of the new-bundles window: the very map of the queue, not a copy.
struct NewBundleArgs {
    Shared<BundleCollectionMap> Data;
};

// Bundles that have just opened, in the order of opening.
struct EventAddedNewBundles : EventBase {
    List<BundlePair> BundleModels;
};

struct EventExpiredBundles : EventBase {
    List<Shared<ActiveIapModel>> BundleModels;
};

// The skip buttons of the one-time and the popup bundle views.
struct EventOneTimeBundleItemPurchase : EventBase {};
struct EventPopupBundleItemPurchase : EventBase {};

} // namespace Source
