#include "core/settings/icon_settings.h"

#include "engine/data/codec.h"
#include "world/locations/location_load_service.h"

namespace Source {

void ResourceInHIconsPair::Describe(Fields& fields) {
    fields("ResourceType", ResourceType);
    fields("Icon", Icon);
}

void SpecialCardsIcons::Describe(Fields& fields) {
    fields("Id", Id);
    fields("CardIcon", CardIcon);
    fields("PreviewIcon", PreviewIcon);
}

void IconSettings::Describe(Fields& fields) {
    fields("RandomGuestReward", RandomGuestReward);
    fields("ShopIcons", ShopIcons);
    fields("PetIcons", PetIcons);
    fields("CardTypeGroupIcons", CardTypeGroupIcons);
    fields("QuestBookGuestIcons", QuestBookGuestIcons);
    fields("QuestBookLocationIcons", QuestBookLocationIcons);
    fields("RewardRarityBackgrounds", RewardRarityBackgrounds);
    fields("CurrencyIcons", CurrencyIcons);
    fields("TokenIcons", TokenIcons);
    fields("PetChestIcons", PetChestIcons);
    fields("SoftCurrencyInHIcon", SoftCurrencyInHIcon);
    fields("ResourceInHIcons", ResourceInHIcons);
    fields("BundleHudButtonIconsList", BundleHudButtonIconsList);
    fields("CollectiblesIcons", CollectiblesIcons);
    fields("GuestIcons", GuestIcons);
    fields("SpecialCardsIconsList", SpecialCardsIconsList);
    fields("ResourcesTypeIcons", ResourcesTypeIcons);
    fields("EmployeeIcons", EmployeeIcons);
    fields("EventIcons", EventIcons);
}

Sprite IconSettings::GetServiceTypeIcon(BuildingServiceType type) const {
    const Handle<LocationLoadService> loader = Get::Service<LocationLoadService>();
    if (const Shared<LocationInfo> location = loader ? loader->CurrentLocationInfo() : nullptr) {
        const EmployeeSettings* own = location->EmployeeSettings.Find(
            [type](const auto& staff) { return staff.ServiceType == type; });
        if (own) return own->EmployeeIcon;
    }
    return EmployeeIcons.GetOr(type);
}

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
