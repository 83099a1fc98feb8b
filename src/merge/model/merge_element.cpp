/*
 * Carries out the rules of the board's pieces: levels and merging, charges, timers, gem purchases,
 * panel texts and saving. The factory creates a piece from its numeric type, and InitEconomy then
 * hands a typed piece its balance record, which must happen before anything reads LevelData. In
 * play, GetSpawnInfo chooses a drop and SetSpawned pays for it, while Update moves the timed kinds
 * forward and UpdateOffline feeds them the time since their saved start. Views follow through
 * OnRefresh, State and CooldownTimer, and ViewEventBus announces pieces that are used up or
 * popped.
 */
#include "merge/model/merge_element.h"

#include "core/events/buses.h"
#include "core/settings/settings_linker.h"
#include "core/storage/fabric_converter_base.h"
#include "core/time/unix_time.h"
#include "engine/base/random.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/model/merge_icons_settings.h"

#include <cmath>

namespace Source {
namespace {

constexpr auto Sheet = Localization::ESheet::Merge;

LocalizationPair Text(std::string key) { return LocalizationPair(std::move(key), Sheet); }

// `pattern` takes the sub-type name and the level.
std::string LevelKey(std::string_view pattern, const std::optional<std::string>& subType,
                     int level) {
    // With "merge_item_{0}_{1}", a sub-type "wood" and level 3 this gives "merge_item_wood_3". An
    // unset sub-type leaves its place empty instead of failing.
    return Format(pattern, subType.value_or(""), level);
}

// Locked, at the top, or on its way to the next level, whose name is looked up at once.
LocalizationPair ChainDescription(const MergeElement& element, std::string_view pattern,
                                  std::string_view maxKey) {
    // The lock is tested first, so a locked piece at its top level still reads as locked.
    if (element.IsLocked) return Text("merge_mechanic_locked");
    if (element.IsMaxLevel()) return Text(std::string(maxKey));
    // The top level has already returned above, so Level + 1 names a level that the chain has.
    const std::string next =
        Text(LevelKey(pattern, element.ClarifyType(), element.Level + 1)).Localized();
    return LocalizationPair("merge_mechanic_item", Sheet, next);
}

const MergeIconsSettings& Icons() { return *Get::Settings().MergeIconsSettings; }

// The cast comes before Pin so that the handle is one to the base class, which is what the
// dried-up event carries. It also adjusts the pointer for pieces that inherit from several
// interfaces.
template <class Self> Shared<MergeElement> Pinned(Self* element) {
    return Pin(static_cast<MergeElement*>(element));
}

} // namespace

// --- The base ---

void MergeElement::Describe(Fields& fields) {
    // Set from the virtual call each time, so the number written matches the real class.
    // ElementFabricConverter reads the same "element_type" key to decide which class to create, so
    // the two names must change together.
    _savedElementType = static_cast<int>(ElementType());
    fields("element_type", _savedElementType);
    fields("index", Index);
    fields("level", Level);
    fields("locked", IsLocked);
    fields("hidden", IsHidden);
    fields("in_inventory", IsInInventory);
    fields("hidden_icon_index", HiddenIconIndex);
}

void MergeElement::InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool) {
    LevelsEconomy = std::move(economy);
}

// The argument is the number of levels to add, not the level to reach: a level 2 piece given 1
// becomes level 3.
void MergeElement::UpgradeElement(int level) {
    Level += level;
    OnRefresh();
}

// A lock does not prevent a merge here, but a cover on the other piece does. The base
// IsSameElement answers false, so empty cells and bubbles do not merge.
bool MergeElement::CanMergeWith(const MergeElement& other) const {
    if (IsMaxLevel() || other.IsHidden) return false;
    return IsSameElement(other);
}

bool MergeElement::CanSwapWith(const MergeElement& other) const {
    return !IsLocked && !other.IsLocked && !IsHidden && !other.IsHidden;
}

