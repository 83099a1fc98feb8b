#include "engine/async/threads.h"
#include "engine/drawing/frame_builder.h"
#include "engine/drawing/mesh.h"
#include "engine/drawing/pictures_ahead.h"
#include "engine/stage/camera.h"
#include "engine/stage/stage.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "support/engine_test.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace Testing {
namespace {

bool IsSameBatch(const DrawList& a, std::size_t inA, const DrawList& b, std::size_t inB) {
    const DrawBatch &one = a.Batches()[inA], &other = b.Batches()[inB];
    return one.State == other.State && one.Count == other.Count &&
           std::memcmp(a.Vertices().data() + one.First, b.Vertices().data() + other.First,
                       static_cast<std::size_t>(one.Count) * sizeof(DrawVertex)) == 0;
}

// The batches of `after` of a generation of `before` hold what those held.
void ExpectTheSameInEachGeneration(const DrawList& before, const DrawList& after) {
    std::map<std::uint64_t, std::size_t> earlier;
    for (std::size_t b = 0; b < before.Generations().size(); ++b)
        earlier[before.Generations()[b]] = b;
    for (std::size_t b = 0; b < after.Generations().size(); ++b) {
        const auto found = earlier.find(after.Generations()[b]);
        EXPECT_TRUE(found == earlier.end() || IsSameBatch(before, found->second, after, b))
            << "batch " << b << " is of the generation of batch " << found->second
            << " before, which held other vertices";
    }
}

} // namespace

class FrameBuilderTest : public EngineTest, public IRasterDevice {
protected:
    Bitmap RenderSvg(const std::string&, int) override { return {}; }
    Bitmap RenderEmoji(const std::string& emoji, int side) override {
        NoteMade(Format("{} {}", emoji, side));
        return Bitmap(side, side);
    }
    GlyphBitmap RenderGlyph(const GlyphShape& glyph) override {
        NoteMade(Format("{} {} {} {} {}", static_cast<std::uint32_t>(glyph.Code), glyph.IsBold,
                        glyph.Size, glyph.Outline, static_cast<int>(glyph.Around)));
        return GlyphBitmap{{glyph.Size, glyph.Size}};
    }
    bool IsEmoji(char32_t) override { return false; }
    int CreateTexture(Vec2Int) override { return _textureCount++; }
    void Upload(int, Vec2Int, const Bitmap&) override {}
    void DropTextures() override {}

    const DrawList& Draw() { return Built({1080, 1920}); }

    // Every list that the builder gives is checked against the last: a batch that keeps a
    // generation holds what it held.
    const DrawList& Built(Vec2Int outputSize) {
        const DrawList& list = _builder.Build(outputSize);
        ExpectTheSameInEachGeneration(_lastBuilt, list);
        _lastBuilt = list;
        return list;
    }

    float CoveredArea() {
        const std::span<const DrawVertex> vertices = Draw().Vertices();
        float area = 0;
        for (std::size_t i = 0; i < vertices.size(); i += 3) {
            const Vec2 a = vertices[i + 1].Position - vertices[i].Position;
            const Vec2 b = vertices[i + 2].Position - vertices[i].Position;
            area += std::abs(a.x * b.y - a.y * b.x) / 2;
        }
        return area;
    }

    // The same list as one made by a builder that has never seen the scene before, and makes every
    // graphic's triangles anew.
    bool DrawsAsAFreshBuilder(Vec2Int outputSize = {1080, 1920}) {
        const DrawList& list = Built(outputSize);
        FrameBuilder fresh{_atlas};
        fresh.SetReusesMeshes(false);
        fresh.SetKeepsWorld(false);
        const DrawList& whole = fresh.Build(outputSize);
        return list.Vertices().size() == whole.Vertices().size() &&
               list.Batches() == whole.Batches() &&
               std::memcmp(list.Vertices().data(), whole.Vertices().data(),
                           list.Vertices().size() * sizeof(DrawVertex)) == 0;
    }

    Atlas& Pictures() { return _atlas; }
    const FrameBuilder& Builder() const { return _builder; }

    std::atomic<int> Rasterised = 0;
    // How many pictures have been made since `ForgetMade`, each counted once however often it was
    // made: a frame makes again what a helper or the background thread has in hand rather than
    // wait for it, and that helper may end after the frame.
    int Made() {
        const std::lock_guard lock(_madeLock);
        return static_cast<int>(_made.size());
    }
    void ForgetMade() {
        const std::lock_guard lock(_madeLock);
        _made.clear();
    }

private:
    void NoteMade(std::string picture) {
        ++Rasterised;
        const std::lock_guard lock(_madeLock);
        _made.insert(std::move(picture));
    }

    std::mutex _madeLock;
    std::set<std::string> _made;
    int _textureCount = 0;
    Atlas _atlas{*this, Atlas::Pace::Steady};
    FrameBuilder _builder{_atlas};
    DrawList _lastBuilt;
};

TEST_F(FrameBuilderTest, CullsBatchesAndRasterisesOncePerSizeStep) {
    Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Position": [3, 0, 0], "SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Position": [50, 0, 0], "SpriteRenderer": {"Sprite": "emoji:🐕"}},
        {"Canvas": {}, "Text": {"Text": "aa"}}]})");
    EXPECT_EQ(Draw().Vertices().size(), 4u * 6);
    EXPECT_EQ(Draw().Batches().size(), 1u);
    Camera::Main()->OrthographicSize = 19;
    Draw();
    EXPECT_EQ(Rasterised, 2);
    Camera::Main()->OrthographicSize = 10;
    Draw();
    EXPECT_EQ(Rasterised, 3);
}

// Only an opaque box that reaches past every edge hides what lies under it.
TEST_F(FrameBuilderTest, AnOpaqueScreenHidesWhatIsDrawnBefore) {
    const struct {
        const char* Paper;
        bool Hides;
    } cases[] = {
        {R"({"Anchor": "Stretch", "Margin": -40}, "Image": {"Color": "#FFFFFFFF"})", true},
        {R"({"Anchor": "Stretch", "Margin": -40}, "Image": {"Color": "#FFFFFFE6"})", false},
        {R"({"Anchor": "Stretch", "Margin": 10}, "Image": {"Color": "#FFFFFFFF"})", false},
        {R"({"Anchor": "Stretch", "Margin": -40}, "Image": {"Color": "#FFFFFFFF", "Radius": 30})",
         false},
    };
    const auto drawn = [&](const char* paper, bool isUnder) {
        Build(Format(R"({{"Children": [
            {{"Position": [0, 0, -10], "Camera": {{"OrthographicSize": 20}}}},
            {{"SpriteRenderer": {{"Sprite": "emoji:{1}"}}}},
            {{"Canvas": {{}}, "Children": [
                {{"Text": {{"Text": "{2}"}}}},
                {{"RectTransform": {0}}},
                {{"Text": {{"Text": "b"}}}}]}}]}})",
                     paper, isUnder ? "🐈" : "", isUnder ? "a" : ""));
        return Draw().Vertices().size();
    };
    for (const auto& test : cases) {
        const std::size_t withUnder = drawn(test.Paper, true);
        EXPECT_EQ(withUnder == drawn(test.Paper, false), test.Hides) << test.Paper;
    }
}

