/*
 * Tests the rules of single merge pieces without placing them on a board: choosing drops, merging
 * and swapping, refilling spawners, opening chests, drying up and the texts of the info panel.
 * Pieces are built from the small economy, and time is passed in through Update, so a test decides
 * exactly how many seconds go by. Where a piece must carry a setting before it reads its balance
 * record, it is made without an economy and InitEconomy is called afterwards.
 */
#include "core/events/buses.h"
#include "merge/model/merge_events.h"
#include "merge_test_support.h"
#include "support/game_test.h"

namespace Testing {
namespace {

using namespace Merge;

// Id and level share one number, so either of them tells which entry was drawn.
MergeDropData Drop(int id, float chance) {
    return {.Id = id,
            .ElementType = MergeElementType::Item,
            .ClarifyType = "Food",
            .Level = id,
            .Chance = chance};
}

// Pieces publish on the view bus and look up texts and icons, so the game is launched.
class MergeElementsTest : public GameTest {
protected:
    void SetUp() override { Launch(); }

    Shared<MergeEconomy> Economy = SmallEconomy();
};

TEST(MergeDropTest, TheFirstEntryWhoseRunningSumReachesTheDrawIsChosen) {
    // The running sums are 1, 1 and 4. A draw of 1.0 still reaches the first entry, 1.5 goes past
    // the second, whose chance of 0 adds nothing, and takes the third, and 4.5 lies beyond the
    // total and finds none.
    const List<MergeDropData> drops{Drop(1, 1), Drop(2, 0), Drop(3, 3)};
    for (const auto& [draw, id] : {std::pair(0.0f, 1), {1.0f, 1}, {1.5f, 3}, {4.0f, 3}}) {
        const auto chosen = MergeUtils::PickDrop(drops, draw);
        ASSERT_TRUE(chosen) << draw;
        EXPECT_EQ(chosen->Id, id) << draw;
        EXPECT_EQ(chosen->Level, id);
    }
    EXPECT_FALSE(MergeUtils::PickDrop(drops, 4.5f));
    EXPECT_FALSE(MergeUtils::GetRandomDrop({}));
}

TEST_F(MergeElementsTest, EqualPiecesMergeAndOthersSwapUnlessLockedOrHidden) {
    const auto item = [&](int level, bool locked = false, bool hidden = false) {
        auto piece = Piece(MergeElementType::Item, "Vegetables", level, Economy);
        piece->IsLocked = locked;
        piece->IsHidden = hidden;
        return piece;
    };
    const auto spawner = Piece(MergeElementType::Spawner, "GardenSpawner", 1, Economy);
    const auto box = Piece(MergeElementType::Box, "GardenBox", 1, Economy);
    struct Case {
        const char* Name;
        Shared<MergeElement> Dragged, Target;
        bool Merges, Swaps;
    };
    // Merging needs equal pieces below the top level. A locked target may be merged into but not
    // swapped, a hidden one allows neither, and a locked piece cannot be dragged at all. An equal
    // pair answers yes to both questions, so the two answers do not exclude each other.
    for (const Case& c : std::initializer_list<Case>{
             {"equal", item(1), item(1), true, true},
             {"locked target", item(1), item(1, true), true, false},
             {"hidden target", item(1), item(1, false, true), false, false},
             {"dragged at the top", item(3), item(3), false, true},
             {"other level", item(1), item(2), false, true},
             {"spawner and box", spawner, box, false, true},
             {"locked dragged", item(2, true), item(1), false, false},
         }) {
        // The dragged piece is asked about the target, and the roles are not interchangeable: a
        // lock on the target permits the merge, a lock on the dragged piece forbids it.
        EXPECT_EQ(c.Dragged->CanMergeWith(*c.Target), c.Merges) << c.Name;
        EXPECT_EQ(c.Dragged->CanSwapWith(*c.Target), c.Swaps) << c.Name;
    }
    EXPECT_TRUE(item(3)->IsMaxLevel());
    EXPECT_FALSE(item(2)->IsMaxLevel());
}

TEST_F(MergeElementsTest, FirstTimeDropsComeInOrderBeforeTheTable) {
    const auto spawner = Piece<MergeSpawner>(MergeElementType::Spawner, "GardenSpawner", 1);
    // The id has to be set before InitEconomy, which looks up the first-time table by it.
    spawner->FtueSpawnDataId = "Ftue";
    spawner->InitEconomy(Economy->GetElementEconomy(*spawner), true);
    // Ten charges outlast the five draws, so the spawner does not run empty inside the loop.
    spawner->CountLeft = 10;
    List<int> ids;
    for (int i = 0; i < 5; ++i) {
        // GetSpawnInfo tells what comes next and SetSpawned uses it up. The three first-time drops
        // 11, 12 and 13 go first, then the ordinary table supplies 1.
        ids.Add(spawner->GetSpawnInfo()->Id);
        spawner->SetSpawned();
    }
    EXPECT_EQ(ids, (List<int>{11, 12, 13, 1, 1}));
    EXPECT_EQ(spawner->CountTotal, 5);
    EXPECT_EQ(spawner->CountLeft, 5);
}

TEST_F(MergeElementsTest, EachSpawnerHasItsOwnCopyOfTheBalanceRecord) {
    const auto tutored =
        Piece<MergeSpawner>(MergeElementType::Spawner, "GardenSpawner", 1, Economy);
    const auto other = Piece<MergeSpawner>(MergeElementType::Spawner, "GardenSpawner", 1, Economy);
    // Both spawners come from the same economy record. If the tutorial's drops were written into a
    // shared record, the other spawner would hand out 11 as well.
    tutored->SetFtueSpawnFromTutorial(Economy->FtueSpawns.First());
    EXPECT_EQ(tutored->GetSpawnInfo()->Id, 11);
    EXPECT_EQ(other->GetSpawnInfo()->Id, 1);
    // Here the first-time table exists but is empty, unlike the spawner below, where it is absent
    // altogether.
    EXPECT_TRUE(other->LevelData().FtueDropData->IsEmpty());

    // An id that names no table leaves the spawner without first-time drops.
    const auto lost = Piece<MergeSpawner>(MergeElementType::Spawner, "GardenSpawner", 1);
    lost->FtueSpawnDataId = "Nowhere";
    lost->InitEconomy(Economy->GetElementEconomy(*lost), true);
    EXPECT_FALSE(lost->LevelData().FtueDropData);
    EXPECT_EQ(lost->GetSpawnInfo()->Id, 1);

    const auto& levels = *Economy->Items.First();
    EXPECT_EQ(levels.GetLevelEconomy<MergeItemEconomyLevel>(1), levels.Levels.First());
    EXPECT_EQ(Economy->GetEnergyData("Location1")->Chance, 2);
    // An unknown location falls back to the record of Location1.
    EXPECT_EQ(Economy->GetEnergyData("Elsewhere")->LocationId, "Location1");
}

TEST_F(MergeElementsTest, AnEmptySpawnerRefillsOneChargePerTickAfterTimeAway) {
    const auto spawner =
        Piece<MergeSpawner>(MergeElementType::Spawner, "GardenSpawner", 1, Economy);
    spawner->CountLeft = 0;
    // Ten minutes away is more than the spawner needs to fill up, yet the catch-up itself adds a
    // single charge. The others follow one per tick until the top of 4, where a further tick adds
    // nothing.
    spawner->FirstUnixTime = MergeUtils::UnixNow() - 600;
    spawner->UpdateOffline(MergeUtils::UnixNow());
    EXPECT_EQ(spawner->CountLeft, 1);
    EXPECT_EQ(spawner->State.Value(), MergeSpawnerState::CanSpawn);
    for (int charges = 2; charges <= 4; ++charges) {
        spawner->Update(1);
        EXPECT_EQ(spawner->CountLeft, charges);
    }
    spawner->Update(1);
    EXPECT_EQ(spawner->CountLeft, 4);

    // Empty, it waits for its period and can be refilled with gems.
    spawner->CountLeft = 0;
    spawner->Update(30);
    EXPECT_EQ(spawner->State.Value(), MergeSpawnerState::OnCooldown);
    // The timer holds a fraction of the period, not seconds: 30 seconds of waiting read as 0.5.
    EXPECT_FLOAT_EQ(spawner->CooldownTimer.Value(), 0.5f);
    ASSERT_TRUE(spawner->CanSpendGems());
    EXPECT_EQ(spawner->GemsCost(), 7);
    // Paying fills the spawner to its top at once, instead of one charge per tick.
    spawner->GemsSpent();
    EXPECT_EQ(spawner->CountLeft, 4);
}

TEST_F(MergeElementsTest, AChestCostsItsShareOfTheOpeningLeft) {
    const auto chest = Piece<MergeChest>(MergeElementType::Chest, "SmallChest", 1, Economy);
    EXPECT_EQ(chest->State.Value(), MergeSpawnerState::CannotSpawn);
    // A chest that has not been started already quotes the price of the whole opening.
    EXPECT_EQ(chest->GemsCost(), 36);
    chest->OpenChest();
    EXPECT_EQ(chest->State.Value(), MergeSpawnerState::OnCooldown);
    // The opening lasts 3600 seconds, so after 1800 half of the 36 gems are due. One second later
    // the share is 36 * 1799 / 3600 = 17.99, which is still charged as 18.
    chest->Update(1800);
    EXPECT_EQ(chest->GemsCost(), 18);
    chest->Update(1);
    EXPECT_EQ(chest->GemsCost(), 18);
    EXPECT_FALSE(chest->CanSpawn());
    // Completes the 3600 seconds (1800 + 1 + 1799). The chest is then open, costs nothing and can
    // spawn.
    chest->Update(1799);
    EXPECT_TRUE(chest->IsOpen);
    EXPECT_EQ(chest->GemsCost(), 0);
    EXPECT_FALSE(chest->CanSpendGems());
    EXPECT_TRUE(chest->CanSpawn());
}

TEST_F(MergeElementsTest, BoxesAndChestsDryUpWithTheirLastPieceAndBubblesWithTheirLife) {
    List<Shared<MergeElement>> driedUp;
    // Pieces announce their end on the view bus. One list collects the events of both, so its
    // length shows when a piece ended and its last entry shows which.
    ViewEventBus::Subscribe<EventMergeElementDriedUp>(
        {this, [&](const EventMergeElementDriedUp& e) { driedUp.Add(e.Element); }});

    const auto box = Piece<MergeBox>(MergeElementType::Box, "GardenBox", 1, Economy);
    ASSERT_TRUE(box->CanSpawn());
    // The box holds one piece in this economy, so a single spawn empties it.
    box->SetSpawned();
    EXPECT_EQ(driedUp, (List<Shared<MergeElement>>{box}));

    const auto bubble = Make<MergeBubble>();
    // The lifetime is set before InitEconomy, which for a bubble works without a record. Its timer
    // counts seconds left: 3 - 2 = 1.
    bubble->MaxTime = 3;
    bubble->InitEconomy(nullptr, true);
    bubble->Update(2);
    EXPECT_EQ(driedUp.Count(), 1);
    EXPECT_FLOAT_EQ(bubble->CooldownTimer.Value(), 1);
    bubble->Update(1);
    EXPECT_EQ(driedUp.Count(), 2);
    EXPECT_EQ(driedUp.Last(), bubble);
}

TEST_F(MergeElementsTest, ThePanelNamesThePieceAndItsNextLevel) {
    const auto item = Piece(MergeElementType::Item, "Vegetables", 1, Economy);
    const auto info = item->GetMergePanelInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->TitleText.Key, "merge_item_Vegetables_1");
    EXPECT_EQ(info->DescriptionText.Key, "merge_mechanic_item");
    // The text for a piece below the top names the piece it will become.
    EXPECT_EQ(info->DescriptionText.SubArray, (List<std::string>{"Carrot"}));
    EXPECT_EQ(info->Icon.Name, "merge/vegetables_1");
    // Two steps up from level 1 reach level 3, the top of this chain, so there is no next piece to
    // name.
    item->UpgradeElement(2);
    EXPECT_EQ(item->GetMergePanelInfo()->DescriptionText.Key, "merge_mechanic_max");
    // Past the end of its icon chain a piece keeps the last icon.
    item->Level = 9;
    // The settings have five pictures for this chain while the small economy has three levels, so
    // the limit on the icon comes from the picture list.
    EXPECT_EQ(item->GetIcon().Name, "merge/vegetables_5");
    EXPECT_FALSE(Make<MergeElement>()->GetMergePanelInfo());
}

} // namespace
} // namespace Testing