bool MergeElement::IsMaxLevel() const {
    // Levels count from 1, so a chain of five ends at level 5. Without a level table, as in an
    // empty cell that was given none, the answer is false.
    return LevelsEconomy && Level == LevelsEconomy->LevelsCount();
}

void MergeElement::HideItem(bool isHidden) {
    IsHidden = isHidden;
    OnRefresh();
}

// --- Pieces with a sub-type ---

template <class SubType, class EconomyType>
void MergeTypedElement<SubType, EconomyType>::InitEconomy(Shared<MergeElementLevelsEconomy> economy,
                                                          bool isNewModel) {
    // The base must store the table first, because TakeLevelRecord looks the current level up in
    // it.
    MergeElement::InitEconomy(std::move(economy), isNewModel);
    TakeLevelRecord();
}

template <class SubType, class EconomyType>
void MergeTypedElement<SubType, EconomyType>::UpgradeElement(int level) {
    // Repeats the base's addition instead of calling it, since the base would raise OnRefresh
    // while LevelData still held the old level's record.
    Level += level;
    TakeLevelRecord();
    OnRefresh();
}

template <class SubType, class EconomyType>
bool MergeTypedElement<SubType, EconomyType>::IsSameElement(const MergeElement& other) const {
    // The cast gives null for a piece of another kind, so sub-types are compared only within one
    // kind. Level must match too: two pieces of the same sub-type at levels 2 and 3 are not the
    // same.
    const auto* same = dynamic_cast<const MergeTypedElement*>(&other);
    return same && same->Type == Type && same->Level == Level;
}

template <class SubType, class EconomyType>
Sprite MergeTypedElement<SubType, EconomyType>::GetIcon() const {
    // The list belongs to the sub-type and covers its levels, so it stays valid through upgrades,
    // but Type must be set before the first call. A missing chain is kept as an empty list, which
    // also saves searching for it again.
    if (!_icons) {
        const MergeElementsIcons* chain = Icons().FindChain(ElementType(), ClarifyType());
        _icons = chain ? chain->LevelIcons : List<Sprite>();
    }
    if (_icons->IsEmpty()) return {};
    // Levels are 1-based and the list is 0-based. With three icons, level 2 takes index 1, and
    // level 5 falls back to the third icon.
    return Level > _icons->Count() ? _icons->Last() : (*_icons)[Level - 1];
}

// --- Pieces that spawn ---

template <class SubType, class EconomyType>
void MergeSpawningElement<SubType, EconomyType>::InitEconomy(
    Shared<MergeElementLevelsEconomy> economy, bool isNewModel) {
    MergeTypedElement<SubType, EconomyType>::InitEconomy(std::move(economy), isNewModel);
    // Only a new piece is filled up. A piece read from a save keeps the CountLeft it was saved
    // with, otherwise each load would refill it.
    if (isNewModel) CountLeft = this->LevelData().MaxCount;
}

template <class SubType, class EconomyType>
void MergeSpawningElement<SubType, EconomyType>::UpgradeElement(int level) {
    TakeLevels(level);
    this->OnRefresh();
}

// Raises no OnRefresh, so that a chest can bring State up to date before its views are told. The
// record is taken before CountLeft, which must come from the new level's MaxCount.
template <class SubType, class EconomyType>
void MergeSpawningElement<SubType, EconomyType>::TakeLevels(int levels) {
    this->Level += levels;
    this->TakeLevelRecord();
    CountLeft = this->LevelData().MaxCount;
    FtueSpawnDataId = std::string();
}

// The first-time drops come one per spawn, in order.
template <class SubType, class EconomyType>
std::optional<MergeSpawnData> MergeSpawningElement<SubType, EconomyType>::GetSpawnInfo() const {
    const auto& level = this->LevelData();
    const auto& ftue = level.FtueDropData;
    // CountTotal is the index, and only SetSpawned advances it, so asking twice without spawning
    // gives the same first-time drop. With two such drops, spawns 0 and 1 take them and spawn 2
    // draws from DropData. The one-entry list makes the weighted draw certain, whatever the
    // entry's chance.
    if (ftue && !ftue->IsEmpty() && CountTotal < ftue->Count())
        return MergeUtils::GetRandomDrop({(*ftue)[CountTotal]});
    return MergeUtils::GetRandomDrop(level.DropData);
}

