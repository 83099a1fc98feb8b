/*
 * Builds small widget trees from JSON with Show and compares the screen rectangles that anchors,
 * margins, maxima and layout groups give them. Areas are x, y, width and height in pixels from the
 * bottom left corner, on a canvas of 1080 by 1920 units that matches the display one to one until
 * a test calls SetDisplay. A change of display, text, size or active state needs a Step before
 * areas are read again, because layout runs with the frame; moves and new parents are read back at
 * once.
 */
#include "engine/widgets/layout/layout_group.h"
#include "engine/widgets/text.h"
#include "widget_test.h"

namespace Testing {

using LayoutTest = WidgetTest;

TEST_F(LayoutTest, PlacesEachShorthand) {
    // Four margins run left, top, right, bottom: [10, 20, 30, 40] leaves 1080 - 10 - 30 = 1040 by
    // 1920 - 20 - 40 = 1860. Two are horizontal, then vertical. A maximum shrinks a stretched side
    // around its middle, so 600 of the 1000 units from x 40 start at 240; a side of fixed size is
    // capped too, but stays at its anchor.
    const std::pair<std::string, Rect> cases[] = {
        {R"({})", {0, 0, 1080, 1920}},
        {R"({"Margin": [10, 20, 30, 40]})", {10, 40, 1040, 1860}},
        {R"({"Size": [100, 50], "Position": [10, 5]})", {500, 940, 100, 50}},
        {R"({"Height": 100})", {0, 910, 1080, 100}},
        {R"({"Anchor": "TopRight", "Size": [100, 50], "Margin": 20})", {960, 1850, 100, 50}},
        {R"({"Anchor": "StretchBottom", "Height": 200, "Margin": [40, 10]})", {40, 10, 1000, 200}},
        {R"({"AnchorMin": [0.5, 0], "AnchorMax": [1, 0.25], "Pivot": [0, 0]})", {540, 0, 540, 480}},
        {R"({"Anchor": "StretchBottom", "Height": 200, "Margin": [40, 10], "MaxWidth": 600})",
         {240, 10, 600, 200}},
        {R"({"Anchor": "StretchLeft", "Width": 100, "MaxHeight": 1000, "MaxWidth": 50})",
         {0, 460, 50, 1000}}};
    for (const auto& [keys, area] : cases) {
        Show(R"({"Name": "A", "RectTransform": )" + keys + "}");
        EXPECT_THAT(AreaOn("A"), IsRect(area.x, area.y, area.Width, area.Height)) << keys;
    }
}

TEST_F(LayoutTest, AMoveThroughTheNodeSurvivesAResizeAndACloneKeepsIt) {
    Show(
        R"({"Children": [{"Name": "A", "RectTransform": {"Anchor": "TopRight", "Size": [100, 100]}}]})");
    // The move becomes an offset from the anchor at the corner (1080, 1920), which is what later
    // resizes scale.
    NodeOf("A")->SetPosition({1000, 1900, 0});
    EXPECT_EQ(The<RectTransform>("A")->AnchoredPosition(), (Vec2{-80, -20}));

    Screen::SetDisplay({1000, 960});
    Step();
    // The smaller of 1000 / 1080 and 960 / 1920 sets the scale, 0.5. The offset shrinks to (-40,
    // -10) from the new corner (1000, 960), so the frame's top right corner lands on (960, 950).
    EXPECT_THAT(AreaOn("A"), IsRect(910, 900, 50, 50));
    const Handle<RectTransform> clone = Instantiate(The<RectTransform>("A"), Root);
    EXPECT_THAT(clone->ScreenRect(), IsRect(910, 900, 50, 50));
}

TEST_F(LayoutTest, AStretchedFrameStopsAtItsMaximumInTheMiddleOfAWideScreen) {
    Show(R"({"Name": "Shade"},
            {"Name": "Sheet", "RectTransform": {"Anchor": "StretchBottom", "Height": 1000, "MaxWidth": 1080},
             "Children": [{"Name": "Close", "RectTransform": {"Anchor": "TopRight", "Size": [100, 100]}}]})");
    EXPECT_THAT(AreaOn("Sheet"), IsRect(0, 0, 1080, 1000));

    // The canvas is 3413 units wide here, at 0.5625 pixels a unit.
    Screen::SetDisplay({1920, 1080});
    Step();
    EXPECT_THAT(AreaOn("Shade"), IsRect(0, 0, 1920, 1080));
    // The cap counts in canvas units: 1080 * 0.5625 = 607.5 pixels, and half of the remaining
    // 1312.5 lies on either side. Close hangs on the corner of the capped frame, not on that of
    // the screen.
    EXPECT_THAT(AreaOn("Sheet"), IsRect(656.25, 0, 607.5, 562.5));
    EXPECT_THAT(AreaOn("Close"), IsRect(1207.5, 506.25, 56.25, 56.25));
    const Handle<RectTransform> clone = Instantiate(The<RectTransform>("Sheet"), Root);
    EXPECT_THAT(clone->ScreenRect(), IsRect(656.25, 0, 607.5, 562.5));

    Screen::SetDisplay({1080, 1920});
    Step();
    EXPECT_THAT(AreaOn("Sheet"), IsRect(0, 0, 1080, 1000));
}

TEST_F(LayoutTest, ANewParentKeepsEitherTheAnchorsOrThePlaceOnScreen) {
    Show(R"({"Name": "Box", "RectTransform": {"Anchor": "BottomLeft", "Size": [300, 300]}},
            {"Name": "A", "RectTransform": {"Anchor": "TopRight", "Size": [100, 100]}})");
    // Without a second argument the anchors win, so A jumps to the top right corner of Box;
    // Keep::WorldPose below leaves it where it is.
    NodeOf("A")->SetParent(NodeOf("Box"));
    EXPECT_THAT(AreaOn("A"), IsRect(200, 200, 100, 100));
    NodeOf("A")->SetParent(Root, Keep::WorldPose);
    EXPECT_THAT(AreaOn("A"), IsRect(200, 200, 100, 100));
}

TEST_F(LayoutTest, ARowSharesWhatIsLeftAndClosesUp) {
    Show(
        R"({"RectTransform": {"Anchor": "BottomLeft", "Size": [1000, 200]}, "Row": {"Padding": 10, "Spacing": 20},
             "Children": [{"Name": "Icon", "RectTransform": {"Size": [100, 100]}},
                          {"Name": "One", "LayoutElement": {"Flex": 1}},
                          {"Name": "Badge", "LayoutElement": {"Ignore": true}},
                          {"Name": "Two", "LayoutElement": {"Flex": 2}}]})");
    // Of the 980 units inside the padding, the icon takes 100 and two gaps take 40. The other 840
    // are split 1 to 2 into 280 and 560. Badge is ignored by the row, so it takes no gap and fills
    // its parent.
    EXPECT_THAT(AreaOn("Icon"), IsRect(10, 50, 100, 100));
    EXPECT_THAT(AreaOn("One"), IsRect(130, 10, 280, 180));
    EXPECT_THAT(AreaOn("Two"), IsRect(430, 10, 560, 180));
    EXPECT_THAT(AreaOn("Badge"), IsRect(0, 0, 1000, 200));

