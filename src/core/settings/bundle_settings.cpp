/*
 * Describes the stored fields of the bundle views and looks the views up by store id. If a store
 * id is listed twice, the earlier pair wins.
 */
#include "core/settings/bundle_settings.h"

#include "engine/data/codec.h"

namespace Source {

void IAPBundlePrefabPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, StoreId, BundlePrefab);
}

void WeeklyOfferPrefabPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, StoreId, WeeklyOfferPrefab);
}

void BundleHudButtonsGroupData::Describe(Fields& fields) {
    fields("BundleHudButtonsGroup", BundleHudButtonsGroup);
}

void BundleSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, IAPBundlePrefabDictionary, WeeklyOfferPrefabDictionary,
                    BundleHudButtonsGroupList);
}

// ValueOf gives the pair's LazyTemplate, which becomes a handle on return. A miss takes the same
// path with an empty template.
Handle<Node> IAPBundlePrefabArray::GetIAPBundlePrefab(const std::string& storeId) const {
    return ValueOf(*this, &value_type::StoreId, storeId, &value_type::BundlePrefab);
}

Handle<Node> WeeklyOfferPrefabArray::GetWeeklyOfferContainer(const std::string& storeId) const {
    return ValueOf(*this, &value_type::StoreId, storeId, &value_type::WeeklyOfferPrefab);
}

} // namespace Source
