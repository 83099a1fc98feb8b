// One stamp of the stamp card: its day, its reward, whether it was claimed, and the highlight of
// the stamp that can be claimed now.
#pragma once

#include "cards/model/card_type.h"
#include "engine/scene/component.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

struct CardRewardData;

struct StampCardItemRarityData {
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
    List<Handle<Node>> Objects;
};

struct StampCardItemPetData {
    void Describe(Fields& fields);

    Source::CardType CardType{};
    Handle<Node> PetIconGO;
};

class StampCardItem : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(const CardRewardData& cardRewardData);
    void SetRewardAvailable(bool isAvailable);

    Signal<> ItemClicked;

protected:
    void Awake() override;

private:
    void ShowRarity(int rarity);

    Handle<Image> _rewardImage;
    Handle<Node> _collectedItem;
    Handle<Text> _description;
    Handle<Text> _dayNumberText;
    Handle<Node> _vfx;
    Handle<Text> _cardShardsText;
    List<StampCardItemRarityData> _rarityData;
    List<StampCardItemPetData> _petCustomIcons;
    Handle<Button> _clickButton;
};

} // namespace Source