template <class SubType, class EconomyType>
bool MergeSpawningElement<SubType, EconomyType>::CanSpawn() const {
    return !this->IsLocked && HasDrops() && CountLeft > 0;
}

// CanSpawn must hold before this is called, as the count is not checked here. The event goes out
// on the step from 1 to 0: a piece with three charges announces itself on its third spawn.
template <class SubType, class EconomyType>
void MergeSpawningElement<SubType, EconomyType>::SetSpawned() {
    --CountLeft;
    ++CountTotal;
    if (CountLeft == 0) ViewEventBus::Publish(EventMergeElementDriedUp{.Element = Pinned(this)});
}

// The template bodies live in this source file, so other files can link only to the combinations
// listed here. A new sub-type needs its own line, and a spawning one needs a line in both groups.
template class MergeTypedElement<MergeItemType, MergeItemEconomy>;
template class MergeTypedElement<MergeSpawnerType, MergeSpawnerEconomy>;
template class MergeTypedElement<MergeBoxType, MergeBoxEconomy>;
template class MergeTypedElement<MergeChestType, MergeChestEconomy>;
template class MergeTypedElement<MergeIncomeBoosterType, MergeIncomeBoosterEconomy>;
template class MergeSpawningElement<MergeSpawnerType, MergeSpawnerEconomy>;
template class MergeSpawningElement<MergeBoxType, MergeBoxEconomy>;
template class MergeSpawningElement<MergeChestType, MergeChestEconomy>;

// --- Item ---

void MergeItem::Describe(Fields& fields) {
    MergeElement::Describe(fields);
    fields("item_type", Type);
}

std::optional<MergePanelInfoData> MergeItem::GetMergePanelInfo() const {
    return MergePanelInfoData{
        .Icon = GetIcon(),
        .Level = Level,
        .TitleText = Text(LevelKey("merge_item_{0}_{1}", ClarifyType(), Level)),
        .DescriptionText = ChainDescription(*this, "merge_item_{0}_{1}", "merge_mechanic_max")};
}

// A chance of 0.2 succeeds in about one call in five. Each call draws again, so one merge should
// ask once and keep the answer.
bool MergeItem::CanCreateBubble() const { return Random::Value() <= LevelData().BubbleChance; }

MergeSpawnData MergeItem::GetBubbleSpawnData() const {
    return {.ElementType = ElementType(), .ClarifyType = ClarifyType(), .Level = Level};
}

void MergeItem::GemsSpent() {
    IsLocked = false;
    OnRefresh();
}

std::string MergeItem::GemsSpendAnalyticsKey() const {
    return MergeConstants::Analytics_HC_MergeItemUnlock;
}

std::string MergeItem::GemsSpendTitle() const { return Text("merge_interface_unlock").Localized(); }

// --- Spawner ---

void MergeSpawner::Describe(Fields& fields) {
    MergeElement::Describe(fields);
    fields("spawner_type", Type);
    fields("count_left", CountLeft);
    fields("count_total", CountTotal);
    fields("first_unix_time", FirstUnixTime);
    fields("ftue_spawn_id", FtueSpawnDataId);
}

std::optional<MergePanelInfoData> MergeSpawner::GetMergePanelInfo() const {
    return MergePanelInfoData{
        .Icon = GetIcon(),
        .Level = Level,
        .TitleText = Text(LevelKey("merge_spawner_{0}_{1}", ClarifyType(), Level)),
        .DescriptionText = ChainDescription(*this, "merge_spawner_{0}_{1}", "merge_mechanic_max")};
}