// What the paper hid is left out while it hides it, and shows again in the first list where it
// does not; pictures asked for under it are still rasterised.
TEST_F(FrameBuilderTest, WhatAnOpaqueScreenHidShowsAsSoonAsItDoesNot) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Canvas": {}, "Children": [
            {"Name": "Under", "Text": {"Text": "a"}},
            {"Name": "Paper", "RectTransform": {"Anchor": "Stretch", "Margin": -40},
             "Image": {"Color": "#FFFFFFFF"}},
            {"Text": {"Text": "b"}}]}]})");
    const Handle<Node> paper = root->Find("Paper");
    const Handle<Image> image = paper->GetComponent<Image>();
    const Handle<RectTransform> rect = paper->GetComponent<RectTransform>();
    const struct {
        const char* What;
        std::function<void()> Change, Undo;
    } changes[] = {
        {"translucent", [&] { image->SetAlpha(0.9f); }, [&] { image->SetAlpha(1); }},
        {"gone", [&] { paper->SetActive(false); }, [&] { paper->SetActive(true); }},
        {"aside", [&] { rect->SetAnchoredPosition({300, 0}); },
         [&] { rect->SetAnchoredPosition({}); }},
    };
    const std::size_t hidden = Draw().Vertices().size();
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        change.Change();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        EXPECT_NE(Draw().Vertices().size(), hidden) << change.What;
        change.Undo();
    }

    const int rasterised = Rasterised;
    root->Find("Under")->GetComponent<Text>()->SetText("xyz");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Draw().Vertices().size(), hidden);
    EXPECT_EQ(Rasterised, rasterised + 3);
}

// While an opaque window and everything after it stand still, the list is the last one, with
// nothing walked or added, however the world and the widgets under the window change; any change
// that shows makes it anew, as a builder that makes everything anew makes it.
TEST_F(FrameBuilderTest, AStillWindowKeepsTheLastList) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Name": "Eye", "Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Name": "Cat", "SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Name": "Screen", "Canvas": {}, "Children": [
            {"Name": "Under", "Text": {"Text": "a"}},
            {"Name": "Paper", "RectTransform": {"Anchor": "Stretch", "Margin": -40},
             "Image": {"Color": "#FFFFFFFF"}},
            {"Name": "Title", "Text": {"Text": "b"}}]},
        {"Name": "Top", "Canvas": {"Order": 1}, "Children": [
            {"Name": "Badge", "RectTransform": {"Size": [100, 100]},
             "Image": {"Color": "#FF8000FF"}}]}]})");
    const Handle<Node> cat = root->Find("Cat"), top = root->Find("Top");
    const Handle<Text> under = root->Find("Under")->GetComponent<Text>();
    const Handle<Text> title = root->Find("Title")->GetComponent<Text>();
    const Handle<Image> paper = root->Find("Paper")->GetComponent<Image>();
    const Handle<Image> badge = root->Find("Badge")->GetComponent<Image>();
    Handle<Node> added;
    const struct {
        const char* What;
        std::function<void()> Change;
        bool Shows;
    } changes[] = {
        {"a word under the paper", [&] { under->SetText("xyz"); }, false},
        {"a sprite under the paper", [&] { cat->SetLocalPosition({3, 0, 0}); }, false},
        {"the window's title", [&] { title->SetText("bc"); }, true},
        {"the paper's colour", [&] { paper->SetColor(Color{1, 1, 0.5f, 1}); }, true},
        {"a badge over the window", [&] { badge->SetColor(Color{0, 1, 0, 1}); }, true},
        {"a canvas opened over it",
         [&] {
             added = Node::Create("Added", root);
             added->AddComponent<Canvas>()->SetSortOrder(2);
             added->AddComponent<Text>()->SetText("new");
         },
         true},
        {"that canvas closed", [&] { added->SetActive(false); }, true},
        {"the canvas over it closed", [&] { top->SetActive(false); }, true},
        {"the background", [&] { Camera::Main()->BackgroundColor = Color{0, 0, 1, 1}; }, true},
    };
    for (const auto& change : changes) {
        for (int i = 0; i < 3 && !Builder().IsLastListKept(); ++i) Draw();
        ASSERT_TRUE(Builder().IsLastListKept()) << "before " << change.What;
        EXPECT_EQ(Builder().LastCanvasCounts().Walked + Builder().LastCanvasCounts().Kept, 0);
        const DrawList before = Draw();
        change.Change();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        const DrawList& after = Draw();
        const bool isSame = before.Background() == after.Background() &&
                            before.Batches() == after.Batches() &&
                            before.Vertices().size() == after.Vertices().size() &&
                            std::memcmp(before.Vertices().data(), after.Vertices().data(),
                                        before.Vertices().size() * sizeof(DrawVertex)) == 0;
        EXPECT_EQ(isSame, !change.Shows) << change.What;
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
    }
    // Another output is made for anew, and kept in its turn.
    EXPECT_TRUE(DrawsAsAFreshBuilder({540, 960}));
    EXPECT_FALSE(Builder().IsLastListKept());
    EXPECT_TRUE(DrawsAsAFreshBuilder({540, 960}));

    // Only the walk of what the paper hides, in one frame of many, walks while the world moves.
    int kept = 0;
    for (int i = 0; i < 64; ++i) {
        cat->SetLocalPosition({static_cast<float>(i % 5), 0, 0});
        under->SetText(i % 2 ? "x" : "y");
        Draw();
        kept += Builder().IsLastListKept();
    }
    EXPECT_GE(kept, 56);
}

// The walk passes over nodes without widgets, and within a canvas over those with a canvas of their
// own, by what it knows of their components: one added later must show, and show once.
TEST_F(FrameBuilderTest, AWidgetOrCanvasAddedLaterIsDrawnOnce) {
    const Handle<Node> root = Build(R"({"Canvas": {}, "Children": [
        {"Name": "Label", "RectTransform": {"Size": [200, 100]}, "Children": [
            {"Name": "Inner", "RectTransform": {"Size": [200, 100]}}]}]})");
    EXPECT_TRUE(Draw().Vertices().empty());
    const Handle<Node> label = root->Find("Label");
    label->AddComponent<Text>()->SetText("a");
    const std::size_t once = Draw().Vertices().size();
    EXPECT_GT(once, 0u);

    const Handle<Node> inner = label->Find("Inner");
    inner->AddComponent<Text>()->SetText("b");
    const std::size_t both = Draw().Vertices().size();
    EXPECT_GT(both, once);
    inner->AddComponent<Canvas>();
    EXPECT_EQ(Draw().Vertices().size(), both);
    EXPECT_TRUE(DrawsAsAFreshBuilder());
}

