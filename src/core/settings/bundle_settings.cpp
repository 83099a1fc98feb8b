#include "core/settings/bundle_settings.h"

#include "engine/data/codec.h"

namespace Source {

void IAPBundlePrefabPair::Describe(Fields& fields) {
    fields("StoreId", StoreId);
    fields("BundlePrefab", BundlePrefab);
}

void WeeklyOfferPrefabPair::Describe(Fields& fields) {
    fields("StoreId", StoreId);
    fields("WeeklyOfferPrefab", WeeklyOfferPrefab);
}

void BundleHudButtonsGroupData::Describe(Fields& fields) {
    fields("BundleHudButtonsGroup", BundleHudButtonsGroup);
}

void BundleSettings::Describe(Fields& fields) {
    fields("IAPBundlePrefabDictionary", IAPBundlePrefabDictionary);
    fields("WeeklyOfferPrefabDictionary", WeeklyOfferPrefabDictionary);
    fields("BundleHudButtonsGroupList", BundleHudButtonsGroupList);
}

Handle<Node> IAPBundlePrefabArray::GetIAPBundlePrefab(const std::string& storeId) const {
    return ValueOf(*this, &value_type::StoreId, storeId, &value_type::BundlePrefab);
}

Handle<Node> WeeklyOfferPrefabArray::GetWeeklyOfferContainer(const std::string& storeId) const {
    return ValueOf(*this, &value_type::StoreId, storeId, &value_type::WeeklyOfferPrefab);
}

} // namespace Source