// Replaces the base version without publishing the dried-up event, so an empty spawner stays on
// the board and refills.
void MergeSpawner::SetSpawned() {
    // Read before the charge is taken, since it decides whether a new refill period starts now or
    // a running one goes on.
    const bool wasFull = CountLeft == LevelData().MaxCount;
    --CountLeft;
    ++CountTotal;
    OnRefresh();
    // Moves the saved start back by the time already run, so that UpdateOffline can resume it.
    // Spawning at time 1000 with 20 seconds elapsed stores 980, and a load at 1030 continues from
    // 50 seconds.
    FirstUnixTime = MergeUtils::UnixNow() - (wasFull ? 0 : static_cast<int>(_elapsed));
}

void MergeSpawner::Update(float deltaTime) {
    const auto& level = LevelData();
    // A full spawner runs no refill, so time spent full does not count towards the next charge.
    if (CountLeft == level.MaxCount) {
        _elapsed = 0;
    } else {
        _elapsed += deltaTime;
        const auto refillRate = static_cast<float>(level.RefillRate);
        CooldownTimer.SetValue(1 - _elapsed / refillRate);
        // One call gives back at most one charge and carries the rest over. With a RefillRate of
        // 60 and 150 seconds elapsed, this call leaves 90 and the next leaves 30, each adding a
        // charge.
        if (_elapsed >= refillRate) {
            ++CountLeft;
            _elapsed -= refillRate;
            FirstUnixTime = MergeUtils::UnixNow();
        }
    }
    if (IsLocked || !HasDrops())
        State.SetValue(MergeSpawnerState::CannotSpawn);
    else
        State.SetValue(CountLeft <= 0 ? MergeSpawnerState::OnCooldown
                                      : MergeSpawnerState::CanSpawn);
}

void MergeSpawner::UpdateOffline(int currTime) {
    _elapsed = 0;
    Update(static_cast<float>(currTime - FirstUnixTime));
}

// The price follows what is being bought: unlocking while the spawner is locked, otherwise an
// immediate refill.
int MergeSpawner::GemsCost() const {
    return IsLocked ? LevelData().LockedCost : LevelData().ResetCost;
}

// A refill is offered only once the last charge is gone, and only if the level has drops to give.
bool MergeSpawner::CanSpendGems() const { return IsLocked || (HasDrops() && CountLeft == 0); }

void MergeSpawner::GemsSpent() {
    // One payment does one thing: unlocking leaves the charges as they are, and a refill needs an
    // unlocked spawner.
    if (IsLocked) {
        IsLocked = false;
    } else {
        CountLeft = LevelData().MaxCount;
        CooldownTimer.SetValue(1);
    }
    OnRefresh();
}

// Depends on IsLocked, which GemsSpent clears, so the key must be fetched before GemsSpent to name
// the purchase being made.
std::string MergeSpawner::GemsSpendAnalyticsKey() const {
    return IsLocked ? MergeConstants::Analytics_HC_MergeSpawnerUnlock
                    : MergeConstants::Analytics_HC_MergeSpawnerSpeedUp;
}

std::string MergeSpawner::GemsSpendTitle() const {
    return Text(IsLocked ? "merge_interface_unlock" : "merge_interface_speed").Localized();
}

void MergeSpawner::SetFtueSpawnFromTutorial(const MergeFtueSpawnEconomy& eco) {
    FtueSpawnDataId = eco.SpawnTableId;
    // Goes into the current level's record, where GetSpawnInfo looks first. Describe saves the
    // table's id but not these drops, and an upgrade replaces the record.
    _levelEconomy->FtueDropData = eco.DropData;
}

// --- Box ---

void MergeBox::Describe(Fields& fields) {
    MergeElement::Describe(fields);
    fields("box_type", Type);
    fields("count_left", CountLeft);
    fields("count_total", CountTotal);
    fields("ftue_spawn_id", FtueSpawnDataId);
}

void MergeBox::InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) {
    MergeSpawningElement::InitEconomy(std::move(economy), isNewModel);
    // CanSpawn needs both the level record and the charges, so the base call has to come first. A
    // box has no Update that would work State out later.
    State.SetValue(CanSpawn() ? MergeSpawnerState::CanSpawn : MergeSpawnerState::CannotSpawn);
}