// A graphic's triangles are taken from the last frame only while nothing that they are made from
// has changed, and a canvas is walked again only when something below it, or what it stands in,
// has: each change below shows at once, as a builder that makes everything anew draws it, and
// while nothing changes no canvas is walked.
TEST_F(FrameBuilderTest, AKeptGraphicIsMadeAgainWhenAnythingItIsMadeFromChanges) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Canvas": {}, "Children": [
            {"Name": "Window", "AlphaGroup": {}, "Children": [
                {"Name": "Label", "RectTransform": {"Size": [400, 100]},
                 "Text": {"Text": "ab", "Outline": 1}},
                {"Name": "Box", "RectTransform": {"Size": [300, 200], "Position": [0, -300]},
                 "Image": {"Color": "#FFFFFFFF", "Radius": 20}},
                {"Name": "Picture", "RectTransform": {"Size": [200, 200], "Position": [0, 300]},
                 "Image": {"Sprite": "emoji:🐈"}},
                {"Name": "Inner", "Canvas": {"Order": 1}, "Children": [
                    {"Name": "Badge", "RectTransform": {"Size": [100, 100], "Position": [300, 0]},
                     "Image": {"Color": "#FF8000FF"}}]}]}]}]})");
    const Handle<Node> window = root->Find("Window"), label = root->Find("Label");
    const Handle<Text> text = label->GetComponent<Text>();
    const Handle<Image> box = root->Find("Box")->GetComponent<Image>();
    const Handle<Image> picture = root->Find("Picture")->GetComponent<Image>();
    const Handle<AlphaGroup> group = window->GetComponent<AlphaGroup>();
    const auto moveBy = [](const Handle<Node>& node, float x) {
        node->SetLocalPosition(node->LocalPosition() + Vec3{x, 0, 0});
    };
    Handle<Node> added;
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"a label's text", [&] { text->SetText("abc"); }},
        {"a label's colour", [&] { text->SetColor(Color::Black()); }},
        {"a label's outline", [&] { text->SetOutline(3, Color::Black()); }},
        {"a label typed out", [&] { text->SetMaxVisibleCharacters(1); }},
        {"a label's rectangle", [&] { label->GetComponent<RectTransform>()->SetSize({30, 100}); }},
        {"a box's colour", [&] { box->SetColor(Color{1, 0, 0, 1}); }},
        {"a box's corners", [&] { box->SetBox({.Radius = 40}); }},
        {"a box's shadow", [&] { box->SetBox({.Radius = 40, .ShadowColor = Color::Black()}); }},
        {"a box half filled", [&] { box->SetFillAmount(0.5f); }},
        {"a box filled from the top", [&] { box->SetFillMode(FillMode::Top); }},
        {"a picture's frame", [&] { picture->SetSprite(Sprite{"emoji:🐕"}); }},
        {"a picture greyed", [&] { picture->SetGrey(true); }},
        {"a tween's step", [&] { moveBy(label, 0.25f); }},
        {"a scroll", [&] { moveBy(window, 30); }},
        {"a zoom", [&] { window->SetLocalScale({1.5f, 1.5f, 1}); }},
        {"a fade", [&] { group->SetAlpha(0.5f); }},
        {"a fade to grey", [&] { group->SetGrey(true); }},
        {"a node hidden", [&] { root->Find("Box")->SetActive(false); }},
        {"a node shown", [&] { root->Find("Box")->SetActive(true); }},
        {"a window opened",
         [&] {
             added = Node::Create("Added", window);
             added->AddComponent<Text>()->SetText("new");
         }},
        {"a window closed", [&] { added->SetActive(false); }},
        {"the atlas letting go of everything", [&] { Pictures().Clear(); }},
        // Stored first after the atlas lets go of everything, the new picture moves the old ones.
        {"a repack",
         [&] {
             Pictures().Clear();
             picture->SetSprite(Sprite{"emoji:🐁"});
             Draw();
             picture->SetSprite(Sprite{"emoji:🐕"});
         }},
        {"a picture's frame shown over it", [&] { picture->SetOverrideSprite({"emoji:🐁"}); }},
    };
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) Draw();
        const std::span<const DrawVertex> drawn = Draw().Vertices();
        const std::vector<DrawVertex> before(drawn.begin(), drawn.end());
        EXPECT_EQ(Builder().LastCanvasCounts().Walked, 0) << "before " << change.What;
        EXPECT_EQ(Builder().LastCanvasCounts().Kept, 2) << "before " << change.What;
        change.Change();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        EXPECT_GT(Builder().LastCanvasCounts().Walked, 0) << change.What << " was not walked";
        const std::span<const DrawVertex> after = Draw().Vertices();
        EXPECT_FALSE(before.size() == after.size() &&
                     std::memcmp(before.data(), after.data(), before.size() * sizeof(DrawVertex)) ==
                         0)
            << change.What << " changed nothing";
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
    }
}

