/*
 * Picks icons by key from the lists of the settings. Most lookups give an empty sprite on a miss,
 * but the one for bundle buttons falls back to the first pair.
 */
#include "core/settings/icon_settings.h"

#include "engine/data/codec.h"
#include "world/locations/location_load_service.h"

namespace Source {

void ResourceInHIconsPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, ResourceType, Icon); }

void SpecialCardsIcons::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, CardIcon, PreviewIcon);
}

void IconSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RandomGuestReward, ShopIcons, PetIcons, CardTypeGroupIcons,
                    QuestBookGuestIcons, QuestBookLocationIcons, RewardRarityBackgrounds,
                    CurrencyIcons, TokenIcons, PetChestIcons, SoftCurrencyInHIcon, ResourceInHIcons,
                    BundleHudButtonIconsList, CollectiblesIcons, GuestIcons, SpecialCardsIconsList,
                    ResourcesTypeIcons, EmployeeIcons, EventIcons);
}

// Without a loader, a loaded location or an entry for this service type, the choice falls to the
// common EmployeeIcons.
Sprite IconSettings::GetServiceTypeIcon(BuildingServiceType type) const {
    const Handle<LocationLoadService> loader = Get::Service<LocationLoadService>();
    if (const Shared<LocationInfo> location = loader ? loader->CurrentLocationInfo() : nullptr) {
        const EmployeeSettings* own = location->EmployeeSettings.Find(
            [type](const auto& staff) { return staff.ServiceType == type; });
        // A matching entry settles the choice, whatever icon it holds.
        if (own) return own->EmployeeIcon;
    }
    return EmployeeIcons.GetOr(type);
}

// IconOf on the same list gives an empty sprite for an unlisted store id, while this gives the
// first pair's icon. Use IconOf to learn whether a bundle has an icon.
Sprite BundleHudButtonIconsList::GetBundleButtonIcon(const std::string& storeId) const {
    return ValueOrFirst(*this, &value_type::Type, storeId, &value_type::Icon);
}

Sprite IconOf(const IdIconsList& icons, const std::string& id) {
    return ValueOf(icons, &IdIconPair::Id, id, &IdIconPair::Icon);
}

Sprite IconOf(const ResourceInHIconsList& icons, ResourceType type) {
    return ValueOf(icons, &ResourceInHIconsPair::ResourceType, type, &ResourceInHIconsPair::Icon);
}

} // namespace Source