std::optional<MergePanelInfoData> MergeBox::GetMergePanelInfo() const {
    const std::string title = "merge_box_title_" + ClarifyType().value_or("");
    return MergePanelInfoData{.Icon = GetIcon(),
                              .Level = Level,
                              .TitleText = Text(title),
                              .DescriptionText = IsLocked ? Text("merge_mechanic_locked")
                                                          : Text(title + "_descr")};
}

// --- Chest ---

void MergeChest::Describe(Fields& fields) {
    MergeElement::Describe(fields);
    fields("chest_type", Type);
    fields("count_left", CountLeft);
    fields("count_total", CountTotal);
    fields("opened", IsOpen);
    fields("opening", IsOpening);
    fields("first_unix_time", FirstUnixTime);
    fields("ftue_spawn_id", FtueSpawnDataId);
}

void MergeChest::InitEconomy(Shared<MergeElementLevelsEconomy> economy, bool isNewModel) {
    MergeSpawningElement::InitEconomy(std::move(economy), isNewModel);
    // The opened and opening flags may come from a save, so State is derived from them here
    // instead of being saved itself.
    RecomputeState();
}

// The opened flags are left alone, so an open chest stays open and has the new level's full
// charges. OnRefresh comes last so that listeners see the final State.
void MergeChest::UpgradeElement(int level) {
    TakeLevels(level);
    RecomputeState();
    OnRefresh();
}

std::optional<MergePanelInfoData> MergeChest::GetMergePanelInfo() const {
    LocalizationPair description = Text("merge_interface_chest");
    if (IsLocked)
        description = Text("merge_mechanic_locked");
    else if (IsOpen || IsOpening)
        description = Text("merge_interface_chest_open");
    return MergePanelInfoData{.Icon = GetIcon(),
                              .Level = Level,
                              .TitleText = Text("merge_chest_title_" + ClarifyType().value_or("")),
                              .DescriptionText = std::move(description),
                              .Timer = const_cast<EventVariable<float>*>(&CooldownTimer)};
}

bool MergeChest::CanSpawn() const { return MergeSpawningElement::CanSpawn() && IsOpen; }

void MergeChest::Update(float deltaTime) {
    // Time counts only between OpenChest and the opening. A closed chest does not start by itself,
    // and an open one has nothing left to count.
    if (IsOpen || !IsOpening) return;
    _elapsed += deltaTime;
    const auto openTime = static_cast<float>(OpenTime());
    CooldownTimer.SetValue(openTime - _elapsed);
    if (_elapsed >= openTime) {
        IsOpen = true;
        IsOpening = false;
        RecomputeState();
    }
    OnRefresh();
}

// Counts the whole time since FirstUnixTime in one step, so a chest whose time ran out during the
// absence opens at once. For a chest that is not opening, Update returns before using the value.
void MergeChest::UpdateOffline(int currTime) {
    _elapsed = 0;
    Update(static_cast<float>(currTime - FirstUnixTime));
}

int MergeChest::GemsCost() const {
    if (IsOpen) return 0;
    const auto& level = LevelData();
    if (!IsOpening) return level.OpenCost;
    // A running timer lowers the price in proportion to the time left, rounded up. With an
    // OpenTime of 100, an OpenCost of 10 and 25 seconds left, the share is 0.25 and the price is
    // 3.
    const float share = CooldownTimer.Value() / static_cast<float>(level.OpenTime);
    return static_cast<int>(std::ceil(share * static_cast<float>(level.OpenCost)));
}

// Works both for a chest whose timer is running and for one that was not started, which pays the
// full OpenCost.
void MergeChest::GemsSpent() {
    IsOpen = true;
    IsOpening = false;
    CooldownTimer.SetValue(0);
    RecomputeState();
    OnRefresh();
}

std::string MergeChest::GemsSpendAnalyticsKey() const {
    return MergeConstants::Analytics_HC_MergeChestSpeedUp;
}

std::string MergeChest::GemsSpendTitle() const { return Text("merge_interface_speed").Localized(); }

