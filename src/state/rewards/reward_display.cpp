// What each kind of reward shows, and where it may be used.
#include "core/services/get.h"
#include "core/settings/event_settings.h"
#include "core/settings/icon_settings.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "presentation/model/view_common_vars.h"
#include "screens/windows/notices/info_window.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// Time-based rewards have no rarity, so they share this one entry of the rarity backgrounds.
constexpr int TimedRewardBackground = 4;

const IconSettings& RewardIcons() { return *Get::Settings().IconSettings; }

// The common start of most entries. Data can be a derived type, which lets TimedEntry get its
// larger record from the same code.
template <class Data = RewardItemData> Shared<Data> OnFirstBackground(Sprite icon) {
    const auto& backgrounds = RewardIcons().RewardRarityBackgrounds;
    const auto data = Make<Data>();
    data->Icon = std::move(icon);
    // With no backgrounds configured, the field keeps its default instead of First() being called
    // on an empty list.
    if (!backgrounds.IsEmpty()) data->Background = backgrounds.First().Icon;
    return data;
}

template <class Data = RewardItemData>
Shared<Data> InventoryEntry(Sprite icon, const std::string& key) {
    const auto data = OnFirstBackground<Data>(std::move(icon));
    // One key gives both texts: "HardCurrency" becomes "HardCurrency.Title" and
    // "HardCurrency.Description" on the inventory sheet.
    data->Title = {key + ".Title", ESheet::InventoryItems};
    data->Description = {key + ".Description", ESheet::InventoryItems};
    return data;
}

Shared<RewardItemData> CurrencyEntry(CurrencyType currency, const std::string& key) {
    return InventoryEntry(IconOf(RewardIcons().CurrencyIcons, currency), key);
}

Shared<RewardItemData> ChestEntry(RarityType rarity) {
    const auto data = InventoryEntry(IconOf(RewardIcons().PetChestIcons, rarity),
                                     Format("{0}_{1}", RewardType::PetChest, rarity));
    // Replaces the first background, which InventoryEntry has set, with the one for the chest's
    // rarity.
    data->Background = IconOf(RewardIcons().RewardRarityBackgrounds, static_cast<int>(rarity));
    return data;
}

Shared<RewardItemData> CardEntry(CardType card) {
    const auto data = OnFirstBackground(IconOf(RewardIcons().PetIcons, card));
    // The text keys contain the card's enum number, so card 7 reads "Card_Name_7". Renumbering
    // CardType would attach the wrong texts to cards.
    data->Title = {Format("Card_Name_{0}", static_cast<int>(card)), ESheet::Cards};
    data->Description = {Format("Card_Bonus_{0}", static_cast<int>(card)), ESheet::Cards};
    return data;
}

Shared<RewardItemData> SupervisorEntry(const std::string& name) {
    // The supervisor is stored by name and shown as the card with the same name. A name that is no
    // CardType throws instead of showing an empty entry.
    const std::optional<CardType> card = ParseEnum<CardType>(name);
    if (!card) throw ArgumentError("Requested value '" + name + "' was not found.");
    return CardEntry(*card);
}

Shared<RewardItemInHData> TimedEntry(Sprite icon, const std::string& key, int minutes,
                                     const std::string& timeText) {
    const auto data = InventoryEntry<RewardItemInHData>(std::move(icon), key);
    data->Background = IconOf(RewardIcons().RewardRarityBackgrounds, TimedRewardBackground);
    // Has to follow InventoryEntry, which assigns the whole title. The text fills the placeholder
    // in the title, while AmountOfTime keeps the plain minutes.
    data->Title.SubArray = {timeText};
    data->AmountOfTime = minutes;
    return data;
}

Shared<RewardItemData> IncomeEntry(int minutes) {
    // The title gets a localized short time text, whereas ProductionEntry passes the bare number
    // of minutes.
    const auto data =
        TimedEntry(RewardIcons().SoftCurrencyInHIcon, "SoftCurrencyInH", minutes,
                   TimeSpanUtils::TimeSpanToShortFormatLocalized(TimeSpan::FromMinutes(minutes)));
    data->TimeBoosterWidgetPrefab = Get::Settings().Prefabs->Gameplay.SCInHWidgetPrefab;
    return data;
}

