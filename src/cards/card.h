// One card of the collection: its saved shards and level, and what follows from them.
#pragma once

#include "cards/card_bonus.h"
#include "cards/model/card_view_origin.h"

namespace Source {

struct PetModel;

class Card : public Object {
public:
    Card(Shared<PetModel> model, List<Shared<CardEconomyData>> levels);

    // Reads the bonus and the view origin anew from the saved record.
    void InitPet();
    // Shards beyond the top level become Piastres. True when the card rose a level.
    bool TryUpgrade(int shardsCount);

    // 0 while the card is not owned.
    int Level() const;
    Source::CardType CardType() const;
    // Of the first level record; the first value of each while the balance gives no levels.
    Source::RarityType RarityType() const;
    Source::CardTypeGroup CardTypeGroup() const;
    bool IsInChest() const;
    float MoveSpeed() const;
    Source::BuildingType BuildingType() const;
    const Shared<CardViewOrigin>& GetPetViewOrigin() const { return _viewOrigin; }
    // Lower keys come first: owned cards, and within those by group.
    int GetSortingOrder() const;

    EventVariable<Shared<Source::CardBonus>> CardBonus;
    // The card got shards at level 0, and the player has not been shown that yet.
    bool IsNewPet = false;
    // The additions that the reward window has yet to show.
    List<CardRewardAnimStepData> StepsData;

private:
    Shared<CardEconomyData> FindLevel(int level) const;
    bool IsAtTopLevel() const;
    void FillViewOrigin();
    void RecordStep(int addedCards, int addedTokens);
    void ConvertToTokens(int shardsCount);

    Shared<PetModel> _model;
    List<Shared<CardEconomyData>> _levels;
    Shared<CardEconomyData> _current;
    Shared<CardViewOrigin> _viewOrigin = Make<CardViewOrigin>();
};

} // namespace Source