void MergeChest::OpenChest() {
    IsOpening = true;
    CooldownTimer.SetValue(static_cast<float>(OpenTime()) - _elapsed);
    FirstUnixTime = MergeUtils::UnixNow();
    RecomputeState();
    OnRefresh();
}

// State is a view of the two flags, so each change to IsOpen or IsOpening must be followed by this
// call. IsOpen wins if both are set.
void MergeChest::RecomputeState() {
    if (IsOpen)
        State.SetValue(MergeSpawnerState::CanSpawn);
    else
        State.SetValue(IsOpening ? MergeSpawnerState::OnCooldown : MergeSpawnerState::CannotSpawn);
}

// --- Bubble ---

void MergeBubble::Describe(Fields& fields) {
    MergeElement::Describe(fields);
    fields("spawn_data", SpawnData);
    fields("cost", Cost);
    fields("first_unix_time", FirstUnixTime);
    fields("ads_locked", IsAdsLocked);
    fields("maxtime", MaxTime);
}

// The table is ignored, so LevelsEconomy is not set and a bubble must not rely on it. Only a new
// bubble starts its life now; one that was read keeps its saved start, so reloading does not
// prolong it.
void MergeBubble::InitEconomy(Shared<MergeElementLevelsEconomy>, bool isNewModel) {
    if (isNewModel) FirstUnixTime = MergeUtils::UnixNow();
}

std::optional<MergePanelInfoData> MergeBubble::GetMergePanelInfo() const {
    return MergePanelInfoData{.Icon = GetIcon(),
                              .Level = SpawnData.Level,
                              .TitleText = Text("merge_interface_bubble_title"),
                              .DescriptionText = Text("merge_interface_bubble_descr"),
                              .Timer = const_cast<EventVariable<float>*>(&CooldownTimer)};
}

Sprite MergeBubble::GetIcon() const {
    // A bubble shows the icon of the piece inside it. A kind outside this list throws, so a new
    // kind that can sit in a bubble must be added here, while a known kind without an icon chain
    // just gives an empty sprite.
    switch (SpawnData.ElementType) {
    case MergeElementType::Item:
    case MergeElementType::Spawner:
    case MergeElementType::Box:
    case MergeElementType::IncomeBooster: {
        const MergeElementsIcons* chain =
            Icons().FindChain(SpawnData.ElementType, SpawnData.ClarifyType);
        return chain ? chain->GetIconForLevel(SpawnData.Level) : Sprite();
    }
    default: throw IndexError(Format("A bubble cannot hold a {0}", SpawnData.ElementType));
    }
}

// A bubble has no charges to count, so giving its piece ends it at once.
void MergeBubble::SetSpawned() { DryUp(); }

void MergeBubble::Update(float deltaTime) {
    _elapsed += deltaTime;
    CooldownTimer.SetValue(static_cast<float>(MaxTime) - _elapsed);
    // Running out of time takes the same way out as SetSpawned and does not give the piece, unlike
    // Pop. With a MaxTime of 60, 45 elapsed seconds leave 15 on the timer.
    if (_elapsed >= static_cast<float>(MaxTime)) DryUp();
}

void MergeBubble::UpdateOffline(int currTime) {
    _elapsed = 0;
    Update(static_cast<float>(currTime - FirstUnixTime));
}

std::string MergeBubble::GemsSpendAnalyticsKey() const {
    return MergeConstants::Analytics_HC_MergeBubblePop;
}

std::string MergeBubble::GemsSpendTitle() const {
    return Text("merge_interface_unlock").Localized();
}

void MergeBubble::AdEnded(bool success) {
    // An advertisement that was not completed changes nothing: the bubble stays, and its timer
    // goes on.
    if (success) Pop();
}

// Gems and advertisements both end here. The method only announces the pop with the bubble and its
// cell, and leaves the board to the event's listeners.
void MergeBubble::Pop() {
    const Shared<MergeBubble> self = Pin(this);
    ViewEventBus::Publish(EventMergeBubblePop{.Element = self, .Position = Index});
}

