/*
 * Checks two things that are kept between uses: a canvas's walk over the widgets below it, and the
 * order in which canvases are drawn. The walk is recorded visit by visit and compared with the
 * record of WalkPlainly, while the drawing order is compared with lists written out by hand. Where
 * changes come from a table they add up on the same nodes, so a row starts from what the rows
 * before it left.
 */
#include "engine/widgets/canvas.h"

#include "engine/widgets/alpha_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "widget_test.h"

#include <algorithm>
#include <functional>

namespace Testing {

namespace {

// One call of the visitor, reduced to what two walks must agree on. Widgets are compared by
// address, so two that look alike don't pass for one another, and the alpha without a tolerance.
struct Visit {
    const Widget* Widget;
    float Alpha;
    bool IsGrey;
    std::optional<Rect> Clip;
    bool TakesPointer;

    bool operator==(const Visit&) const = default;
};

// `from` matters to the kept walk alone; the plain walk ignores it, and From cuts its record
// instead.
std::vector<Visit> VisitsOf(const Canvas& canvas, Canvas::Audience audience, bool plainly,
                            const Widget* from = nullptr) {
    std::vector<Visit> visits;
    const auto note = [&](const Widget& widget, const Shading& shading) {
        visits.push_back(
            {&widget, shading.Tint.a, shading.IsGrey, shading.Clip, shading.TakesPointer});
    };
    if (plainly)
        canvas.WalkPlainly(audience, note);
    else
        canvas.Walk(audience, note, from);
    return visits;
}

// What the plain walk visits from that widget on: nothing, when it does not visit it.
std::vector<Visit> From(const std::vector<Visit>& visits, const Widget* from) {
    // A widget that isn't found leaves `at` at the end, which makes the range empty. For visits A,
    // B, C and a start at B the result is B and C: the rest of the walk, not just what lies below
    // B.
    const auto at = std::ranges::find(visits, from, &Visit::Widget);
    return {at, visits.end()};
}

} // namespace

class CanvasTest : public WidgetTest {};

// The walk that a canvas keeps reaches the widgets that reading every node anew reaches, in the
// same order and shaded the same, after each change to the tree below it; and from any widget on,
// what that walk reaches from it.
TEST_F(CanvasTest, AKeptWalkFollowsEveryChangeBelowTheCanvas) {
    Show(R"(
        {"Name": "Faded", "AlphaGroup": {}, "Children": [
            {"Name": "Plain", "Children": [{"Name": "Deep", "Image": {}}]},
            {"Name": "Label", "Text": {}}]},
        {"Name": "Window", "RectTransform": {"Size": [100, 100]}, "Mask": {}, "Children": [
            {"Name": "Paper", "Image": {}},
            {"Name": "Row", "Children": [{"Name": "Icon", "Image": {}}]}]},
        {"Name": "Inner", "Canvas": {}, "Children": [{"Name": "Apart", "Image": {}}]},
        {"Name": "Empty"})");
    const Canvas& canvas = *Root->GetComponent<Canvas>();
    // The order of the entries counts: Empty gets its Text before Icon moves below it, and Window
    // becomes a canvas before it is moved. An entry that uses Deep or Label must come before the
    // one that destroys it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a branch faded out", [&] { The<AlphaGroup>("Faded")->SetAlpha(0); }},
        {"faded in again", [&] { The<AlphaGroup>("Faded")->SetAlpha(0.5f); }},
        {"no longer taking the pointer",
         [&] { The<AlphaGroup>("Faded")->SetBlocksPointer(false); }},
        {"a node hidden", [&] { NodeOf("Row")->SetActive(false); }},
        {"shown again", [&] { NodeOf("Row")->SetActive(true); }},
        {"a graphic disabled", [&] { The<Image>("Paper")->SetEnabled(false); }},
        {"a shading widget disabled", [&] { The<Mask>("Window")->SetEnabled(false); }},
        {"both enabled again",
         [&] { The<Image>("Paper")->SetEnabled(true), The<Mask>("Window")->SetEnabled(true); }},
        {"siblings reordered", [&] { NodeOf("Window")->SetAsFirstSibling(); }},
        {"a node added", [&] { Node::Create("New", NodeOf("Plain"))->AddComponent<Image>(); }},
        {"a widget added", [&] { NodeOf("Empty")->AddComponent<Text>(); }},
        {"a node moved", [&] { NodeOf("Icon")->SetParent(NodeOf("Empty")); }},
        {"a node destroyed", [&] { NodeOf("Deep")->Destroy(), Step(); }},
        {"a widget destroyed", [&] { The<Text>("Label")->DestroyComponent(), Step(); }},
        {"a canvas below", [&] { NodeOf("Window")->AddComponent<Canvas>(); }},
        {"the window moved", [&] { NodeOf("Window")->SetLocalPosition({40, 30, 0}); }},
    };
    for (const auto& [change, make] : changes) {
        // The kept walk still stems from the last entry, so the first walk after this call is the
        // one that could be out of date.
        make();
        for (const auto audience : {Canvas::Audience::Eye, Canvas::Audience::Pointer}) {
            const std::vector<Visit> plain = VisitsOf(canvas, audience, true);
            EXPECT_EQ(VisitsOf(canvas, audience, false), plain) << change;
            // Once kept, the walk stays the same.
            EXPECT_EQ(VisitsOf(canvas, audience, false), plain) << change;
            // Inactive widgets are included on purpose: where the plain walk does not reach one,
            // From is empty and the kept walk must visit nothing either.
            for (const Handle<Widget>& from : Root->GetComponentsBelow<Widget>(Inactive::Include))
                EXPECT_EQ(VisitsOf(canvas, audience, false, from.Get()), From(plain, from.Get()))
                    << change << ", from " << from->GetNode().Name();
        }
    }
}

