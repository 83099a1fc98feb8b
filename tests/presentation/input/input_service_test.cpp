/*
 * Feeds taps and back keys to the running map and checks who reacts: a building, the sound of a
 * miss, or a window. Each tap test first centres the camera on a known spot, so that the middle of
 * the screen is sure to hit it.
 */
#include "engine/scene/frame_loop.h"
#include "presentation/map_test.h"
#include "presentation/model/view_events.h"

namespace Testing {

using MapTaps = MapTest;

TEST_F(MapTaps, APressThatSlipsFifteenPixelsIsNoTap) {
    const auto selections = RecordOnView<EventBuildingViewSelection>();
    LookAt(ViewOf("Room1")->GetNode().Position());
    TapAt(ScreenMiddle, {15, 0});
    EXPECT_TRUE(selections->IsEmpty());

    // Fourteen pixels of slip still make a tap and fifteen do not.
    TapAt(ScreenMiddle, {14, 0});
    ASSERT_EQ(selections->Count(), 1);
    EXPECT_EQ(selections->First().View, ViewOf("Room1"));
    EXPECT_LT(Distance(OnScreen(*selections->First().TapPosition), ScreenMiddle), 15);
}

TEST_F(MapTaps, ABuildingHearsOfTapsWhileInputIsLockedButNotOfTapsOnAWindow) {
    const auto selections = RecordOnView<EventBuildingViewSelection>();
    LookAt(ViewOf("Room1")->GetNode().Position());
    MapInput().LockInput(this);
    TapAt(ScreenMiddle);
    EXPECT_EQ(selections->Count(), 1);

    Open(PopupType::SettingsWindow);
    TapAt(ScreenMiddle);
    EXPECT_EQ(selections->Count(), 1);
}

TEST_F(MapTaps, AMissSoundsUnlessInputIsOrHasJustBeenLocked) {
    // The offset moves the middle of the screen off the room, so the tap hits no building.
    LookAt(ViewOf("Room2")->GetNode().Position() + Vec3{0, 0, -3.6f});
    MapInput().LockInput(this);
    // The same owner locks twice but unlocks once, and the last tap still sounds: locks are kept
    // by owner, not counted.
    MapInput().LockInput(this);
    TapAt(ScreenMiddle);
    MapInput().UnlockInput(this);
    // Input is free again, but a tap this soon after the lock stays silent; 0.2 seconds later it
    // sounds.
    TapAt(ScreenMiddle);
    EXPECT_EQ(TimesPlayed("miss_click"), 0);

    RunFor(0.2f);
    TapAt(ScreenMiddle);
    EXPECT_EQ(TimesPlayed("miss_click"), 1);
}

TEST_F(MapTaps, TheBackKeyClosesAWindowOrElseOffersToQuit) {
    Open(PopupType::SettingsWindow);
    Play("back \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::SettingsWindow));
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));

    // The second back closes the question and counts as a no.
    Play("back \n until-window ConfirmWindow \n back \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_FALSE(FrameLoop::Current().IsQuitRequested());

    Play("back \n until-window ConfirmWindow \n tap ConfirmWindow/Yes");
    EXPECT_TRUE(FrameLoop::Current().IsQuitRequested());
}

} // namespace Testing