// A canvas in which one branch changes in every frame, as a HUD with a button's sparkle pulsing,
// walks only that branch and the nodes on the way down to it; the other branches add what they
// added before. The list is the one that a whole walk makes, whatever else changes in that frame.
TEST_F(FrameBuilderTest, APulseInOneBranchWalksOnlyThatBranch) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Canvas": {}, "Children": [
            {"Name": "Bar", "AlphaGroup": {}, "Children": [
                {"Name": "Quest", "RectTransform": {"Size": [200, 200], "Position": [-300, 0]},
                 "Image": {"Color": "#FF8000FF", "Radius": 20}, "Children": [
                    {"Name": "Sparkle", "RectTransform": {"Size": [60, 60]},
                     "Image": {"Sprite": "emoji:🌟"}, "Children": [
                        {"Name": "Glint", "Text": {"Text": "*"}}]},
                    {"Name": "QuestLabel", "Text": {"Text": "Quests"}}]},
                {"Name": "Manage", "RectTransform": {"Size": [200, 200], "Position": [300, 0]},
                 "Image": {"Color": "#00FF80FF"}, "Children": [
                    {"Name": "Holder", "Children": [{"Name": "Plus", "Text": {"Text": "+"}}]}]}]},
            {"Name": "List", "RectTransform": {"Size": [400, 300], "Position": [0, -500]},
             "Mask": {}, "Children": [
                {"Name": "Row", "RectTransform": {"Size": [400, 100], "Position": [0, 120]},
                 "Image": {"Color": "#FFFFFFFF"}},
                {"Name": "RowText", "Text": {"Text": "a row"}}]},
            {"Name": "Coins", "RectTransform": {"Size": [300, 100], "Position": [0, 500]},
             "Text": {"Text": "120"}},
            {"Name": "Frame", "RectTransform": {"Size": [300, 200], "Position": [0, -800]}},
            {"Name": "Scroll", "RectTransform": {"Size": [300, 200], "Position": [0, -800]},
             "ScrollView": {"Viewport": "#Frame"}, "Children": [
                {"Name": "Item", "RectTransform": {"Size": [300, 400]},
                 "Image": {"Color": "#FFFF00FF"}}]}]}]})");
    const Handle<Node> sparkle = root->Find("Sparkle"), quest = root->Find("Quest");
    const Handle<Node> manage = root->Find("Manage"), list = root->Find("List");
    int frame = 0;
    const auto pulse = [&] {
        const float scale = 1 + 0.05f * static_cast<float>(++frame % 7);
        sparkle->SetLocalScale({scale, scale, 1});
    };
    Handle<Node> added;
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"nothing else", [] {}},
        {"a text", [&] { root->Find("Coins")->GetComponent<Text>()->SetText("1,250"); }},
        {"a node added",
         [&] {
             added = Node::Create("Added", manage);
             added->AddComponent<Text>()->SetText("new");
         }},
        {"a node removed", [&] { added->Destroy(), Step(); }},
        {"the buttons reordered", [&] { manage->SetSiblingIndex(0); }},
        {"a button hidden", [&] { manage->SetActive(false); }},
        {"a button shown", [&] { manage->SetActive(true); }},
        {"a mask resized", [&] { list->GetComponent<RectTransform>()->SetSize({400, 80}); }},
        {"a clip moved", [&] { list->SetLocalPosition(list->LocalPosition() + Vec3{0, 40, 0}); }},
        {"a row within the clip",
         [&] { root->Find("Row")->GetComponent<Image>()->SetColor(Color{1, 0, 0, 1}); }},
        {"a scroll's viewport elsewhere resized",
         [&] { root->Find("Frame")->GetComponent<RectTransform>()->SetSize({300, 100}); }},
        {"a node without widgets moved",
         [&] { root->Find("Holder")->SetLocalPosition({20, 10, 0}); }},
        {"the sparkle's button grown", [&] { quest->SetLocalScale({1.2f, 1.2f, 1}); }},
        {"a fade over the buttons",
         [&] { root->Find("Bar")->GetComponent<AlphaGroup>()->SetAlpha(0.5f); }},
        {"the buttons faded out",
         [&] { root->Find("Bar")->GetComponent<AlphaGroup>()->SetAlpha(0); }},
        {"the buttons back", [&] { root->Find("Bar")->GetComponent<AlphaGroup>()->SetAlpha(1); }},
    };
    // Once the pictures are stored: the button under the sparkle, the sparkle and its glint.
    for (int i = 0; i < 10; ++i) pulse(), Draw();
    EXPECT_EQ(Builder().LastCanvasCounts().Graphics, 3);
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) pulse(), Draw();
        // None while the buttons are faded out.
        EXPECT_LE(Builder().LastCanvasCounts().Graphics, 3) << "before " << change.What;
        EXPECT_GT(Builder().LastCanvasCounts().KeptBranches, 0) << "before " << change.What;
        pulse();
        change.Change();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        pulse();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << "after " << change.What;
    }
}

// A canvas walked in every frame, as the HUD with a pulsing button, reads what it added from the
// list it went into last; once that list is gone, because a window over it went on changing for a
// while, it adds the same from its own copy, as a whole walk adds it.
TEST_F(FrameBuilderTest, ACanvasWalkedInEveryFrameAddsWhatItAddedOnceItsListIsGone) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Canvas": {}, "Children": [
            {"Name": "Quest", "RectTransform": {"Size": [200, 200], "Position": [-300, 0]},
             "Image": {"Color": "#FF8000FF", "Radius": 20}, "Children": [
                {"Name": "Sparkle", "RectTransform": {"Size": [60, 60]},
                 "Image": {"Sprite": "emoji:🌟"}}]},
            {"Name": "Coins", "RectTransform": {"Size": [300, 100], "Position": [0, 500]},
             "Text": {"Text": "120"}}]},
        {"Canvas": {"Order": 1}, "Children": [
            {"Name": "Paper", "RectTransform": {"Anchor": "Stretch", "Margin": -40},
             "Image": {"Color": "#FFFFFFFF"}},
            {"Name": "Ray", "RectTransform": {"Size": [60, 60]},
             "Image": {"Sprite": "emoji:🌟"}}]},
        {"Canvas": {"Order": 2}, "Children": [
            {"Name": "Badge", "RectTransform": {"Size": [60, 60], "Position": [300, 300]},
             "Image": {"Sprite": "emoji:🌟"}}]}]})");
    const Handle<Node> sparkle = root->Find("Sparkle"), paper = root->Find("Paper");
    const Handle<Node> ray = root->Find("Ray"), badge = root->Find("Badge");
    int frame = 0;
    const auto pulse = [&](Node& node) {
        const float scale = 1 + 0.05f * static_cast<float>(++frame % 7);
        node.SetLocalScale({scale, scale, 1});
    };
    // The pictures are made first: the paper's before it first hides what comes before, and the
    // sparkles' at each size they pulse through.
    for (int i = 0; i < 10; ++i) pulse(*ray), pulse(*badge), Draw();
    paper->SetActive(false);
    for (int i = 0; i < 10; ++i) pulse(*sparkle), Draw();
    // Each frame under the window changes the window, the badge over it or nothing.
    enum Pulsing { None, Window, Badge };
    const struct {
        const char* What;
        int Frames;
        Pulsing Over;
        bool PulsesUnder;
    } spells[] = {
        {"a still window over it for a while", 12, None, false},
        {"a window over it changing for a frame", 1, Window, false},
        {"a window over it changing for a while", 12, Window, false},
        {"a window over it changing while it pulses", 12, Window, true},
        {"a still window under a pulsing badge", 40, Badge, false},
        {"a still window under a pulsing badge while it pulses", 20, Badge, true},
    };
    for (const auto& spell : spells) {
        for (int i = 0; i < 4; ++i) {
            pulse(*sparkle);
            EXPECT_TRUE(DrawsAsAFreshBuilder()) << spell.What;
        }
        EXPECT_EQ(Builder().LastCanvasCounts().Graphics, 2) << spell.What;
        paper->SetActive(true);
        for (int i = 0; i < spell.Frames; ++i) {
            if (spell.PulsesUnder) pulse(*sparkle);
            if (spell.Over != None) pulse(spell.Over == Window ? *ray : *badge);
            EXPECT_TRUE(DrawsAsAFreshBuilder()) << spell.What;
        }
        paper->SetActive(false);
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << spell.What;
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << "after " << spell.What;
        EXPECT_EQ(Builder().LastCanvasCounts().Graphics, 0) << "after " << spell.What;
    }
}