// The canvases are drawn world ones first, then the screen's, each by its sort order, and those
// of one order as they were enabled.
TEST_F(CanvasTest, CanvasesComeInTheirModesAndSortOrdersAndOtherwiseAsEnabled) {
    // Listed in a mixed order, so that creation alone doesn't give the right answer. Mode is
    // compared before sort order: WorldHigh with 5 comes before ScreenLow with -3. ScreenFirst and
    // ScreenAgain tie at 0.
    const struct {
        const char* Name;
        CanvasMode Mode;
        int Order;
    } made[] = {
        {"ScreenFirst", CanvasMode::Screen, 0}, {"WorldHigh", CanvasMode::World, 5},
        {"ScreenLow", CanvasMode::Screen, -3},  {"ScreenAgain", CanvasMode::Screen, 0},
        {"WorldLow", CanvasMode::World, -1},    {"ScreenHigh", CanvasMode::Screen, 7},
    };
    List<Handle<Node>> roots;
    for (const auto& canvas : made) {
        roots.Add(Build(std::string(R"({"Name": ")") + canvas.Name + R"(", "Canvas": {}})"));
        roots.Last()->GetComponent<Canvas>()->SetMode(canvas.Mode);
        roots.Last()->GetComponent<Canvas>()->SetSortOrder(canvas.Order);
    }
    // An inactive canvas is left out. Switched on again, ScreenLow is the last one enabled, yet
    // its -3 puts it ahead of the other screen canvases, since the time of enabling settles only
    // ties.
    roots[2]->SetActive(false);
    List<std::string> order;
    for (const Canvas* canvas : Canvas::AllInOrder()) order.Add(canvas->GetNode().Name());
    EXPECT_EQ(order, (List<std::string>{"WorldLow", "WorldHigh", "ScreenFirst", "ScreenAgain",
                                        "ScreenHigh"}));
    roots[2]->SetActive(true);
    order.Clear();
    for (const Canvas* canvas : Canvas::AllInOrder()) order.Add(canvas->GetNode().Name());
    EXPECT_EQ(order, (List<std::string>{"WorldLow", "WorldHigh", "ScreenLow", "ScreenFirst",
                                        "ScreenAgain", "ScreenHigh"}));
}

// The order is kept from one asking to the next, and made again after anything it is made of
// changes: each change below is made with the order just asked for.
TEST_F(CanvasTest, TheOrderFollowsEveryChangeItIsMadeOf) {
    const Handle<Node> first = Build(R"({"Name": "First", "Canvas": {}})");
    const Handle<Node> second = Build(R"({"Name": "Second", "Canvas": {}})");
    const Handle<Node> off = Build(R"({"Name": "Off", "Canvas": {}, "Children": [
        {"Name": "Inner", "Canvas": {"Order": 9}}]})");
    // Disabling Off keeps Inner out of the order too, until Inner is moved from under it.
    off->GetComponent<Canvas>()->SetEnabled(false);
    const Handle<Node> inner = off->Find("Inner");
    const auto order = [] {
        List<std::string> names;
        for (const Canvas* canvas : Canvas::AllInOrder()) names.Add(canvas->GetNode().Name());
        return names;
    };
    // Order is the whole list expected once this row and those before it are applied. First, given
    // an order of 2, falls behind Second until its mode becomes World. Inner's 9 puts it after
    // Second, and Third's -1 puts it before.
    const struct {
        const char* What;
        std::function<void()> Change;
        List<std::string> Order;
    } changes[] = {
        {"nothing", [] {}, {"First", "Second"}},
        {"an order", [&] { first->GetComponent<Canvas>()->SetSortOrder(2); }, {"Second", "First"}},
        {"a mode",
         [&] { first->GetComponent<Canvas>()->SetMode(CanvasMode::World); },
         {"First", "Second"}},
        {"a canvas disabled",
         [&] { first->GetComponent<Canvas>()->SetEnabled(false); },
         {"Second"}},
        {"a canvas moved from under a disabled one",
         [&] { inner->SetParent(nullptr); },
         {"Second", "Inner"}},
        {"a canvas moved under it again", [&] { inner->SetParent(off); }, {"Second"}},
        {"a canvas added",
         [&] { Build(R"({"Name": "Third", "Canvas": {"Order": -1}})"); },
         {"Third", "Second"}},
        {"a canvas gone", [&] { second->Destroy(), Step(); }, {"Third"}},
    };
    for (const auto& change : changes) {
        (void)order();
        change.Change();
        EXPECT_EQ(order(), change.Order) << change.What;
    }
}

} // namespace Testing
