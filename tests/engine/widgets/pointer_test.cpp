/*
 * Feeds presses, moves, wheel-free taps and typing through the input system and checks which
 * widgets react, and in what order. Spies on two nodes write into one shared string, so a single
 * comparison covers both the events and their sequence across nodes. The later tests drive real
 * controls and read their state instead. The tap guards at the end are checked both by what the
 * spies hear and by whether the pointer system reports the release as one over a widget.
 */
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/input/pointer_system.h"
#include "engine/widgets/input/tap_guard.h"
#include "engine/widgets/text.h"
#include "widget_test.h"

namespace Testing {

namespace {

// Each event adds the node's name, a dot, the event and a space to the string behind Heard. That
// pointer starts out null and Note does not check it, so it must be set before the first event
// arrives.
struct PointerSpy : Component,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler,
                    IPointerEnterHandler,
                    IDragHandler,
                    IDropHandler {
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnEndDrag(const PointerEvent&) override { Note("end"); }
    void OnDrop(const PointerEvent&) override { Note("drop"); }
    void Note(const char* what) { *Heard += GetNode().Name() + "." + what + " "; }

    std::string* Heard = nullptr;
};

} // namespace

class PointerTest : public WidgetTest {
protected:
    // A covers (0, 0) to (100, 100) and B, centred by default, (490, 910) to (590, 1010). So (50,
    // 50) hits A, (540, 960) hits B and (300, 300) hits neither.
    void ShowTwoSpies() {
        Show(
            R"({"Name": "A", "RectTransform": {"Anchor": "BottomLeft", "Size": [100, 100]}, "Image": {}},
                {"Name": "B", "RectTransform": {"Size": [100, 100]}, "Image": {}})");
        for (const char* name : {"A", "B"})
            NodeOf(name)->AddComponent<PointerSpy>()->Heard = &Heard;
    }

    std::string Heard;
};

TEST_F(PointerTest, ADragEntersOthersAndDropsBeforeItEnds) {
    ShowTwoSpies();
    Press({50, 50});
    // Five pixels are too few to begin a drag, so nothing is heard until the next move. A drag
    // that has begun also takes away the click on release.
    MoveTo({55, 50});
    MoveTo({540, 960});
    Release();
    EXPECT_EQ(Heard, "A.enter A.down B.enter A.begin A.drag A.up B.drop A.end ");
}

TEST_F(PointerTest, ATapWithinOneFrameClicksAndASecondFingerDoesNot) {
    ShowTwoSpies();
    // All four events are fed before a frame runs. The press shows in the first frame and the
    // release in the second, so that a quick tap is not lost. The second finger counts as a touch,
    // but B hears nothing of it.
    Input::Feed::Press({50, 50});
    Input::Feed::Press({540, 960}, 1);
    Input::Feed::Release({50, 50});
    Input::Feed::Release({540, 960}, 1);
    Step();
    EXPECT_TRUE(Input::WasPointerPressed() && Input::TouchCount() == 2);
    Step();
    EXPECT_TRUE(Input::WasPointerReleased());
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Heard, "A.enter A.down A.up A.click ");
}

TEST_F(PointerTest, AWidgetMayBeDestroyedWhileItIsDragged) {
    ShowTwoSpies();
    Press({50, 50});
    MoveTo({90, 50});
    // The pointer system still has a drag on A under way here; the move and the release that
    // follow must cope with its target being gone.
    NodeOf("A")->Destroy();
    Step();
    Heard.clear();
    MoveTo({300, 300});
    Release();
    EXPECT_EQ(Heard, "");
}

TEST_F(PointerTest, TheRayFindsWhatBlocksFromTheTopDown) {
    // Raised comes first because of its canvas order, although it is the first sibling; Front
    // covers its parent Back. The rest must not be hit: plain text, an inactive node, a group that
    // lets the pointer through, and an image that reaches the point but is clipped there by its
    // mask of 10 by 10.
    Show(R"({"Name": "Raised", "Canvas": {"Order": 1}, "Image": {}},
            {"Name": "Back", "Image": {}, "Children": [{"Name": "Front", "Image": {}}]},
            {"Text": {"Text": "text"}},
            {"Active": false, "Image": {}},
            {"AlphaGroup": {"BlocksPointer": false}, "Children": [{"Image": {}}]},
            {"RectTransform": {"Size": [10, 10]}, "Mask": {}, "Children": [{"RectTransform": {"Margin": -500}, "Image": {}}]})");
    const List<Handle<Node>> hits = PointerSystem::Current().RaycastAll({500, 900});
    EXPECT_EQ(Join(hits.Select([](const Handle<Node>& node) { return node->Name(); }), " "),
              "Raised Front Back");
}