    NodeOf("Icon")->SetActive(false);
    Step();
    // The hidden icon gives up its gap as well: (980 - 20) / 3 = 320.
    EXPECT_THAT(AreaOn("One"), IsRect(10, 10, 320, 180));
}

TEST_F(LayoutTest, AFlexibleChildStopsAtItsMaximumAndTheOthersShareTheRest) {
    const std::string row =
        R"({"Name": "Row", "RectTransform": {"Anchor": "BottomLeft", "Size": [1000, 100]}, "Row": {},
             "Children": [{"Name": "Capped", "LayoutElement": {"Flex": 1, "Width": 0, "MaxWidth": 300}},
                          {"Name": "Rest", "LayoutElement": {"Flex": 1, "Width": 0, "MinWidth": 600}}]})";
    Show(row);
    // An even share would be 500 each; what Capped cannot take above 300 goes to Rest.
    EXPECT_THAT(AreaOn("Capped"), IsRect(0, 0, 300, 100));
    EXPECT_THAT(AreaOn("Rest"), IsRect(300, 0, 700, 100));

    // Narrower, the minimum of the other child wins over the even share.
    The<RectTransform>("Row")->SetSizeDelta({800, 100});
    Step();
    EXPECT_THAT(AreaOn("Capped"), IsRect(0, 0, 200, 100));
    EXPECT_THAT(AreaOn("Rest"), IsRect(200, 0, 600, 100));
}