void MergeBubble::DryUp() {
    ViewEventBus::Publish(EventMergeElementDriedUp{.Element = Pinned(this)});
}

// --- Income booster ---

void MergeIncomeBooster::Describe(Fields& fields) {
    MergeElement::Describe(fields);
    fields("income_booster_type", Type);
}

std::optional<MergePanelInfoData> MergeIncomeBooster::GetMergePanelInfo() const {
    return MergePanelInfoData{
        .Icon = GetIcon(),
        .Level = Level,
        .TitleText = Text(LevelKey("merge_incomebooster_{0}_{1}", ClarifyType(), Level)),
        .DescriptionText =
            ChainDescription(*this, "merge_incomebooster_{0}_{1}", "merge_interface_booster")};
}

bool MergeIncomeBooster::CanCreateBubble() const {
    return Random::Value() <= LevelData().BubbleChance;
}

MergeSpawnData MergeIncomeBooster::GetBubbleSpawnData() const {
    return {.ElementType = ElementType(), .ClarifyType = ClarifyType(), .Level = Level};
}

// --- Drops and time ---

std::optional<MergeSpawnData> MergeUtils::GetRandomDrop(const List<MergeDropData>& drops) {
    if (drops.IsEmpty()) return std::nullopt;
    // Chances are weights and need not add up to 1: entries of 1 and 3 are picked one and three
    // times in four.
    const float total = drops.Sum([](const MergeDropData& drop) { return drop.Chance; });
    return PickDrop(drops, Random::Range(0.0f, total));
}

std::optional<MergeSpawnData> MergeUtils::PickDrop(const List<MergeDropData>& drops, float draw) {
    float sum = 0;
    for (const MergeDropData& drop : drops) {
        sum += drop.Chance;
        // With chances 1, 3 and 6, a draw of 3.5 passes the sum 1 and stops at 4, so the second
        // entry is picked. A draw equal to a sum belongs to that entry, and one above the total
        // finds nothing.
        if (sum >= draw) {
            return MergeSpawnData{.ElementType = drop.ElementType,
                                  .ClarifyType = drop.ClarifyType,
                                  .Level = drop.Level,
                                  .IsLocked = drop.IsLocked,
                                  .Id = drop.Id};
        }
    }
    return std::nullopt;
}

// Taken from UTC, so a change of time zone does not shift the saved start times that are compared
// with it.
int MergeUtils::UnixNow() { return ToUnixTime32(UnixSecondsOf(DateTime::UtcNow())); }

} // namespace Source

// --- Reading and writing ---

namespace {

class ElementFabricConverter final
    : public Data::Serialization::Converters::FabricConverterBase<Source::MergeElement> {
public:
    ElementFabricConverter() : FabricConverterBase("element_type") {}

protected:
    Engine::Shared<Source::MergeElement> CreateFromID(int id) const override {
        return Source::MergeFactory::CreateOfType(id);
    }
};

} // namespace

namespace Engine {

void Codec<Shared<Source::MergeElement>>::Read(Shared<Source::MergeElement>& value,
                                               const Reader& reader) {
    value = ElementFabricConverter().ReadJson(reader);
}

void Codec<Shared<Source::MergeElement>>::Write(const Shared<Source::MergeElement>& value,
                                                JsonWriter& writer) {
    // The null test keeps a missing piece from being dereferenced and writes it as a JSON null.
    value ? Codec<Source::MergeElement>::Write(*value, writer) : writer.Null();
}

void Codec<Shared<Source::MergeElement>>::Copy(Shared<Source::MergeElement>& to,
                                               const Shared<Source::MergeElement>& from,
                                               const Copier& copier) {
    to = nullptr;
    if (!from) return;
    // The virtual ElementType gives the source's real kind, so the copy is a separate object of
    // the same class, ready for the field copy below. A null source has already left the target
    // null.
    to = Source::MergeFactory::CreateOfType(static_cast<int>(from->ElementType()));
    Codec<Source::MergeElement>::Copy(*to, *from, copier);
}

} // namespace Engine