// The widgets over the inn's guests stand in a world canvas: while the camera stands still, one
// that pulses walks its own branch alone, and every change, the camera's too, gives the list that a
// whole walk gives.
TEST_F(FrameBuilderTest, APulseOverOneGuestWalksOnlyThatBubble) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Name": "Eye", "Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Name": "Inn", "Children": [
            {"Name": "World", "Scale": 0.01, "Canvas": {"Mode": "World"}, "Children": [
                {"Name": "Bubble", "Position": [-300, 0, 0], "RectTransform": {"Size": [200, 120]},
                 "Image": {"Color": "#FFFFFFFF", "Radius": 20}, "Children": [
                    {"Name": "Heart", "RectTransform": {"Size": [60, 60]},
                     "Image": {"Sprite": "emoji:🌟"}}]},
                {"Name": "Counter", "Position": [300, 0, 0], "RectTransform": {"Size": [200, 80]},
                 "Image": {"Color": "#203040FF"}, "Children": [
                    {"Name": "Count", "Text": {"Text": "12"}}]},
                {"Name": "Timer", "Position": [0, -400, 0], "Text": {"Text": "0:30"}}]}]}]})");
    const Handle<Node> heart = root->Find("Heart"), eye = root->Find("Eye");
    int frame = 0;
    const auto pulse = [&] {
        const float scale = 1 + 0.05f * static_cast<float>(++frame % 7);
        heart->SetLocalScale({scale, scale, 1});
    };
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"nothing else", [] {}},
        {"a count", [&] { root->Find("Count")->GetComponent<Text>()->SetText("13"); }},
        {"a counter following its guest",
         [&] { root->Find("Counter")->SetLocalPosition({340, 20, 0}); }},
        {"the camera moved", [&] { eye->SetLocalPosition({1.5f, -0.5f, -10}); }},
        {"the camera zoomed", [&] { Camera::Main()->OrthographicSize = 18; }},
        {"the camera turned", [&] { eye->SetLocalRotation(Quat::Euler({0, 0, 10})); }},
        {"the camera turned back", [&] { eye->SetLocalRotation({}); }},
        {"the inn under the canvas moved", [&] { root->Find("Inn")->SetLocalPosition({2, 1, 0}); }},
        {"a bubble hidden", [&] { root->Find("Bubble")->SetActive(false); }},
        {"a bubble shown", [&] { root->Find("Bubble")->SetActive(true); }},
    };
    // Once the pictures are stored: the bubble under the heart, and the heart.
    for (int i = 0; i < 10; ++i) pulse(), Draw();
    EXPECT_EQ(Builder().LastCanvasCounts().Graphics, 2);
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) pulse(), Draw();
        // None while the bubble is hidden.
        EXPECT_LE(Builder().LastCanvasCounts().Graphics, 2) << "before " << change.What;
        EXPECT_GT(Builder().LastCanvasCounts().KeptBranches, 0) << "before " << change.What;
        pulse();
        change.Change();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        pulse();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << "after " << change.What;
    }
}

// A world sprite's triangles are copied from the last list only while it is placed, tinted and
// pictured as then, in the same view and atlas: each change below shows at once, as a builder that
// makes everything anew draws it.
TEST_F(FrameBuilderTest, AKeptWorldSpriteIsMadeAgainWhenAnythingItIsMadeFromChanges) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Name": "Eye", "Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Name": "Cat", "Position": [-4, 0, 0], "SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Name": "Dog", "Position": [4, 0, 1], "SpriteRenderer": {"Sprite": "emoji:🐕"}},
        {"Name": "Guest", "Position": [0, 5, 2], "Figure": {"Turns": false}, "Children": [
            {"Name": "Arm", "SpriteRenderer": {"Sprite": "emoji:🐁"}}]},
        {"Name": "Away", "Position": [900, 0, 0], "Children": [
            {"SpriteRenderer": {"Sprite": "emoji:🐕"}}]}]})");
    const Handle<Node> cat = root->Find("Cat"), eye = root->Find("Eye");
    const Handle<SpriteRenderer> dog = root->Find("Dog")->GetComponent<SpriteRenderer>();
    const Handle<SpriteRenderer> arm = root->Find("Arm")->GetComponent<SpriteRenderer>();
    Handle<Node> added;
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"a step of less than a pixel", [&] { cat->SetLocalPosition({-3.999f, 0, 0}); }},
        {"a sprite scaled", [&] { cat->SetLocalScale({1.5f, 1.5f, 1}); }},
        {"a sprite rolled", [&] { cat->SetLocalEulerAngles({0, 0, 30}); }},
        {"a sprite mirrored", [&] { dog->SetFlipX(true); }},
        {"a sprite tinted", [&] { dog->SetTint(Color{1, 0, 0, 1}); }},
        {"a sprite's picture", [&] { dog->SetPicture(Sprite{"emoji:🐁"}); }},
        {"a material's colour",
         [&] {
             dog->SetMaterial(Material::Over(Stage::Current().DefaultMaterial()));
             dog->SharedMaterial->SetColor("_Color", Color{0, 1, 0, 1});
         }},
        {"a material's glow",
         [&] { dog->SharedMaterial->SetColor("_BlinkStrength", Color{1, 0, 0, 1}); }},
        {"a sprite hidden", [&] { cat->SetActive(false); }},
        {"a sprite shown", [&] { cat->SetActive(true); }},
        {"a sprite added before the others",
         [&] {
             added = Node::Create("Added", root);
             added->SetLocalPosition({0, -5, 5});
             added->AddComponent<SpriteRenderer>()->SetPicture(Sprite{"emoji:🐈"});
         }},
        {"a sprite gone", [&] { added->Destroy(); }},
        {"a part of a figure moved", [&] { arm->GetNode().SetLocalPosition({0.5f, 0, 0}); }},
        {"one outside the view brought in",
         [&] { root->Find("Away")->SetLocalPosition({-8, -6, 3}); }},
        {"the atlas letting go of everything", [&] { Pictures().Clear(); }},
        {"the camera moved", [&] { eye->SetLocalPosition({0.25f, 0, -10}); }},
        {"the camera zoomed", [&] { Camera::Main()->OrthographicSize = 18; }},
    };
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) Draw();
        const std::span<const DrawVertex> drawn = Draw().Vertices();
        const std::vector<DrawVertex> before(drawn.begin(), drawn.end());
        const std::vector<DrawBatch> batchesBefore = Draw().Batches();
        change.Change();
        Step();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        const DrawList& list = Draw();
        const std::span<const DrawVertex> after = list.Vertices();
        EXPECT_FALSE(batchesBefore == list.Batches() && before.size() == after.size() &&
                     std::memcmp(before.data(), after.data(), before.size() * sizeof(DrawVertex)) ==
                         0)
            << change.What << " changed nothing";
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
    }
}