TEST_F(PointerTest, AButtonClicksOnlyWhenEnabledAndReleasedOverItself) {
    Show(
        R"({"Name": "Group", "AlphaGroup": {}, "Children": [{"Name": "B", "RectTransform": {"Size": [100, 100]}, "Button": {}}]})");
    int clicks = 0;
    The<Button>("B")->Clicked.Add(this, [&] { ++clicks; });
    Tap("B");
    EXPECT_EQ(clicks, 1);

    Press({540, 960});
    MoveTo({0, 0});
    Release();
    The<Button>("B")->SetInteractable(false);
    Tap("B");
    // The button is enabled again so that only the group can stop the last tap.
    The<Button>("B")->SetInteractable(true);
    The<AlphaGroup>("Group")->SetInteractable(false);
    Tap("B");
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AGroupKeepsOneToggleOn) {
    Show(R"({"ToggleGroup": {}, "Row": {"Expand": true},
             "Children": [{"Name": "A", "Toggle": {"IsOn": true}}, {"Name": "B", "Toggle": {}}]})");
    Tap("B");
    // The second tap on B must not switch it off, or the group would have no toggle on.
    Tap("B");
    EXPECT_FALSE(The<Toggle>("A")->IsOn());
    EXPECT_TRUE(The<Toggle>("B")->IsOn());
}

TEST_F(PointerTest, ASliderFollowsThePointerInWholeSteps) {
    Show(
        R"({"Name": "S", "Slider": {"Max": 4, "Whole": true, "Fill": "#Fill"}, "Children": [{"Name": "Fill"}]})");
    // 300 / 1080 * 4 is about 1.1, which rounds to step 1, so the fill covers a quarter of 1080. A
    // pointer beyond the right end is held at the maximum.
    Press({300, 10});
    EXPECT_THAT(AreaOn("Fill"), IsRect(0, 0, 270, 1920));
    MoveTo({5000, 10});
    EXPECT_EQ(The<Slider>("S")->Value(), 4);
}

TEST_F(PointerTest, ADropdownTakesTheTappedOption) {
    Show(
        R"({"Name": "D", "RectTransform": {"Size": [400, 90]}, "Dropdown": {"Options": ["tea", "ale"]}, "Text": {}})");
    Tap("D");
    // Options are numbered from 0, so this is "ale". Taking it also removes the list.
    Tap("Option1");
    EXPECT_EQ(The<Text>("D")->GetText(), "ale");
    EXPECT_FALSE(NodeOf("DropdownList"));
}

TEST_F(PointerTest, AFieldTakesTypingWhileItHasTheKeyboard) {
    Show(
        R"({"Name": "F", "RectTransform": {"Size": [400, 90]}, "TextField": {"Limit": 4}, "Text": {}})");
    Tap("F");
    // The limit counts characters, not bytes: "<b>я" fills it, so x is dropped and the backspace
    // removes я, which makes room for ю. The line break ends the editing, so "more" goes nowhere.
    // The tag stays plain text.
    Input::Feed::Type("<b>яx\bю\nmore");
    Step();
    EXPECT_EQ(The<Text>("F")->PlainText(), "<b>ю");
    EXPECT_FALSE(TextField::Focused());
}

TEST_F(PointerTest, AGuardedNodeSwallowsPressesUntilItsGuardLapses) {
    ShowTwoSpies();
    // The hover ends with each release, so every tap is heard to enter A anew.
    const auto tap = [&] { Press({50, 50}), Release(); };
    TapGuard& guard = TapGuard::On(*NodeOf("A"));
    guard.GuardFor(0.3f);
    tap();
    EXPECT_EQ(Heard, "A.enter ") << "swallowed whole";
    EXPECT_TRUE(PointerSystem::Current().WasReleasedOverWidget()) << "and kept from the map";

    // A press that came before the guard does not click when it lifts inside one.
    RunFor(0.3f);
    Heard.clear();
    Press({50, 50});
    // Unlike GuardFor, Hold has no time limit and lasts until Release is called on the guard.
    guard.Hold();
    Release();
    EXPECT_EQ(Heard, "A.enter A.down A.up ");

    guard.Release();
    Heard.clear();
    tap();
    EXPECT_EQ(Heard, "A.enter A.down A.up A.click ");
}

// After a tap that closed a window: a press anywhere, on a widget or on nothing, is swallowed and
// kept from the map, until the time is up.
TEST_F(PointerTest, SwallowedPressesReachNothingUntilTheirTimeIsUp) {
    ShowTwoSpies();
    PointerSystem::Current().SwallowPressesFor(0.3f);
    // The second point lies on no widget, yet its release must be reported as over one while
    // presses are swallowed.
    for (const Vec2 point : {Vec2{50, 50}, Vec2{300, 300}}) {
        Press(point), Release();
        EXPECT_TRUE(PointerSystem::Current().WasReleasedOverWidget());
    }
    EXPECT_EQ(Heard, "A.enter ");

    RunFor(0.3f);
    Heard.clear();
    Press({300, 300}), Release();
    EXPECT_FALSE(PointerSystem::Current().WasReleasedOverWidget());
    Press({50, 50}), Release();
    EXPECT_EQ(Heard, "A.enter A.down A.up A.click ");
}

} // namespace Testing
