/*
 * Plays scripts of text commands against a small scene and checks what they leave behind: clicks
 * on one button, the text that Play returns, the clocks, or the error it throws. The fixture
 * builds the scene from JSON kept in memory and hooks a counter to the button before the test body
 * runs. Effects of one Play last into the next one of the same test.
 */
#include "engine/assets/asset_library.h"
#include "engine/platform/files.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_field.h"
#include "support/game_test.h"

#include <chrono>

namespace Testing {

// The commands, on a small scene in place of the game's.
class DriveTest : public GameTest {
protected:
    DriveTest() {
        const auto files = std::make_shared<MemoryFileSource>();
        // Over lies on top of Under at the same centre, and Crate stands nearer the camera than
        // Barrel at the same x and y, so Under and Barrel are there to be refused as covered.
        files->Files.Add("Scene.json", R"({"Children": [
          {"Name": "Camera", "Camera": {}, "Position": [0, 0, -10]},
          {"Name": "Crate", "BoxCollider": {}, "Position": [0, -3, 0]},
          {"Name": "Barrel", "BoxCollider": {}, "Position": [0, -3, 5]},
          {"Name": "Faraway", "BoxCollider": {}, "Position": [50, 0, 0]},
          {"Name": "Canvas", "Canvas": {}, "Children": [
            {"Name": "Under", "Button": {}, "RectTransform": {"Size": [200, 100]}},
            {"Name": "Panel", "Children": [
              {"Name": "Over", "Button": {}, "RectTransform": {"Size": [400, 200]}, "Children": [
                {"Name": "Label", "Text": {"Text": "Buy <b>#1</b>"}}]}]},
            {"Name": "Field", "TextField": {"Label": "#Typed"},
             "RectTransform": {"Size": [400, 100], "Position": [0, 600]},
             "Children": [{"Name": "Typed", "Text": {}}]},
            {"Name": "Faded", "AlphaGroup": {"Alpha": 0}, "Text": {"Text": "Ghost"}},
            {"Name": "Closed", "Active": false, "Button": {}}]}]})");
        Scene = Instantiate(AssetLibrary(files).LoadTemplate("Scene"));
        // Clicks are counted on Over alone, so a tap that lands anywhere else leaves the count as
        // it was.
        Scene->Find("Over")->GetComponent<Button>()->Clicked.Add(this, [this] { ++Clicks; });
        Step();
    }

    Handle<Node> Scene;
    int Clicks = 0;
};

TEST_F(DriveTest, TapsReachWidgetsByNamePathLabelOrPoint) {
    // Five commands, five clicks. Canvas/Over leaves out Panel, so a path may skip parents, and a
    // tap on Label reaches the button above it.
    Play("tap Over  # a comment\n tap Canvas/Over\n tap Label\n tap 540 960\n hold Over 0.5");
    EXPECT_EQ(Clicks, 5);
    Play("tap Crate\n tap 10 10");
    EXPECT_EQ(Clicks, 5);
    // No such window shows here; waiting for one goes on without it, once the time is up.
    const double before = Clock::PreciseTime();
    Play("if-window ConfirmWindow tap Over\n wait-for-window ConfirmWindow 0.5");
    EXPECT_EQ(Clicks, 5);
    EXPECT_NEAR(Clock::PreciseTime() - before, 0.5, 0.1);
    // Nor can a hidden or covered node be tapped.
    Play("if-shown Closed tap Over\n if-shown Under tap Over\n if-shown Faraway tap Over");
    // An unmet condition skips its command quietly, where a plain tap on the same three nodes
    // would throw.
    EXPECT_EQ(Clicks, 5);
    Play("if-shown Label tap Over");
    EXPECT_EQ(Clicks, 6);
}

TEST_F(DriveTest, SeesWhatThePlayerSees) {
    // The doubled backslashes hand \b and \n to the command as written: Inns loses its s to \b,
    // and \n adds nothing, which leaves Inn. Field sits 600 above the centre and prints 960 - 600
    // = 360, since y counts downwards here.
    EXPECT_EQ(Play("tap Field\n type Inns\\b\\n\n expect-text Buy #1\n tree"),
              "Button Scene/Canvas/Under (540, 960) covered\n"
              "Button Scene/Canvas/Panel/Over (540, 960)\n"
              "Text Scene/Canvas/Panel/Over/Label (540, 960) \"Buy #1\"\n"
              "TextField Scene/Canvas/Field (540, 360)\n"
              "Text Scene/Canvas/Field/Typed (540, 360) \"Inn\"\n");
}

TEST_F(DriveTest, AwayMovesTheClocksButNotTheGame) {
    const DateTime before = DateTime::UtcNow();
    Play("wait 2\n away 3600");
    // Both commands move the calendar clock, 2 + 3600 = 3602 seconds, while PreciseTime sees the 2
    // alone.
    EXPECT_NEAR((DateTime::UtcNow() - before).TotalSeconds(), 3602, 0.1);
    EXPECT_NEAR(Clock::PreciseTime(), 2, 0.1);
}

// A wait passes as fast as the frames can be run; a pace takes its time on the real clock too.
TEST_F(DriveTest, APaceTakesAsLongAsItsGameTime) {
    const auto before = std::chrono::steady_clock::now();
    Play("wait 5\n pace 0.5");
    EXPECT_NEAR(Clock::PreciseTime(), 5.5, 0.1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(450));
}

TEST_F(DriveTest, AFailedCommandNamesItsLineAndItsReason) {
    // A window type that does not exist is an error even in a condition; ConfirmWindow exists and
    // is merely not showing.
    const std::pair<std::string, std::string> cases[] = {
        {"dance", "no such command"},
        {"wait soon", "expected SECONDS"},
        {"wait -1", "expected SECONDS"},
        {"pace", "expected SECONDS"},
        {"settle soon", "expected SECONDS"},
        {"tap", "expected NODE or X Y"},
        {"tap 5000 10", "off the screen"},
        {"tap Closed", "no active node"},
        {"tap Field/Over", "no active node"},
        {"tap Under", "covered by Scene/Canvas/Panel/Over"},
        {"tap Barrel", "covered by Scene/Crate"},
        {"tap Faraway", "off the screen"},
        {"type Hello", "no text field"},
        {"expect-text Ghost", "no visible text"},
        {"until-window Teapot", "no such window"},
        {"until-window ConfirmWindow 0.1", "did not show"},
        {"if-window Teapot tap Over", "no such window"},
        {"wait-for-window Teapot 1", "no such window"},
        {"wait-for-window ConfirmWindow", "expected POPUPTYPE SECONDS"},
        {"if-window ConfirmWindow", "if-window POPUPTYPE COMMAND"},
        {"if-shown Over", "if-shown NODE COMMAND"},
        {"if-shown Over dance", "no such command"},
        {"screenshot /no/such/folder/a.png", "/no/such/folder"},
        {"save", "no progress"},
    };
    for (const auto& [command, reason] : cases) {
        EXPECT_THAT([&] { Play("# first\n\n" + command + "\ntap Over"); },
                    testing::ThrowsMessage<Error>(testing::AllOf(
                        testing::StartsWith("line 3: " + command), testing::HasSubstr(reason))));
    }
    EXPECT_EQ(Clicks, 0);
}

} // namespace Testing