// A picture stored for one canvas, as a bubble's new text brings every few seconds, moves none of
// the others: the HUD and the world's sprites that did not change add what they kept, and every
// change made in the same frame, anywhere in what they kept, still gives the list that a builder
// making everything anew gives.
TEST_F(FrameBuilderTest, APictureStoredForOneCanvasLeavesTheOthersKept) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Name": "Cat", "Position": [-4, 0, 0], "SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Name": "Guest", "Position": [0, 5, 2], "Figure": {"Turns": false}, "Children": [
            {"Name": "Arm", "SpriteRenderer": {"Sprite": "emoji:🐁"}}]},
        {"Name": "Hud", "Canvas": {}, "Children": [
            {"Name": "Bar", "Children": [
                {"Name": "Quest", "RectTransform": {"Size": [200, 200], "Position": [-300, 0]},
                 "Image": {"Color": "#FF8000FF", "Radius": 20}},
                {"Name": "Manage", "RectTransform": {"Size": [200, 200], "Position": [300, 0]},
                 "Image": {"Color": "#00FF80FF"}, "Children": [
                    {"Name": "Holder", "Children": [
                        {"Name": "Plus", "Text": {"Text": "+"}}]}]}]},
            {"Name": "Coins", "RectTransform": {"Size": [300, 100], "Position": [0, 500]},
             "Text": {"Text": "120"}}]},
        {"Canvas": {"Order": 1}, "Children": [
            {"Name": "Bubble", "RectTransform": {"Size": [200, 120], "Position": [0, -500]},
             "Image": {"Color": "#FFFFFFFF", "Radius": 20}, "Children": [
                {"Name": "Said", "Text": {"Text": "A"}}]}]}]})");
    const Handle<Node> manage = root->Find("Manage"), holder = root->Find("Holder");
    const Handle<Text> said = root->Find("Said")->GetComponent<Text>();
    // Each call shows a letter that the atlas has not stored yet.
    int letter = 0;
    const auto saySomethingNew = [&] {
        said->SetText(
            std::string(1, "BCDEFGHIJKLMNOPQRSTUVWXYZbcdefghijklmnopqrstuvwxyz"[letter++]));
    };
    Handle<Node> added;
    const struct {
        const char* What;
        std::function<void()> Change;
    } changes[] = {
        {"nothing else", [] {}},
        {"a node deep in the HUD moved", [&] { holder->SetLocalPosition({20, 10, 0}); }},
        {"a label deep in the HUD re-tinted",
         [&] { root->Find("Plus")->GetComponent<Text>()->SetColor(Color{1, 0, 0, 1}); }},
        {"a button re-tinted",
         [&] { root->Find("Quest")->GetComponent<Image>()->SetColor(Color{0, 0, 1, 1}); }},
        {"a child added deep in the HUD",
         [&] {
             added = Node::Create("Added", holder);
             added->AddComponent<Text>()->SetText("new");
         }},
        {"that child removed", [&] { added->Destroy(), Step(); }},
        {"a button hidden", [&] { manage->SetActive(false); }},
        {"a button shown", [&] { manage->SetActive(true); }},
        {"a world sprite moved", [&] { root->Find("Cat")->SetLocalPosition({-3, 1, 0}); }},
        {"a world sprite re-tinted",
         [&] { root->Find("Cat")->GetComponent<SpriteRenderer>()->SetTint(Color{0, 1, 0, 1}); }},
        {"a part of a figure moved", [&] { root->Find("Arm")->SetLocalPosition({0.5f, 0, 0}); }},
        {"the atlas letting go of everything", [&] { Pictures().Clear(); }},
    };
    for (int i = 0; i < 3; ++i) Draw();
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) Draw();
        EXPECT_EQ(Builder().LastCanvasCounts().Walked, 0) << "before " << change.What;
        // The bubble's new text alone: only the bubble's canvas is walked, then and in the frame
        // after, which keeps what its walk made while the atlas stored its letter.
        saySomethingNew();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << "a new letter before " << change.What;
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << "after a new letter before " << change.What;
        EXPECT_EQ(Builder().LastCanvasCounts().Walked, 1) << "after a new letter";
        EXPECT_EQ(Builder().LastCanvasCounts().Kept, 1) << "after a new letter";
        EXPECT_EQ(Builder().LastCanvasCounts().Graphics, 2) << "after a new letter";
        // With a change in the same frame.
        saySomethingNew();
        change.Change();
        Step();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << "after " << change.What;
    }
}

// The stage leaves out only sprites that show nothing: a crowd around the edges of outputs of
// other shapes than the screen's, rolled, scaled and mirrored, draws as when nothing is left out.
TEST_F(FrameBuilderTest, TheWorldLeavesOutOnlyWhatCannotShow) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 5}}]})");
    constexpr int side = 41;
    for (int i = 0; i < side * side; ++i) {
        const Handle<Node> node = Node::Create(Format("{0}", i), root);
        // Out to twice the screen's half width and height, which are 2.8 and 5 units.
        node->SetLocalPosition({static_cast<float>(i % side - side / 2) * 0.29f,
                                static_cast<float>(i / side - side / 2) * 0.5f, 0});
        node->SetLocalEulerAngles({0, 0, static_cast<float>(i % 7) * 25});
        const float scale = 0.25f + static_cast<float>(i % 5) * 0.6f;
        node->SetLocalScale({i % 3 == 0 ? -scale : scale, scale, 1});
        node->AddComponent<SpriteRenderer>()->SetPicture(Sprite{"emoji:🐈"});
    }
    for (const Vec2Int output : {Vec2Int{1080, 1920}, Vec2Int{1920, 1080}, Vec2Int{300, 300}}) {
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(DrawsAsAFreshBuilder(output)) << output.x;
    }
}

// A graphic that did not change is copied from where it lay in the last list, which holds it only
// when it was drawn there and nothing drawn before it was dropped since: each frame below is the
// list that a builder which makes everything anew gives.
TEST_F(FrameBuilderTest, AGraphicIsCopiedFromTheLastListOnlyWhileThatHoldsIt) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Canvas": {}, "Children": [
            {"Name": "Label", "RectTransform": {"Size": [400, 100]}, "Text": {"Text": "a"}},
            {"Name": "First", "RectTransform": {"Size": [300, 200], "Position": [0, -300]},
             "Image": {"Color": "#FF0000FF", "Radius": 20}},
            {"Name": "Second", "RectTransform": {"Size": [200, 100], "Position": [0, 300]},
             "Image": {"Color": "#00FF00FF", "Radius": 10}},
            {"Name": "Paper", "RectTransform": {"Anchor": "Stretch", "Margin": -40},
             "Image": {"Color": "#FFFFFFFF"}},
            {"Name": "Over", "RectTransform": {"Size": [400, 100]}, "Text": {"Text": "b"}}]}]})");
    const Handle<Text> label = root->Find("Label")->GetComponent<Text>();
    const Handle<Node> first = root->Find("First");
    // The paper's picture is made before it first hides what comes before.
    Handle<Node> paper = root->Find("Paper");
    for (int i = 0; i < 3; ++i) Draw();
    paper->SetActive(false);
    const struct {
        const char* What;
        std::function<void()> Change, Undo;
    } changes[] = {
        {"one hidden for a frame", [&] { first->SetActive(false); },
         [&] { first->SetActive(true); }},
        {"one before the others grown", [&] { label->SetText("abc"); },
         [&] { label->SetText("a"); }},
        {"a window over everything closed as it opens", [&] { paper->SetActive(true); },
         [&] {
             paper->Destroy();
             Step();
         }},
    };
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        change.Change();
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
        change.Undo();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
    }
}

