// The occasions on which a tutorial module starts by itself.
#pragma once

#include "quests/model/tutorial_trigger_data.h"
#include "quests/tutorial/triggers/tutorial_trigger.h"

namespace Source {

class Building;

// A building has been bought, or the player can afford it.
class TutorialTrigger_BuildingPurchase final
    : public TutorialTrigger<TutorialTriggerData_BuildingPurchase> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;
    bool TryTriggerTutorial() override;
    void Deinit() override;

private:
    bool IsInListedLocation() const;
    bool IsAffordable() const;

    Shared<Building> _building;
};

class TutorialTrigger_StarObtain final : public TutorialTrigger<TutorialTriggerData_StarObtain> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;

private:
    bool HasEnoughStars(const std::string& locationId, int stars) const;
};

// The player has come far enough for the season pass.
class TutorialTrigger_AllHartholdPass final
    : public TutorialTrigger<TutorialTriggerData_AllHartholdPass> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;

private:
    static bool IsPassWorthShowing();
};

class TutorialTrigger_Inventory final : public TutorialTrigger<TutorialTriggerData_Inventory> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;
};

// The stars suffice for the first prestige rank.
class TutorialTrigger_Prestige final : public TutorialTrigger<TutorialTriggerData_Prestige> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;
};

// Only for a player who has never had a stamp card.
class TutorialTrigger_StampCard final : public TutorialTrigger<TutorialTriggerData_StampCard> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;
};

// A collectible was caught while playing.
class TutorialTrigger_CollectibleItem final
    : public TutorialTrigger<TutorialTriggerData_CollectibleItem> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;
};

// A card can be ordered. A player who orders one first needs no lesson.
class TutorialTrigger_CardOrdering final
    : public TutorialTrigger<TutorialTriggerData_CardOrdering> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;

private:
    void Check();
};

// Most of the energy is in use.
class TutorialTrigger_Magic final : public TutorialTrigger<TutorialTriggerData_Magic> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;
    bool TryTriggerTutorial() override;
    void Deinit() override;

private:
    void Recalculate();
};

// A building's upgrades are open, and the player has the prestige to buy many levels at once.
class TutorialTrigger_MultiPurchase final
    : public TutorialTrigger<TutorialTriggerData_MultiUpgrades> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;

private:
    bool IsGoodMoment() const override;
};

// The merge board was unlocked, and is open now.
class TutorialTrigger_Merge final : public TutorialTrigger<TutorialTriggerData_Merge> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;

private:
    bool IsGoodMoment() const override;
};

// A piece of a kind came onto the board, or is on it as the board opens; and the board is open.
class TutorialTrigger_MergeElementSpawned final
    : public TutorialTrigger<TutorialTriggerData_MergeElementSpawned> {
public:
    using TutorialTrigger::TutorialTrigger;
    void Init() override;

private:
    bool IsGoodMoment() const override;
};

} // namespace Source
