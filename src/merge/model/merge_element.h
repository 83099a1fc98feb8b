// A piece on the merge board, and its kinds. Two equal pieces merge into one of the next level;
// spawners, boxes and opened chests give new pieces from weighted drop tables; chests open on a
// timer; bubbles are short-lived copies of a freshly merged piece that gems or an advertisement
// pop; income boosters are claimed into the player's inventory at their top level.
//
// Each piece holds its own copy of its kind's balance record, so a change to one piece's record
// reaches no other.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/data/media.h"
#include "merge/model/merge_economy.h"
#include "services/model/ads_offer_type.h"
#include "ui/model/localization_pair.h"

namespace Source {

// What the board's info panel shows for a selected piece.
struct MergePanelInfoData {
    Sprite Icon;
    int Level = 0;
    LocalizationPair TitleText;
    LocalizationPair DescriptionText;
    // Seconds; empty for pieces without a timer.
    Handle<EventVariable<float>> Timer;
};

// The base, and what an empty cell holds.
class MergeElement : public Described {
public:
    void Describe(Fields& fields) override;

    virtual MergeElementType ElementType() const { return MergeElementType::Empty; }
    // The name of the sub-type value; unset for an empty cell.
    virtual std::optional<std::string> ClarifyType() const { return _clarifyType; }
    // Called once after the piece was created or read, with its own copy of the record.
    virtual void InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel);
    virtual void UpgradeElement(int level);
    virtual bool CanMergeWith(const MergeElement& other) const;
    virtual bool CanSwapWith(const MergeElement& other) const;
    // Empty for an empty cell.
    virtual std::optional<MergePanelInfoData> GetMergePanelInfo() const { return std::nullopt; }
    virtual Sprite GetIcon() const { return {}; }
    virtual bool IsMaxLevel() const;
    virtual bool IsSameElement(const MergeElement& /*other*/) const { return false; }

    void HideItem(bool isHidden);
    void Refresh() { OnRefresh(); }

    GridPosition Index;
    // 1-based; 0 for an empty cell.
    int Level = 0;
    // Locked pieces cannot be swapped; locked items and spawners can be unlocked with gems.
    bool IsLocked = false;
    // Covered: neither merged into nor swapped, until a neighbour is merged or it is paid for.
    bool IsHidden = false;
    bool IsInInventory = false;
    // Which of the covered pictures a hidden piece shows, 0 to 3.
    int HiddenIconIndex = 0;
    // Set while a tutorial step runs; not saved.
    bool IsTutorialLocked = false;
    Shared<MergeElementLevelsEconomy> LevelsEconomy;
    // Raised after changes that the views must show.
    Signal<> OnRefresh;

protected:
    // Recomputed before each description, so that the file names the class.
    int _savedElementType = 0;
    std::optional<std::string> _clarifyType;
};

class IMergeSpawner {
public:
    virtual ~IMergeSpawner() = default;
    // What the next spawn gives; empty when the table has nothing.
    virtual std::optional<MergeSpawnData> GetSpawnInfo() const = 0;
    virtual bool CanSpawn() const = 0;
    virtual void SetSpawned() = 0;
    virtual std::optional<std::string> FtueSpawnerId() const = 0;
    virtual void SetFtueSpawnerId(std::optional<std::string> id) = 0;
};

class ITimeUpdatable {
public:
    virtual ~ITimeUpdatable() = default;
    // Advances by that many seconds.
    virtual void Update(float deltaTime) = 0;
    // Catches up to that Unix time from the piece's own saved times.
    virtual void UpdateOffline(int currTime) = 0;
};

class IGemSpenderElement {
public:
    virtual ~IGemSpenderElement() = default;
    virtual int GemsCost() const = 0;
    virtual bool CanSpendGems() const = 0;
    virtual void GemsSpent() = 0;
    virtual std::string GemsSpendAnalyticsKey() const = 0;
    // The localised title of the confirmation.
    virtual std::string GemsSpendTitle() const = 0;
};

class IAdsProviderElement {
public:
    virtual ~IAdsProviderElement() = default;
    virtual void AdStarted() = 0;
    virtual void AdEnded(bool success) = 0;
    virtual Source::AdsOfferType AdsOfferType() const = 0;
    virtual bool CanWatchAd() const = 0;
};

class IBubbleSpawner {
public:
    virtual ~IBubbleSpawner() = default;
    // One random draw against the level's chance.
    virtual bool CanCreateBubble() const = 0;
    virtual int BubbleCost() const = 0;
    virtual MergeSpawnData GetBubbleSpawnData() const = 0;
};