// A batch copied whole from the last list, by whichever way the builder copies (a world sprite, a
// graphic placed as before, a canvas or a branch unchanged), keeps its generation, so that the
// painter takes what it made of it again unread; a batch that a change reaches takes a new one, and
// so does one made again, as a canvas's after its shape changed (every list that the fixture builds
// is checked for that: a batch that keeps a generation holds what it held).
TEST_F(FrameBuilderTest, ABatchCopiedWholeKeepsItsGenerationAndAChangedOneTakesANewOne) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Name": "Eye", "Position": [0, 0, -10], "Camera": {"OrthographicSize": 20}},
        {"Name": "Cat", "Position": [-4, 0, 0], "SpriteRenderer": {"Sprite": "emoji:🐈"}},
        {"Name": "Dog", "Position": [4, 0, 1], "SpriteRenderer": {"Sprite": "emoji:🐕"}},
        {"Name": "Hud", "Canvas": {}, "Children": [
            {"Name": "Coins", "RectTransform": {"Size": [300, 100], "Position": [0, 500]},
             "Text": {"Text": "120"}},
            {"Name": "First", "RectTransform": {"Size": [300, 200], "Position": [0, -300]},
             "Image": {"Color": "#FF0000FF", "Radius": 20}},
            {"Name": "Second", "RectTransform": {"Size": [200, 100], "Position": [0, 300]},
             "Image": {"Color": "#00FF00FF", "Radius": 10}},
            {"Name": "List", "RectTransform": {"Size": [400, 300], "Position": [0, -700]},
             "Mask": {}, "Children": [
                {"Name": "Row", "RectTransform": {"Size": [400, 100]},
                 "Image": {"Color": "#FFFFFFFF"}}]}]},
        {"Name": "Top", "Canvas": {"Order": 1}, "Children": [
            {"Name": "Badge", "RectTransform": {"Size": [100, 100], "Position": [300, 0]},
             "Image": {"Color": "#FF8000FF"}}]}]})");
    const Handle<Node> cat = root->Find("Cat"), top = root->Find("Top");
    const Handle<Image> row = root->Find("Row")->GetComponent<Image>();
    Handle<Node> added;
    // The batches: the world's sprites and the canvas's first widgets, the row within its clip,
    // and the badge's canvas; the texts show only glyphs stored already.
    const struct {
        const char* What;
        std::function<void()> Change;
        std::set<std::size_t> Kept;
    } changes[] = {
        {"nothing", [] {}, {0, 1, 2}},
        {"a sprite moved", [&] { cat->SetLocalPosition({-3, 0, 0}); }, {1, 2}},
        {"a text", [&] { root->Find("Coins")->GetComponent<Text>()->SetText("201"); }, {1, 2}},
        {"a row within the clip", [&] { row->SetColor(Color{1, 0, 0, 1}); }, {0, 2}},
        {"two boxes reordered", [&] { root->Find("Second")->SetSiblingIndex(1); }, {2}},
        {"a box gone", [&] { root->Find("First")->SetActive(false); }, {2}},
        {"a label after the badge",
         [&] {
             added = Node::Create("Added", top);
             added->AddComponent<Text>()->SetText("012");
         },
         {0, 1}},
        {"the label gone", [&] { added->SetActive(false); }, {0, 1}},
        {"the badge's colour",
         [&] { root->Find("Badge")->GetComponent<Image>()->SetColor(Color{0, 1, 0, 1}); },
         {0, 1}},
        {"the camera moved", [&] { root->Find("Eye")->SetLocalPosition({0.25f, 0, -10}); }, {1, 2}},
    };
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) Draw();
        const DrawList before = Draw();
        change.Change();
        Step();
        const DrawList& after = Draw();
        ASSERT_EQ(after.Batches().size(), 3u) << change.What;
        std::set<std::size_t> kept;
        for (std::size_t b = 0; b < 3; ++b) {
            if (after.Generations()[b] == before.Generations()[b]) kept.insert(b);
        }
        EXPECT_EQ(kept, change.Kept) << change.What;
        EXPECT_TRUE(DrawsAsAFreshBuilder()) << change.What;
    }
}

// Neighbouring vertices that share a tint share its pixel, and no others do.
TEST_F(FrameBuilderTest, EachVertexKeepsItsOwnTint) {
    Build(R"({"Canvas": {}, "Children": [
        {"RectTransform": {"Size": [400, 100]},
         "Text": {"Text": "ab", "Color": "#FF0000FF", "Outline": 2, "OutlineColor": "#0000FFFF"}},
        {"RectTransform": {"Size": [400, 100]},
         "Image": {"Color": "#FFFFFFFF", "Gradient": "#00FF00FF"}}]})");
    std::set<std::array<int, 4>> tints;
    for (const DrawVertex& vertex : Draw().Vertices())
        tints.insert({vertex.Tint.r, vertex.Tint.g, vertex.Tint.b, vertex.Tint.a});
    for (const std::array<int, 4> tint : std::initializer_list<std::array<int, 4>>{
             {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {0, 255, 0, 255}}) {
        EXPECT_TRUE(tints.contains(tint)) << tint[0] << " " << tint[1] << " " << tint[2];
    }
}

TEST_F(FrameBuilderTest, AFillCoversItsShareOfTheImage) {
    for (const char* mode : {"Left", "Top", "Clockwise", "CounterClockwise"}) {
        for (float amount : {0.125f, 0.5f, 0.75f}) {
            const Handle<Node> canvas = Build(
                Format(R"({{"Canvas": {{}}, "Children": [{{"RectTransform": {{"Size": [400, 400]}},
                "Image": {{"Sprite": "emoji:🐈", "Fill": "{0}", "FillAmount": {1}}}}}]}})",
                       mode, amount));
            EXPECT_NEAR(CoveredArea() / (400 * 400), amount, 0.005) << mode;
            canvas->SetActive(false);
        }
    }
}

TEST_F(FrameBuilderTest, TheSlicesOfABoxInTheWorldMeetOnWholePixels) {
    Build(R"({"Children": [
        {"Position": [-18.84, 13.8, -18.84], "Rotation": [27.39, 45, 0], "Camera": {}},
        {"Scale": 0.01, "Canvas": {"Mode": "World"}, "RectTransform": {"Size": [301, 99]}, "Image": {"Radius": 30}}]})");
    const std::span<const DrawVertex> vertices = Draw().Vertices();
    ASSERT_FALSE(vertices.empty());
    for (const DrawVertex& vertex : vertices) {
        ASSERT_EQ(vertex.Position, (Vec2{Round(vertex.Position.x), Round(vertex.Position.y)}));
    }
}

TEST_F(FrameBuilderTest, ReadsAShapeFromTheRootOfAnSvg) {
    const auto shape = SpriteShape::OfSvg(
        R"(<?xml?><svg stroke-width="3" viewBox="0 0 80 40" data-border="1 2 3 4"><rect width="5" height="5"/></svg>)");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Pivot, (Vec2{40, 20}));
    EXPECT_EQ(shape->Border.Bottom, 4);
    EXPECT_FALSE(SpriteShape::OfSvg("<svg>"));
}

