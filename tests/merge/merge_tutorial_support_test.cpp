/*
 * Plays the tutorial's piece search and the merge feature's unlocking against the live services,
 * on the small board of SmallEconomy. The fixture loads that board once the game has started; the
 * tests then change the stored model directly, call a service, and read the result back from the
 * model, the button's view variable or the count of unlock events.
 */
#include "core/events/buses.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/tutorial/merge_feature_unlock_service.h"
#include "merge/tutorial/merge_tutorial_service.h"
#include "merge_test_support.h"
#include "presentation/model/view_common_vars.h"
#include "support/game_test.h"

namespace Testing {
namespace {

using namespace Merge;

class MergeTutorialSupportTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // Subscribed before the board loads, so an unlock announced during loading would count too
        // and upset the expected total of one.
        ServiceEventBus::Subscribe(Action<EventMergeFeatureUnlocked>(
            this, [this](const EventMergeFeatureUnlocked&) { ++_unlocks; }));
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
    }

    // Asks the storage service at each call, so that checks made after a load or a reset read the
    // model it holds then.
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static MergeFeatureUnlockService& Unlock() {
        return *Get::Service<MergeFeatureUnlockService>();
    }
    static bool IsButtonShown() { return Get::ViewVars().IsMergeButtonAvailable.Value(); }
    // Replaces whatever lies on the cell. Index is set by hand because the search's results are
    // compared by it; IsLocked is the piece's own lock, apart from the IsTutorialLocked that the
    // tutorial sets.
    static void Put(GridPosition cell, const char* spawner, bool isLocked, bool isHidden) {
        auto piece = Piece(MergeElementType::Spawner, spawner, 1);
        piece->Index = cell;
        piece->IsLocked = isLocked;
        piece->IsHidden = isHidden;
        Board()->SetElement(cell, piece);
    }

    int _unlocks = 0;
};

} // namespace

TEST_F(MergeTutorialSupportTest, ASearchFreesOnlyTheVisibleMatchesUnlockedFirst) {
    Put({0, 1}, "FoodSpawner", true, false);
    Put({1, 0}, "GardenSpawner", false, true);
    Put({1, 1}, "GardenSpawner", false, false);
    const auto& tutorial = Get::Service<MergeTutorialService>();
    // Comes after the pieces are put, so that they are locked along with those of the start field.
    tutorial->SetElementsLocked(true);
    EXPECT_TRUE(Board()->TryGetElement({2, 0})->IsTutorialLocked);

    // The blank sub-type matches spawners of either kind.
    const auto found = tutorial->GetElementsForTutorial(
        {.ElementType = MergeElementType::Spawner, .ClarifyType = " ", .Level = 1});
    // By cell, {0, 1} would come before {1, 1}; it is last because its piece is locked. The hidden
    // spawner at {1, 0} is left out.
    EXPECT_EQ(found.Select([](const auto& e) { return e->Index; }),
              (List<GridPosition>{{0, 0}, {1, 1}, {0, 1}}));
    List<GridPosition> stillLocked;
    Board()->ForEachCell([&](const Shared<MergeElement>& e) {
        if (e->IsTutorialLocked) stillLocked.Add(e->Index);
    });
    // The hidden spawner, the level 2 item and the chest keep the tutorial's lock: the search
    // freed just what it returned.
    EXPECT_EQ(stillLocked, (List<GridPosition>{{1, 0}, {2, 0}, {2, 1}}));

    // A named sub-type narrows the search; nothing found frees nothing.
    EXPECT_EQ(tutorial
                  ->GetElementsForTutorial({.ElementType = MergeElementType::Spawner,
                                            .ClarifyType = "FoodSpawner",
                                            .Level = 1})
                  .Count(),
              1);
    EXPECT_TRUE(tutorial->GetElementsForTutorial({.ElementType = MergeElementType::Box, .Level = 4})
                    .IsEmpty());
    tutorial->SetElementsLocked(false);
    EXPECT_FALSE(Board()->IsTutorialActive());
}

TEST_F(MergeTutorialSupportTest, UnlockingShowsTheButtonAndAnnouncesOnlyAnUnopenedBoard) {
    EXPECT_FALSE(IsButtonShown());
    Unlock().SetFeatureUnlocked(true);
    EXPECT_TRUE(IsButtonShown());
    EXPECT_TRUE(Board()->IsUnlocked);
    EXPECT_EQ(_unlocks, 1);

    // The feature is unlocked a second time, now with an opened board, and the count stays at one.
    Board()->IsOpened = true;
    Unlock().SetFeatureUnlocked(true);
    EXPECT_EQ(_unlocks, 1);

    // A board that was opened loads as unlocked even without its flag.
    Board()->IsUnlocked = false;
    // Saved with IsOpened set and IsUnlocked cleared, so the stored board has only its opening to
    // show for the unlock.
    Get::Service<MergeStorageService>()->Save();
    // Locks the running feature first; the unlocked state seen below must then come from the load.
    Unlock().SetFeatureUnlocked(false);
    Get::Service<MergeStorageService>()->LoadOrCreate(SmallEconomy());
    EXPECT_TRUE(Unlock().IsFeatureUnlocked());
    EXPECT_TRUE(IsButtonShown());

    // The end of the event: the new board locks the feature again.
    Unlock().ResetMerge();
    Get::Service<MergeStorageService>()->ResetMerge();
    EXPECT_FALSE(Unlock().IsFeatureUnlocked());
    EXPECT_FALSE(IsButtonShown());
}

} // namespace Testing