// The pieces that have a sub-type, a level table and an icon set.
template <class SubType, class EconomyType> class MergeTypedElement : public MergeElement {
public:
    using LevelType = typename EconomyType::LevelType;

    std::optional<std::string> ClarifyType() const override { return NameOf(Type); }
    void InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) override;
    void UpgradeElement(int level) override;
    bool IsSameElement(const MergeElement& other) const override;
    Sprite GetIcon() const override;

    // The record of the current level.
    const LevelType& LevelData() const { return *_levelEconomy; }

    SubType Type{};

protected:
    void TakeLevelRecord() { _levelEconomy = LevelsEconomy->GetLevelEconomy<LevelType>(Level); }

    Shared<LevelType> _levelEconomy;
    // The first icon set of the sub-type, found once.
    mutable std::optional<List<Sprite>> _icons;
};

class MergeItem final : public MergeTypedElement<MergeItemType, MergeItemEconomy>,
                        public IBubbleSpawner,
                        public IGemSpenderElement {
public:
    void Describe(Fields& fields) override;
    MergeElementType ElementType() const override { return MergeElementType::Item; }
    std::optional<MergePanelInfoData> GetMergePanelInfo() const override;

    bool CanCreateBubble() const override;
    int BubbleCost() const override { return LevelData().BubbleCost; }
    MergeSpawnData GetBubbleSpawnData() const override;

    int GemsCost() const override { return LevelData().LockedCost; }
    bool CanSpendGems() const override { return IsLocked; }
    void GemsSpent() override;
    std::string GemsSpendAnalyticsKey() const override;
    std::string GemsSpendTitle() const override;

    // For the order service; not saved.
    EventVariable<bool> IsTaskReserved{false};
    EventVariable<bool> IsOrderFulfilled{false};
};

// Spawners, boxes and chests: typed pieces that give new pieces from their level's drop table, a
// charge a spawn, the level's first-time drops first.
template <class SubType, class EconomyType>
class MergeSpawningElement : public MergeTypedElement<SubType, EconomyType>, public IMergeSpawner {
public:
    // A new piece starts with its level's charges.
    void InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) override;
    // The next level comes with its charges full and leaves the tutorial's drops behind.
    void UpgradeElement(int level) override;

    std::optional<MergeSpawnData> GetSpawnInfo() const override;
    // Unlocked, with drops and a charge left.
    bool CanSpawn() const override;
    // A charge spent; the last one dries the piece up, which takes it off the board.
    void SetSpawned() override;
    std::optional<std::string> FtueSpawnerId() const override { return FtueSpawnDataId; }
    void SetFtueSpawnerId(std::optional<std::string> id) override { FtueSpawnDataId = id; }

    // Charges left now.
    int CountLeft = 0;
    // Pieces given since the piece was created; never reset.
    int CountTotal = 0;
    std::optional<std::string> FtueSpawnDataId;
    EventVariable<MergeSpawnerState> State{MergeSpawnerState::CannotSpawn};

protected:
    // The upgrade without its notice.
    void TakeLevels(int levels);
    bool HasDrops() const { return !this->LevelData().DropData.IsEmpty(); }
};

class MergeSpawner final : public MergeSpawningElement<MergeSpawnerType, MergeSpawnerEconomy>,
                           public ITimeUpdatable,
                           public IGemSpenderElement {
public:
    void Describe(Fields& fields) override;
    MergeElementType ElementType() const override { return MergeElementType::Spawner; }
    std::optional<MergePanelInfoData> GetMergePanelInfo() const override;

    // Spends a charge, which the timer gives back.
    void SetSpawned() override;

    void Update(float deltaTime) override;
    void UpdateOffline(int currTime) override;

    int GemsCost() const override;
    bool CanSpendGems() const override;
    void GemsSpent() override;
    std::string GemsSpendAnalyticsKey() const override;
    std::string GemsSpendTitle() const override;

    // Used by the tutorial's spawn step.
    void SetFtueSpawnFromTutorial(const MergeFtueSpawnEconomy& eco);

    // Unix seconds at which the running refill period started.
    int FirstUnixTime = 0;
    // The part of the refill period still to run, 1 to 0.
    EventVariable<float> CooldownTimer{0.0f};

private:
    float _elapsed = 0;
};

class MergeBox final : public MergeSpawningElement<MergeBoxType, MergeBoxEconomy> {
public:
    void Describe(Fields& fields) override;
    MergeElementType ElementType() const override { return MergeElementType::Box; }
    void InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) override;
    std::optional<MergePanelInfoData> GetMergePanelInfo() const override;
};

