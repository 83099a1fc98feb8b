// The views of the shop's bundles and weekly offers, by store id.
#pragma once

#include "core/settings/pair_list.h"
#include "engine/assets/lazy_template.h"
#include "engine/scene/node.h"

namespace Source {

struct IAPBundlePrefabPair {
    std::string StoreId;
    LazyTemplate<Node> BundlePrefab;

    void Describe(Fields& fields);
};

struct IAPBundlePrefabArray : PairList<IAPBundlePrefabPair> {
    // Empty for a bundle that uses the default view.
    Handle<Node> GetIAPBundlePrefab(const std::string& storeId) const;
};

struct WeeklyOfferPrefabPair {
    std::string StoreId;
    LazyTemplate<Node> WeeklyOfferPrefab;

    void Describe(Fields& fields);
};

struct WeeklyOfferPrefabArray : PairList<WeeklyOfferPrefabPair> {
    // Empty for an offer that uses the default view.
    Handle<Node> GetWeeklyOfferContainer(const std::string& storeId) const;
};

struct BundleHudButtonsGroupData {
    // Store ids. Only one of them has a button at a time, the earliest first.
    List<std::string> BundleHudButtonsGroup;

    void Describe(Fields& fields);
};

class BundleSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    IAPBundlePrefabArray IAPBundlePrefabDictionary;
    WeeklyOfferPrefabArray WeeklyOfferPrefabDictionary;
    List<BundleHudButtonsGroupData> BundleHudButtonsGroupList;
};

} // namespace Source
