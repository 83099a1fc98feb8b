/*
 * Fills one stamp from its reward data, treating pet cards, pet chests and other rewards
 * differently. Initialize chooses the picture, the text and a rarity number, which ShowRarity
 * turns into visible nodes. Highlight and clickability are set apart from that, through
 * SetRewardAvailable, so the owner can refill a stamp and then decide whether it can be claimed. A
 * click claims nothing here: it is passed on through ItemClicked.
 */
#include "shop/daily/stamp_card_item.h"

#include "cards/model/card_economy_data.h"
#include "core/services/get.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/global_records.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void StampCardItemRarityData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RarityType, Objects);
}

void StampCardItemPetData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CardType, PetIconGO);
}

void StampCardItem::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _rewardImage, _collectedItem, _description, _dayNumberText,
                    _vfx);
    // The shards text may be missing from a layout, so it is checked for null before each use; the
    // fields listed as required are used unchecked.
    fields.Optional("_cardShardsText", _cardShardsText);
    HARTHOLD_FIELDS(fields, _rarityData, _petCustomIcons);
    fields.Required("_clickButton", _clickButton);
}

void StampCardItem::Awake() {
    _clickButton->Clicked.Add(this, [this] { ItemClicked(); });
}

void StampCardItem::Initialize(const CardRewardData& cardRewardData) {
    _dayNumberText->SetText(
        Format(Lang::Get("StampDay", Localization::ESheet::Interface), cardRewardData.Day));

    const List<Shared<RewardDataEntity>> rewards = cardRewardData.RewardArray->GetArray();
    // The first reward alone is shown. With an empty list the picture and the description keep
    // what they had, and the rarity stays 0.
    const Shared<RewardDataEntity> reward = rewards.IsEmpty() ? nullptr : rewards[0];
    const auto pet = reward.As<PetRewardEntity>();
    if (_cardShardsText) _cardShardsText->GetNode().SetActive(static_cast<bool>(pet));
    // Every icon is visited, not just the matching one, so that an icon left on by an earlier
    // Initialize goes off again.
    for (const StampCardItemPetData& icon : _petCustomIcons)
        if (icon.PetIconGO) icon.PetIconGO->SetActive(pet && icon.CardType == pet->CardType);

    int rarity = 0;
    if (pet) {
        _rewardImage->SetSprite(
            IconOf(Get::Settings().IconSettings->ShopIcons, NameOf(pet->CardType)));
        Get::LocalizationUtils().SetLocalizeText(
            _description, LocalizationPair(Format("Card_Name_{0}", static_cast<int>(pet->CardType)),
                                           Localization::ESheet::Cards));
        // Shards of the card, not that many cards.
        if (_cardShardsText) {
            Get::LocalizationUtils().SetLocalizeText(
                _cardShardsText, LocalizationPair("StampCard.Shards",
                                                  Localization::ESheet::Interface, pet->Amount()));
        }
        const List<Shared<CardEconomyData>> levels =
            Get::GlobalEconomy().GetCardUpgrades(pet->CardType);
        // The first upgrade entry gives the rarity of the card; without entries it stays 0.
        if (!levels.IsEmpty()) rarity = static_cast<int>(levels[0]->RarityType);
    } else if (reward) {
        const Shared<RewardItemData> item = reward->GetRewardItemData();
        _rewardImage->SetSprite(item->Icon);
        const std::string amount = ToText(reward->Amount());
        LocalizationPair title = item->Title;
        // A title that brings no arguments of its own gets the amount as its argument; one that
        // has them keeps them.
        if (title.SubArray.IsEmpty()) title.SubArray.Add(amount);
        // The amount stands where the language puts it: "5x Gems", but "ジェム×5". A language
        // switch shows the window again, and so writes the title anew.
        Get::LocalizationUtils().SetLocalizeText(
            _description, LocalizationPair("StampCard.Amount", Localization::ESheet::Interface,
                                           amount, title.Localized()));
        // A chest's rarity value is moved up by one before it is matched: a chest with the value 1
        // lights the entry whose RarityType has the value 2.
        if (const auto chest = reward.As<PetChestRewardEntity>())
            rarity = static_cast<int>(chest->RarityType) + 1;
    }
    _collectedItem->SetActive(cardRewardData.IsCollected);
    ShowRarity(rarity);
}

// Switches off the objects of the other entries as well as switching on the matching ones. An
// object listed under two rarities ends up as the later entry leaves it.
void StampCardItem::ShowRarity(int rarity) {
    for (const StampCardItemRarityData& entry : _rarityData) {
        for (const Handle<Node>& object : entry.Objects)
            if (object) object->SetActive(static_cast<int>(entry.RarityType) == rarity);
    }
}

void StampCardItem::SetRewardAvailable(bool isAvailable) {
    _vfx->SetActive(isAvailable);
    _clickButton->SetInteractable(isAvailable);
}

} // namespace Source