class MergeChest final : public MergeSpawningElement<MergeChestType, MergeChestEconomy>,
                         public ITimeUpdatable,
                         public IGemSpenderElement {
public:
    void Describe(Fields& fields) override;
    MergeElementType ElementType() const override { return MergeElementType::Chest; }
    void InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) override;
    void UpgradeElement(int level) override;
    std::optional<MergePanelInfoData> GetMergePanelInfo() const override;

    // Only once it is open.
    bool CanSpawn() const override;

    void Update(float deltaTime) override;
    void UpdateOffline(int currTime) override;

    int GemsCost() const override;
    bool CanSpendGems() const override { return !IsOpen; }
    void GemsSpent() override;
    std::string GemsSpendAnalyticsKey() const override;
    std::string GemsSpendTitle() const override;

    // Starts the opening timer.
    void OpenChest();
    int OpenTime() const { return LevelData().OpenTime; }

    bool IsOpen = false;
    bool IsOpening = false;
    int FirstUnixTime = 0;
    // Seconds left until the chest is open.
    EventVariable<float> CooldownTimer{0.0f};

private:
    void RecomputeState();

    float _elapsed = 0;
};

class MergeBubble final : public MergeElement,
                          public IMergeSpawner,
                          public ITimeUpdatable,
                          public IGemSpenderElement,
                          public IAdsProviderElement {
public:
    void Describe(Fields& fields) override;
    MergeElementType ElementType() const override { return MergeElementType::Bubble; }
    void InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) override;
    bool IsMaxLevel() const override { return true; }
    std::optional<MergePanelInfoData> GetMergePanelInfo() const override;
    Sprite GetIcon() const override;

    std::optional<MergeSpawnData> GetSpawnInfo() const override { return SpawnData; }
    bool CanSpawn() const override { return false; }
    void SetSpawned() override;
    std::optional<std::string> FtueSpawnerId() const override { return _ftueSpawnerId; }
    void SetFtueSpawnerId(std::optional<std::string> id) override { _ftueSpawnerId = id; }

    void Update(float deltaTime) override;
    void UpdateOffline(int currTime) override;

    int GemsCost() const override { return Cost; }
    bool CanSpendGems() const override { return true; }
    void GemsSpent() override { Pop(); }
    std::string GemsSpendAnalyticsKey() const override;
    std::string GemsSpendTitle() const override;

    void AdStarted() override {}
    void AdEnded(bool success) override;
    Source::AdsOfferType AdsOfferType() const override {
        return Source::AdsOfferType::MergeBubbleUnlock;
    }
    bool CanWatchAd() const override { return !IsAdsLocked; }

    // What popping gives.
    MergeSpawnData SpawnData;
    // Gems.
    int Cost = 0;
    int FirstUnixTime = 0;
    bool IsAdsLocked = false;
    // Seconds of life.
    int MaxTime = 0;
    // Seconds left.
    EventVariable<float> CooldownTimer{0.0f};

private:
    void Pop();
    void DryUp();

    float _elapsed = 0;
    std::optional<std::string> _ftueSpawnerId;
};

class MergeIncomeBooster final
    : public MergeTypedElement<MergeIncomeBoosterType, MergeIncomeBoosterEconomy>,
      public IBubbleSpawner {
public:
    void Describe(Fields& fields) override;
    MergeElementType ElementType() const override { return MergeElementType::IncomeBooster; }
    std::optional<MergePanelInfoData> GetMergePanelInfo() const override;

    bool CanCreateBubble() const override;
    int BubbleCost() const override { return LevelData().BubbleCost; }
    MergeSpawnData GetBubbleSpawnData() const override;
};

namespace MergeUtils {
// The weighted choice from a drop table: a draw in [0, total] picks the first entry whose
// running sum reaches it. Empty for an empty table.
std::optional<MergeSpawnData> GetRandomDrop(const List<MergeDropData>& drops);
// The same choice for a given draw.
std::optional<MergeSpawnData> PickDrop(const List<MergeDropData>& drops, float draw);
// The device's clock in Unix seconds.
int UnixNow();
} // namespace MergeUtils

} // namespace Source

namespace Engine {
// Elements are read by their "element_type" and written with their own keys.
template <> struct Codec<Shared<Source::MergeElement>> {
    static void Read(Shared<Source::MergeElement>& value, const Reader& reader);
    static void Write(const Shared<Source::MergeElement>& value, JsonWriter& writer);
    static void Copy(Shared<Source::MergeElement>& to, const Shared<Source::MergeElement>& from,
                     const Copier& copier);
};
} // namespace Engine