// Equal shares, unless one is too small for what a child holds: then each takes what it holds, and
// the rest is shared, so that a long label need not shrink beside a short one.
TEST_F(LayoutTest, AnExpandingRowThatFitsContentGivesALongLabelWhatItNeeds) {
    const auto show = [&](std::string_view keys, std::string_view first, std::string_view second) {
        Show(Format(
            R"({{"Name": "Row", "RectTransform": {{"Anchor": "BottomLeft", "Size": [600, 100]}},
             "Row": {0}, "Children": [
               {{"Name": "A", "Row": {{}}, "Children": [{{"Name": "LabelA", "Text": {{"Text": "{1}", "Wrap": false}}}}]}},
               {{"Name": "B", "Row": {{}}, "Children": [{{"Name": "LabelB", "Text": {{"Text": "{2}", "Wrap": false}}}}]}}]}})",
            keys, first, second));
    };
    // A label that may not wrap shrinks when it lacks room, so a character below the font size
    // shows that its width was too small.
    const auto drawnAtFullSize = [&](std::string_view name) {
        return The<Text>(name)->Block().Characters.All([&](const PlacedCharacter& placed) {
            return placed.Size == The<Text>(name)->FontSize();
        });
    };
    constexpr std::string_view fits = R"({"Expand": true, "FitContent": true})";

    show(fits, "Close", "Open");
    EXPECT_FLOAT_EQ(AreaOn("A").Width, 300);
    EXPECT_FLOAT_EQ(AreaOn("B").Width, 300);

    show(fits, "Close", "Open the inventory");
    EXPECT_FLOAT_EQ(AreaOn("A").Width + AreaOn("B").Width, 600);
    EXPECT_GT(AreaOn("B").Width, 300);
    EXPECT_TRUE(drawnAtFullSize("LabelA") && drawnAtFullSize("LabelB"));

    show(R"({"Expand": true})", "Close", "Open the inventory");
    EXPECT_FLOAT_EQ(AreaOn("B").Width, 300);
    EXPECT_FALSE(drawnAtFullSize("LabelB")) << "the label that the test needs fits anyway";
}

TEST_F(LayoutTest, APanelGrowsWithItsWrappedTextInTheSameFrame) {
    Show(
        R"({"Name": "Panel", "RectTransform": {"Anchor": "BottomLeft", "Width": 220}, "Column": {"Padding": 10},
             "Children": [{"Column": {}, "Children": [{"Name": "Label", "Text": {"Text": "one", "Size": 40}}]}]})");
    // The padding leaves 200 units for text and adds 20 to the height, so one line is 48 high. The
    // three words below take a line each: 3 * 48 + 20 = 164, passed up through the inner column in
    // a single Step.
    EXPECT_THAT(AreaOn("Panel"), IsRect(0, 0, 220, 68));
    The<Text>("Label")->SetText("three little lines");
    Step();
    EXPECT_THAT(AreaOn("Panel"), IsRect(0, 0, 220, 164));
}

TEST_F(LayoutTest, AGridSharesItsWidthAndFitsItsRows) {
    Show(R"({"Name": "Grid", "RectTransform": {"Anchor": "BottomLeft", "Width": 320},
             "Grid": {"Columns": 3, "Spacing": [10, 20], "AlignLastRow": true},
             "Children": [{}, {}, {"Name": "Third"}, {"Name": "Fourth"}]})");
    // Cells are (320 - 2 * 10) / 3 = 100 wide and as high, and two rows with their gap make 220.
    // The lone cell of the last row is centred at (320 - 100) / 2 = 110.
    EXPECT_THAT(AreaOn("Grid"), IsRect(0, 0, 320, 220));
    EXPECT_THAT(AreaOn("Third"), IsRect(220, 120, 100, 100));
    EXPECT_THAT(AreaOn("Fourth"), IsRect(110, 0, 100, 100));
}

TEST_F(LayoutTest, RunsOnlyAfterAChange) {
    struct CountingGroup : LayoutGroup {
        void Arrange(Axis) override { ++Passes; }
        int Passes = 0;
    };
    Show(R"({"Name": "Group", "Children": [{"Name": "Label", "Text": {"Text": "same"}}]})");
    const Handle<CountingGroup> group = NodeOf("Group")->AddComponent<CountingGroup>();
    Step();
    // Adding the group has already caused passes, which must not count.
    group->Passes = 0;
    The<Text>("Label")->SetText("same");
    Step(3);
    EXPECT_EQ(group->Passes, 0);
    The<Text>("Label")->SetText("other");
    Step(3);
    // One change arranges the group once for each axis, and the later two frames add nothing.
    EXPECT_EQ(group->Passes, 2);
}

} // namespace Testing