// A closed window whose pictures were asked for ahead, in a nested canvas and at a scale, opens
// without rasterising anything, and draws as it would have; one not asked for rasterises as it
// opens.
TEST_F(FrameBuilderTest, PicturesRasterisedAheadAreReadyWhenTheirWindowOpens) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Canvas": {}, "Children": [
            {"Name": "Window", "Active": false, "Scale": [1.5, 1.5, 1], "Children": [
                {"RectTransform": {"Size": [400, 100]}, "Text": {"Text": "ab", "Outline": 1}},
                {"Name": "Inner", "Canvas": {"Order": 1}, "Children": [
                    {"Name": "Shelf", "Active": false, "Children": [
                        {"RectTransform": {"Size": [200, 200]}, "Image": {"Sprite": "emoji:🐈"}}]}]},
                {"RectTransform": {"Size": [50, 80]}, "Image": {"Radius": 12, "Border": 3}}]},
            {"Name": "Other", "Active": false, "Children": [
                {"RectTransform": {"Size": [90, 90]}, "Image": {"Sprite": "emoji:🐕"}}]}]}]})");
    Draw();
    EXPECT_EQ(Made(), 0);
    RasteriseAhead(*root->Find("Window"));
    Draw();
    const int ahead = Made();
    EXPECT_GE(ahead, 3);
    EXPECT_GT(Pictures().StoredThisFrame(), 0);
    for (const char* shown : {"Window", "Window/Inner/Shelf"}) root->Find(shown)->SetActive(true);
    Draw();
    EXPECT_EQ(Made(), ahead);
    EXPECT_EQ(Pictures().StoredThisFrame(), 0);
    EXPECT_TRUE(DrawsAsAFreshBuilder());
    root->Find("Other")->SetActive(true);
    Draw();
    EXPECT_EQ(Made(), ahead + 1);
}

// Pictures asked for while idle are rasterised on the atlas's own thread: the frame that asks
// stores nothing and changes nothing its list shows. The window then opens as it would have,
// rasterising nothing once that thread is done. When it is not, the frame makes the rest itself;
// what that thread or a helper has in hand is made again rather than waited for.
TEST_F(FrameBuilderTest, PicturesRasterisedWhenIdleAreReadyWhenTheirWindowOpens) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Canvas": {}, "Children": [
            {"Name": "Window", "Active": false, "Scale": [1.5, 1.5, 1], "Children": [
                {"RectTransform": {"Size": [400, 100]}, "Text": {"Text": "ab", "Outline": 1}},
                {"RectTransform": {"Size": [200, 200]}, "Image": {"Sprite": "emoji:🐈"}},
                {"RectTransform": {"Size": [50, 80]}, "Image": {"Radius": 12, "Border": 3}}]},
            {"RectTransform": {"Size": [90, 90]}, "Image": {"Sprite": "emoji:🐕"}}]}]})");
    Node& window = *root->Find("Window");
    Draw();
    const int shown = Made();
    RasteriseAhead(window);
    Draw();
    const int ahead = Made() - shown;
    EXPECT_GE(ahead, 3);

    for (const bool isWaited : {true, false}) {
        SCOPED_TRACE(isWaited ? "the background is done" : "the window opens at once");
        window.SetActive(false);
        Pictures().Clear();
        Draw();
        WaitForParallelHelpers();
        ForgetMade();
        const int before = Rasterised;
        const std::uint64_t version = Pictures().Version();
        RasteriseWhenIdle(window);
        Draw();
        EXPECT_FALSE(HasPicturesWhenIdle());
        EXPECT_EQ(Pictures().Version(), version);
        EXPECT_EQ(Pictures().StoredThisFrame(), 0);
        EXPECT_GE(Pictures().LaterCount(), 4);
        if (isWaited) {
            Pictures().WaitForLater();
            EXPECT_EQ(Made(), ahead);
            EXPECT_EQ(Rasterised - before, ahead);
        }
        const int beforeOpening = Rasterised;
        window.SetActive(true);
        Draw();
        EXPECT_EQ(Made(), ahead);
        if (isWaited) EXPECT_EQ(Rasterised, beforeOpening);
        EXPECT_GT(Pictures().StoredThisFrame(), 0);
        EXPECT_EQ(Pictures().LaterCount(), 0);
        EXPECT_TRUE(DrawsAsAFreshBuilder());
        Pictures().WaitForLater();
        WaitForParallelHelpers();
        EXPECT_EQ(Made(), ahead);
    }
}

// A frame that rasterises pictures of its own leaves those wanted while idle for a later frame.
TEST_F(FrameBuilderTest, PicturesWantedWhileIdleWaitForAFrameWithNothingToRasterise) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Canvas": {}, "Children": [
            {"Name": "Window", "Active": false, "Children": [
                {"RectTransform": {"Size": [200, 200]}, "Image": {"Sprite": "emoji:🐈"}}]},
            {"RectTransform": {"Size": [90, 90]}, "Image": {"Sprite": "emoji:🐕"}}]}]})");
    RasteriseWhenIdle(*root->Find("Window"));
    Draw();
    EXPECT_TRUE(HasPicturesWhenIdle());
    EXPECT_EQ(Pictures().LaterCount(), 0);
    Draw();
    EXPECT_FALSE(HasPicturesWhenIdle());
    EXPECT_EQ(Pictures().LaterCount(), 1);
}

// An underline or a strike joins the words of its line: it runs under the spaces between them, but
// not on past the last word of a line that breaks inside the phrase, nor past the phrase's end.
TEST_F(FrameBuilderTest, ARuleUnderTextStopsAtTheLastWordOfItsLineAndOfItsPhrase) {
    const struct {
        const char* Markup;
        int Lines;
        int Rules;
    } cases[] = {
        {"<u>ab cd</u>", 1, 5}, {"<u>abcd efgh</u>", 2, 8},    {"<s>abcd efgh</s>", 2, 8},
        {"<u>ab </u>cd", 1, 2}, {"<u>ab</u> <u>cd</u>", 1, 4},
    };
    for (const auto& [markup, lines, rules] : cases) {
        SCOPED_TRACE(markup);
        // Six letters to a line.
        const Handle<Node> root = Build(
            R"({"Canvas": {}, "Children": [{"Name": "Phrase", "RectTransform": {"Size": [60, 100]},
                "Text": {"Size": 20, "Text": ")" +
            std::string(markup) + R"("}}]})");
        Step();
        const Text& text = *root->Find("Phrase")->GetComponent<Text>();
        ASSERT_EQ(text.Block().LineCount, lines);
        Mesh mesh;
        AddText(mesh, text, {Pictures(), 1, false});
        // A rule is a thin quad; a letter is as tall as its size.
        int drawn = 0;
        for (int i = 0; i + 6 <= mesh.Vertices.Count(); i += 6) {
            float low = mesh.Vertices[i].Position.y, high = low;
            for (int k = i; k < i + 6; ++k) {
                low = std::min(low, mesh.Vertices[k].Position.y);
                high = std::max(high, mesh.Vertices[k].Position.y);
            }
            if (high - low < 2) ++drawn;
        }
        EXPECT_EQ(drawn, rules);
    }
}

} // namespace Testing