Shared<RewardItemData> ProductionEntry(const ResourceInHRewardEntity& reward) {
    const ResourceType resource = reward.ResourceType;
    // These three resources have their own texts, found under the resource's name followed by
    // "InH". The others share "ResourceInH". A resource added here needs matching entries on the
    // inventory sheet.
    const bool hasOwnTexts = resource == ResourceType::Beer || resource == ResourceType::Bread ||
                             resource == ResourceType::Chocolate;
    const std::string key = hasOwnTexts ? NameOf(resource) + "InH" : "ResourceInH";
    const auto data = TimedEntry(IconOf(RewardIcons().ResourceInHIcons, resource), key, reward.Type,
                                 ToText(reward.Type));
    data->TimeBoosterWidgetPrefab =
        Get::Settings().Prefabs->Gameplay.ResourceInHWidgetPrefabs.GetResorceInHWidgetPrefab(
            resource);
    return data;
}

Shared<RewardItemData> ManagerEntry(ManagerOfferType manager) {
    // Starts from a bare record, so a manager shows an icon only, without background, title or
    // description.
    const auto data = Make<RewardItemData>();
    data->Icon = IconOf(RewardIcons().ShopIcons, NameOf(manager));
    return data;
}

Shared<RewardItemData> GuestSkinEntry() {
    const auto data = OnFirstBackground(RewardIcons().RandomGuestReward);
    // Title and description deliberately end up with the same text.
    data->Title = data->Description = {"NewVisitor.Visitor", ESheet::Interface};
    return data;
}

Shared<RewardItemData> TokenEntry(TokenType token) {
    return InventoryEntry(IconOf(RewardIcons().TokenIcons, token), "Token." + NameOf(token));
}

void ExplainWhereToUse(LocationType home) {
    const Map<LocationType, std::string> topics{
        {LocationType::BreweryEvent, "CanOnlyBeUsed.Brewery"},
        {LocationType::FishingEvent, "CanOnlyBeUsed.Fishing"},
        {LocationType::ChocolateEvent, "CanOnlyBeUsed.Chocolate"}};
    const auto window = PopupManager::Instance()->GetPopupByType<InfoWindow>(PopupType::InfoWindow);
    // Find returns null for a location that has no topic in the map, so the pointer is tested
    // before use. A new event location needs an entry above to get its own explanation.
    if (const std::string* topic = topics.Find(home))
        window->SetData(*topic + ".Title", *topic + ".Info");
    else
        window->SetWithoutLocData("", "");
    window->Show();
}

} // namespace

// Picks the entry by kind and relies, like the casts in it, on GetRewardType matching the real
// class of the entity.
Shared<RewardItemData> RewardDataEntity::GetRewardItemData() const {
    switch (GetRewardType()) {
    case RewardType::SoftCurrency: return CurrencyEntry(CurrencyType::Soft, "SoftCurrency");
    case RewardType::HardCurrency: return CurrencyEntry(CurrencyType::Hard, "HardCurrency");
    case RewardType::VipPatron: return CurrencyEntry(CurrencyType::Soft, "VipPatron");
    case RewardType::PetChest: return ChestEntry(As<PetChestRewardEntity>().RarityType);
    case RewardType::Pet: return CardEntry(As<PetRewardEntity>().CardType);
    case RewardType::Supervisor:
        return SupervisorEntry(As<SupervisorRewardEntity>().SupervisorName);
    case RewardType::SoftCurrencyInH: return IncomeEntry(As<SoftCurrencyInHRewardEntity>().Type);
    case RewardType::ResourceInH: return ProductionEntry(As<ResourceInHRewardEntity>());
    case RewardType::Manager: return ManagerEntry(As<ManagerRewardEntity>().Type);
    case RewardType::GuestSkinUnlock: return GuestSkinEntry();
    case RewardType::Token: return TokenEntry(As<TokenRewardEntity>().Type);
    // Kinds without a display of their own, such as a building or an upgrade, get an empty record
    // rather than null, so callers can read its fields without a check.
    default: return Make<RewardItemData>();
    }
}

bool ResourceInHRewardEntity::TryAffect() const {
    // Looks for the event location that this resource is tied to in the settings; the first
    // matching pair counts.
    const LocationResourcePair* home = Get::Settings().EventSettings->LocationResources.Find(
        [&](const LocationResourcePair& pair) { return pair.ResourceType == ResourceType; });
    // A resource tied to no location can be used anywhere, a tied one only while the player is in
    // its location. If the settings pair Beer with BreweryEvent, beer returns true there and false
    // elsewhere.
    if (!home || home->LocationType == Get::ViewVars().CurrentLocationType.Value()) return true;
    // A refusal opens the window itself, so the caller need not explain it, but must not use this
    // as a silent check.
    ExplainWhereToUse(home->LocationType);
    return false;
}

} // namespace Source
