/*
 * Checks which sprites the stage lists for a camera and in what order, and the parts this rests
 * on: rays that pick boxes, animator states and material tints. The listing tests build a small
 * tree of nodes, turn the camera's list into text and compare it with a written text or with a
 * reference list that is worked out anew. The lists asked for between changes matter as much as
 * those after them, since they give the stage something to remember that the next change must
 * overturn.
 */
#include "engine/stage/animator.h"
#include "engine/stage/camera.h"
#include "engine/stage/collider.h"
#include "engine/stage/material.h"
#include "engine/stage/stage.h"
#include "support/engine_test.h"

#include <map>
#include <numeric>
#include <random>

namespace Testing {
namespace {

class StageTest : public EngineTest {
protected:
    // Writes the names in drawing order, with ~ before a sprite whose x scale is negative. The
    // text ends with a space when it has a name, so an expected text must too.
    std::string Seen() const {
        std::string names;
        for (const PlacedSprite& sprite : Stage::Current().Collect(*Eye)) {
            names += (sprite.Scale.x < 0 ? "~" : "") + sprite.Picture->Name + " ";
        }
        return names;
    }

    // Every figure a placed sprite carries, in the list's order.
    static std::string Described(const std::vector<PlacedSprite>& sprites) {
        // One string holds name, place, scale, roll, tint and sorting, so a sprite that moves from
        // x 1 to x 2 changes the text though the names and their order stay the same.
        std::string text;
        for (const PlacedSprite& sprite : sprites) {
            text += Format("{0} {1} {2} {3} {4} {5} {6} {7} {8} {9} {10} {11}; ",
                           sprite.Picture->Name, sprite.Position.x, sprite.Position.y,
                           sprite.Scale.x, sprite.Scale.y, sprite.Roll, sprite.Tint.r,
                           sprite.Tint.g, sprite.Tint.a, sprite.Glow, sprite.Order, sprite.Depth);
        }
        return text;
    }

    // Undo has to restore what Change altered, since the changes of a table run one after another
    // on the same nodes.
    struct Change {
        const char* What;
        std::function<void()> Change, Undo;
    };
    // What a sprite draws with, each changed and undone; `picture` is its own.
    static std::vector<Change> ChangesOfSprite(const Handle<SpriteRenderer>& sprite,
                                               const std::string& picture,
                                               const Shared<Material>& material) {
        // The sprite must start with `picture`, a white tint, no mirroring and no material of its
        // own, as the undoings put back exactly these. The lambdas capture copies because the
        // returned list outlives the parameters.
        return {
            {"its picture", [=] { sprite->SetPicture(Sprite{"other"}); },
             [=] { sprite->SetPicture(Sprite{picture}); }},
            {"its picture emptied", [=] { sprite->SetPicture(Sprite{}); },
             [=] { sprite->SetPicture(Sprite{picture}); }},
            {"tinted", [=] { sprite->SetTint(Color{1, 0, 0, 1}); },
             [=] { sprite->SetTint(Color::White()); }},
            {"faded out", [=] { sprite->SetTint(Color::White().WithAlpha(0)); },
             [=] { sprite->SetTint(Color::White()); }},
            {"mirrored", [=] { sprite->SetFlipX(true); }, [=] { sprite->SetFlipX(false); }},
            {"another material", [=] { sprite->SetMaterial(material); },
             [=] { sprite->SetMaterial(nullptr); }},
        };
    }

    // Each change shows in the first list after it (`seen`) as `asked` gives it, and so does its
    // undoing, while the lists between show the same.
    template <class Seen, class Asked>
    static void ExpectEachShown(const std::vector<Change>& changes, const Seen& seen,
                                const Asked& asked) {
        for (const Change& change : changes) {
            // The repeated lists let the stage settle on remembered results, so the change that
            // follows meets a list that could go stale.
            const std::string before = asked();
            for (int i = 0; i < 3; ++i) EXPECT_EQ(seen(), before) << "before " << change.What;
            change.Change();
            // `seen` goes first: `asked` has the sprites worked out anew, and calling it
            // beforehand could hide a change that `seen` alone would miss.
            const std::string shown = seen();
            EXPECT_EQ(shown, asked()) << change.What;
            // Two lists that both miss a change would agree, so it must also alter the text.
            EXPECT_NE(shown, before) << change.What;
            // Settles the changed state as well, so that Undo has remembered results to overturn.
            for (int i = 0; i < 3; ++i) seen();
            change.Undo();
            EXPECT_EQ(seen(), asked()) << "after " << change.What;
        }
    }

    // Ten up, ten back and tilted by 45 degrees, the camera looks along (0, -0.71, 0.71) straight
    // at the origin. On the ground a greater z is therefore farther away.
    Handle<Camera> Eye =
        Build(R"({"Position": [0, 10, -10], "Rotation": [45, 0, 0], "Camera": {}})")
            ->GetComponent<Camera>();
};

// Orders inside a figure sort only its own parts. The face has order 9, yet it is drawn before the
// fence of order 0, because the figure takes its place as a whole at z 0, between the tree at 2
// and the fence at -2. The grass is nearest, at z -4, but its order of -100 draws it first, as
// order is compared before depth.
TEST_F(StageTest, SpritesSortByOrderThenDepthAndAFigureAsOne) {
    const Handle<Node> yard = Build(R"({"Children": [
        {"Position": [0, 0, -2], "SpriteRenderer": {"Sprite": "fence"}},
        {"Name": "Guest", "Rotation": [0, 135, 0], "Figure": {}, "Children": [
            {"Name": "Front", "SpriteRenderer": {"Sprite": "face", "Order": 9}},
            {"Name": "Back", "SpriteRenderer": {"Sprite": "hair", "Order": 9}},
            {"SpriteRenderer": {"Sprite": "coat"}}]},
        {"Position": [0, 0, 2], "SpriteRenderer": {"Sprite": "tree"}},
        {"Position": [0, 0, -4], "SpriteRenderer": {"Sprite": "grass", "Order": -100}}]})");
    EXPECT_EQ(Seen(), "grass tree coat face fence ");

    // Turned from 135 to -45 degrees, the figure shows its other side: the hair under Back
    // replaces the face under Front, and the parts come mirrored.
    yard->Find("Guest")->SetLocalEulerAngles({0, -45, 0});
    EXPECT_EQ(Seen(), "grass tree ~coat ~hair fence ");
    yard->Find("Guest")->SetLocalPosition({100, 0, 0});
    EXPECT_EQ(Seen(), "grass tree fence ");
}

// Each list starts from the last one's order: sprites that change places, a few or all, and a
// sprite that comes or goes, sort as in a first list.
TEST_F(StageTest, SpritesSortAgainAsTheyMove) {
    const Handle<Node> yard = Node::Create("Yard");
    std::vector<Handle<Node>> posts;
    for (int i = 0; i < 40; ++i) {
        posts.push_back(Node::Create(Format("{0}", i), yard));
        posts.back()->AddComponent<SpriteRenderer>()->SetPicture(Sprite{Format("{0}", i)});
    }
    std::vector<int> order(40);
    std::iota(order.begin(), order.end(), 0);
    // The steps add up: one edits the `order` that the last one left. They rearrange numbers, and
    // the loop below turns these into places.
    const struct {
        const char* What;
        std::function<void()> Change;
    } steps[] = {
        {"first", [] {}},
        {"two swaps",
         [&] {
             std::swap(order[3], order[4]);
             std::swap(order[30], order[10]);
         }},
        {"reversed", [&] { std::ranges::reverse(order); }},
        {"rotated", [&] { std::ranges::rotate(order, order.begin() + 1); }},
        {"one gone",
         [&] {
             // The swap in the same step means that the list which loses a post also has to be
             // sorted again.
             posts[7]->SetActive(false);
             std::erase(order, 7);
             std::swap(order[0], order[1]);
         }},
    };
    for (const auto& step : steps) {
        step.Change();
        // `order` lists the posts from far to near, which is how they are drawn.
        std::string expected;
        // Rank 0 goes to z 40 and rank 39 to z 1. No two posts share a depth, so the expected text
        // does not depend on the order in which they joined.
        for (std::size_t rank = 0; rank < order.size(); ++rank) {
            posts[static_cast<std::size_t>(order[rank])]->SetLocalPosition(
                {0, 0, 40 - static_cast<float>(rank)});
            expected += Format("{0} ", order[rank]);
        }
        EXPECT_EQ(Seen(), expected) << step.What;
    }
}

// However a renderer stops being drawn, it leaves the stage, and the rest are drawn once each, in
// the order they joined, also once the gaps that the others left are closed.
TEST_F(StageTest, ARendererLeavesTheStageHoweverItGoes) {
    const Handle<Node> yard = Node::Create("Yard");
    // Stands out of view, so a post moved into it must vanish from the list.
    const Handle<Node> guest = Build(R"({"Position": [100, 0, 0], "Figure": {}})");
    std::vector<Handle<Node>> posts;
    // The name is the index that the post is about to get, as size() is read before push_back
    // runs. The posts share one place and one order, which leaves the order of joining to sort
    // them.
    const auto add = [&] {
        posts.push_back(Node::Create(Format("{0}", posts.size()), yard));
        posts.back()->AddComponent<SpriteRenderer>()->SetPicture(Sprite{posts.back()->Name()});
    };
    for (int i = 0; i < 12; ++i) add();
    std::vector<int> shown(12);
    std::iota(shown.begin(), shown.end(), 0);
    // Eight of the twelve posts go, and 0, 3, 6 and 9 stay. The gaps end up in pairs, the last one
    // at the end of the list.
    const struct {
        int Post;
        std::function<void(Node&)> Stop;
    } ways[] = {
        {1, [](Node& post) { post.SetActive(false); }},
        {2, [](Node& post) { post.GetComponent<SpriteRenderer>()->SetEnabled(false); }},
        {4, [](Node& post) { post.GetComponent<SpriteRenderer>()->DestroyComponent(); }},
        {5, [](Node& post) { post.Destroy(); }},
        {7, [&](Node& post) { post.SetParent(guest); }},
        {8, [](Node& post) { post.Destroy(); }},
        {10, [](Node& post) { post.GetComponent<SpriteRenderer>()->SetEnabled(false); }},
        {11, [](Node& post) { post.Destroy(); }},
    };
    for (const auto& way : ways) {
        way.Stop(*posts[static_cast<std::size_t>(way.Post)]);
        std::erase(shown, way.Post);
        Step();
        std::string expected;
        for (const int post : shown) expected += Format("{0} ", post);
        EXPECT_EQ(Seen(), expected) << way.Post;
    }
    // More gaps than half the list: the next to join closes them.
    for (int i = 0; i < 3; ++i) add(), shown.push_back(12 + i);
    // Post 1 was merely switched off, so it can come back. It joins at the end and does not return
    // to its old place: the list reads 0 3 6 9 12 13 14 1.
    posts[1]->SetActive(true);
    shown.push_back(1);
    std::string expected;
    for (const int post : shown) expected += Format("{0} ", post);
    EXPECT_EQ(Seen(), expected);
}

// A renderer seen outside the view is not read again until something that could bring it in
// changes: each change below shows at once, as in a list collected afresh.
TEST_F(StageTest, ARendererLeftOutShowsOnceAnythingThatPlacesItChanges) {
    // `reach` and `again` answer alike but are two objects, so a list can be asked for with the
    // same view and another reach.
    struct Reach final : ISpriteReach {
        std::optional<float> ReachOf(const Sprite& picture) override {
            return picture.Name == "wide" ? 200.0f : 1.0f;
        }
    } reach, again;
    StageCulling culling{{10, 10}, &reach};
    const auto seen = [&](const StageCulling& with) {
        std::string names;
        for (const PlacedSprite& sprite : Stage::Current().Collect(*Eye, &with))
            names += sprite.Picture->Name + " ";
        return names;
    };
    // Far and Guest start at x 100, well outside a half width of 10, one with a lone sprite and
    // the other as a figure. The gate at the origin stays in view and shows that a list was made
    // at all.
    const Handle<Node> yard = Build(R"({"Children": [
        {"Name": "Far", "Position": [100, 0, 0], "Children": [
            {"Name": "Post", "SpriteRenderer": {"Sprite": "post"}}]},
        {"Name": "Guest", "Position": [100, 0, 0], "Figure": {"Turns": false}, "Children": [
            {"SpriteRenderer": {"Sprite": "coat"}}]},
        {"SpriteRenderer": {"Sprite": "gate"}}]})");
    const Handle<Node> far = yard->Find("Far"), post = yard->Find("Post");
    const Handle<SpriteRenderer> sprite = post->GetComponent<SpriteRenderer>();
    // Moving the camera by 100 along x brings the post and the coat into view and takes the gate
    // out of it.
    const Vec3 eyeAt = Eye->GetNode().LocalPosition();
    // The post comes into view by its place or by its size. Moved by -100 below a node at 100, it
    // stands at x 0. Left at 100, it has 90 to cover to the view's edge at 10, which a reach of 1
    // scaled by 300 does, and so do the 200 of "wide". The view widened to 100 takes in the post's
    // near side at 99.
    const struct {
        const char* What;
        std::function<void()> Change, Undo;
    } changes[] = {
        {"moved itself", [&] { post->SetLocalPosition({-100, 0, 0}); },
         [&] { post->SetLocalPosition({}); }},
        {"the node above moved", [&] { far->SetLocalPosition({}); },
         [&] { far->SetLocalPosition({100, 0, 0}); }},
        {"scaled", [&] { post->SetLocalScale({300, 300, 1}); },
         [&] { post->SetLocalScale(Vec3::One()); }},
        {"the node above scaled", [&] { far->SetLocalScale({300, 300, 1}); },
         [&] { far->SetLocalScale(Vec3::One()); }},
        {"its picture", [&] { sprite->SetPicture(Sprite{"wide"}); },
         [&] { sprite->SetPicture(Sprite{"post"}); }},
        {"a new parent", [&] { post->SetParent(yard); }, [&] { post->SetParent(far); }},
        {"moved while disabled",
         [&] {
             // The move happens while the renderer is disabled, so enabling it has to make its
             // place be read again.
             sprite->SetEnabled(false);
             post->SetLocalPosition({-100, 0, 0});
             sprite->SetEnabled(true);
         },
         [&] { post->SetLocalPosition({}); }},
        {"the figure moved", [&] { yard->Find("Guest")->SetLocalPosition({}); },
         [&] { yard->Find("Guest")->SetLocalPosition({100, 0, 0}); }},
        {"the camera moved", [&] { Eye->GetNode().SetLocalPosition(eyeAt + Vec3{100, 0, 0}); },
         [&] { Eye->GetNode().SetLocalPosition(eyeAt); }},
        {"the view widened", [&] { culling.HalfSize = {100, 100}; },
         [&] { culling.HalfSize = {10, 10}; }},
    };
    const std::string outside = "gate ";
    for (const auto& change : changes) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(seen(culling), outside) << "before " << change.What;
        change.Change();
        const std::string shown = seen(culling);
        // Culled by another's reach, nothing parked by the last one is left out.
        EXPECT_EQ(shown, seen({culling.HalfSize, &again})) << change.What;
        // Without this, a change that brings nothing into view would pass, as both lists would
        // still agree.
        EXPECT_NE(shown, outside) << change.What;
        change.Undo();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(seen(culling), outside) << "after " << change.What;
    }
}

// A sprite that stands still in the view is placed again without being asked, until anything that
// places it changes: each change shows in the first list after it, as a stage that asks every
// sprite gives it.
TEST_F(StageTest, AStillSpriteShowsEveryChangeToWhatPlacesIt) {
    // A view that culls nothing, of which each list is made as a stage asking everyone makes it,
    // since it is another view than the last.
    struct Wide final : ISpriteReach {
        std::optional<float> ReachOf(const Sprite&) override { return 1; }
    } wide;
    int asked = 0;
    const auto seen = [&] { return Described(Stage::Current().Collect(*Eye)); };
    // The reference. The counter widens the view with each call, to 1001, 1002 and so on, so no
    // two calls share one.
    const auto seenAsked = [&] {
        const StageCulling fresh{{1000.0f + static_cast<float>(++asked), 1000}, &wide};
        return Described(Stage::Current().Collect(*Eye, &fresh));
    };
    const Handle<Node> yard = Build(R"({"Children": [
        {"Name": "Row", "Children": [
            {"Name": "Post", "Position": [1, 0, 0], "SpriteRenderer": {"Sprite": "post"}}]},
        {"Name": "Gate", "Position": [-1, 0, 1], "SpriteRenderer": {"Sprite": "gate"}},
        {"Name": "Bush", "Position": [0, 0, -1], "SpriteRenderer": {"Sprite": "bush"}}]})");
    const Handle<Node> row = yard->Find("Row"), post = yard->Find("Post");
    const Handle<SpriteRenderer> sprite = post->GetComponent<SpriteRenderer>();
    // Left out from the start, so that moving the post to layer 5 changes the node while the
    // camera stays as it is.
    Eye->CullingMask = ~(1 << 5);
    const Shared<Material> green = Material::Over(Stage::Current().DefaultMaterial());
    green->SetColor("_Color", Color{0, 1, 0, 1});
    std::vector<Change> changes = {
        {"moved itself", [&] { post->SetLocalPosition({2, 0, 0}); },
         [&] { post->SetLocalPosition({1, 0, 0}); }},
        {"the node above moved", [&] { row->SetLocalPosition({0, 1, 0}); },
         [&] { row->SetLocalPosition({}); }},
        {"scaled", [&] { post->SetLocalScale({2, 2, 1}); },
         [&] { post->SetLocalScale(Vec3::One()); }},
        {"rolled", [&] { post->SetLocalEulerAngles({0, 0, 30}); },
         [&] { post->SetLocalEulerAngles({}); }},
        {"a new parent", [&] { post->SetParent(yard->Find("Bush")); },
         [&] { post->SetParent(row); }},
        {"ordered", [&] { sprite->SetOrder(3); }, [&] { sprite->SetOrder(0); }},
        {"biased", [&] { sprite->SetDepthBias(-5); }, [&] { sprite->SetDepthBias(0); }},
        {"its material recoloured",
         [&] {
             // The sprite is listed twice in green first, so that green is what is remembered. The
             // blue then goes to the material and not to the sprite, and the list must still
             // follow it.
             sprite->SetMaterial(green);
             seen();
             seen();
             green->SetColor("_Color", Color{0, 0, 1, 1});
         },
         [&] {
             // Green again for the other change that uses this material.
             green->SetColor("_Color", Color{0, 1, 0, 1});
             sprite->SetMaterial(nullptr);
         }},
        {"a layer the camera leaves out", [&] { post->SetLayer(5); }, [&] { post->SetLayer(0); }},
        {"disabled", [&] { sprite->SetEnabled(false); }, [&] { sprite->SetEnabled(true); }},
        {"hidden", [&] { post->SetActive(false); }, [&] { post->SetActive(true); }},
    };
    // Its own changes come before the last, which takes another sprite away.
    const std::vector<Change> own = ChangesOfSprite(sprite, "post", green);
    // The first five changes concern the post's place, its own six come next, and the rest follow.
    // They share one post, so each relies on the undoing before it.
    changes.insert(changes.begin() + 5, own.begin(), own.end());
    // A destroyed node is not brought back, so Undo does nothing and this change stands last.
    changes.push_back({"another gone", [&] { yard->Find("Gate")->Destroy(), Step(); }, [] {}});
    ExpectEachShown(changes, seen, seenAsked);
}

// A figure remembers what it shows between frames, so every kind of change below it must show.
TEST_F(StageTest, AFigureShowsEveryChangeBelowIt) {
    // Orders reach across the branches: the coat, of order 1, falls between the arm at 0 and the
    // hat at 5, though those two are siblings under Body.
    const Handle<Node> guest = Build(R"({"Figure": {"Turns": false}, "Children": [
        {"Name": "Body", "Children": [
            {"Name": "Arm", "SpriteRenderer": {"Sprite": "arm"}},
            {"Name": "Hat", "SpriteRenderer": {"Sprite": "hat", "Order": 5}}]},
        {"Name": "Coat", "SpriteRenderer": {"Sprite": "coat", "Order": 1}}]})");
    EXPECT_EQ(Seen(), "arm coat hat ");

    const Handle<Node> body = guest->Find("Body");
    // A part is hidden in two ways, here through its node and below through its renderer. The
    // figure has to notice both, and the return from both.
    body->Find("Hat")->SetActive(false);
    EXPECT_EQ(Seen(), "arm coat ");
    body->Find("Hat")->SetActive(true);
    body->Find("Arm")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    EXPECT_EQ(Seen(), "coat hat ");
    body->Find("Arm")->GetComponent<SpriteRenderer>()->SetEnabled(true);
    EXPECT_EQ(Seen(), "arm coat hat ");
    guest->Find("Coat")->GetComponent<SpriteRenderer>()->SetOrder(9);
    EXPECT_EQ(Seen(), "arm hat coat ");

    // The scarf and the arm both have the default order, so their places among Body's children
    // decide. Added last, the scarf follows the arm; as first sibling, it precedes it.
    const Handle<Node> scarf = Node::Create("Scarf", body);
    scarf->AddComponent<SpriteRenderer>()->SetPicture(Sprite{"scarf"});
    EXPECT_EQ(Seen(), "arm scarf hat coat ");
    scarf->SetAsFirstSibling();
    EXPECT_EQ(Seen(), "scarf arm hat coat ");
    // Without a parent the scarf is no part any more: the figure must forget it and the stage must
    // list it by itself.
    scarf->SetParent(nullptr);
    EXPECT_EQ(Seen(), "arm hat coat scarf ");
    // Seen from behind, so the front is hidden.
    guest->GetComponent<Figure>()->Turns = true;
    // The node's name decides which side its parts belong to, so renaming Body hides the arm and
    // the hat. The coat hangs beside Body and stays.
    body->SetName("Front");
    EXPECT_EQ(Seen(), "coat scarf ");
}

// A figure keeps its bones' poses and what its sprites draw with between frames: each change shows
// in the first list after it, as a figure that gathers its parts anew gives it.
TEST_F(StageTest, AFigureShowsEveryChangeToItsBonesAndSpritesInTheNextList) {
    // The arm hangs below a bone that can move by itself, the hat directly below the figure, and
    // the badge on the figure's own node, so a change can come from a part, from above it or from
    // the figure.
    const Handle<Node> guest = Build(R"({"Figure": {"Turns": false},
        "SpriteRenderer": {"Sprite": "badge", "Order": 2}, "Children": [
        {"Name": "Body", "Position": [0.5, 0, 0], "Children": [
            {"Name": "Arm", "Position": [0, 1, 0], "Rotation": [0, 0, 20],
             "SpriteRenderer": {"Sprite": "arm"}}]},
        {"Name": "Hat", "Position": [0, 2, 0], "SpriteRenderer": {"Sprite": "hat", "Order": 1}}]})");
    const Handle<Node> body = guest->Find("Body"), arm = guest->Find("Arm"),
                       hat = guest->Find("Hat");
    const Handle<Figure> figure = guest->GetComponent<Figure>();
    const Handle<SpriteRenderer> badge = guest->GetComponent<SpriteRenderer>();
    const Shared<Material> green = Material::Over(Stage::Current().DefaultMaterial());
    green->SetColor("_Color", Color{0, 1, 0, 1});
    const auto seen = [&] { return Described(Stage::Current().Collect(*Eye)); };
    // The reference: marking the shape as changed makes the figure gather its parts again before
    // the list is made.
    const auto seenAnew = [&] {
        guest->MarkShapeChanged();
        return seen();
    };
    std::vector<Change> changes =
        ChangesOfSprite(arm->GetComponent<SpriteRenderer>(), "arm", green);
    // The undoings repeat numbers from the tree above, such as the arm's 20 degrees and the body's
    // x of 0.5, so an edit there has to be made here as well.
    const std::vector<Change> more = {
        {"a bone moved", [&] { arm->SetLocalPosition({0, 1.5f, 0}); },
         [&] { arm->SetLocalPosition({0, 1, 0}); }},
        {"the bone above moved", [&] { body->SetLocalPosition({0.25f, 0, 0}); },
         [&] { body->SetLocalPosition({0.5f, 0, 0}); }},
        {"a bone scaled", [&] { arm->SetLocalScale({2, 3, 1}); },
         [&] { arm->SetLocalScale(Vec3::One()); }},
        {"a bone rolled", [&] { arm->SetLocalEulerAngles({0, 0, 35}); },
         [&] { arm->SetLocalEulerAngles({0, 0, 20}); }},
        {"the bone above rolled", [&] { body->SetLocalEulerAngles({0, 0, -10}); },
         [&] { body->SetLocalEulerAngles({}); }},
        {"a lone bone moved", [&] { hat->SetLocalPosition({0, 3, 0}); },
         [&] { hat->SetLocalPosition({0, 2, 0}); }},
        {"the figure's own sprite tinted", [&] { badge->SetTint(Color{0, 0, 1, 1}); },
         [&] { badge->SetTint(Color::White()); }},
        {"the figure's material", [&] { figure->SetMaterial(green); },
         [&] { figure->SetMaterial(nullptr); }},
    };
    changes.insert(changes.end(), more.begin(), more.end());
    ExpectEachShown(changes, seen, seenAnew);
}

// A figure keeps each bone's track while its animator stays in a state: the pose follows every
// state entered, back and forth, and a bone renamed takes the track of its new name.
TEST_F(StageTest, AFiguresPoseFollowsEachStateEntered) {
    // Walk and Wave name the same bones in opposite order. A track kept by its position in the
    // state would give Wave's arm the 3 meant for the leg, and show "lower" in place of "higher".
    const Handle<Node> guest = Build(R"({"Figure": {"Turns": false},
        "Animator": {"Controller": {"States": [
            {"Name": "Walk", "When": {"IsMoving": true}, "Tracks": {"Arm": {"Y": 1}, "Leg": {"Y": 2}}},
            {"Name": "Wave", "When": {"IsWaving": true}, "Tracks": {"Leg": {"Y": 3}, "Arm": {"Y": 4}}},
            {"Name": "Idle", "Tracks": {"Head": {"Y": 5}}}]}},
        "Children": [{"Name": "Arm", "SpriteRenderer": {"Sprite": "arm"}},
                     {"Name": "Leg", "SpriteRenderer": {"Sprite": "leg"}}]})");
    const Handle<Animator> animator = guest->GetComponent<Animator>();
    // How the arm stands against the leg.
    const auto pose = [&] {
        // at() throws when the arm or the leg is missing from the list, so a lost sprite fails the
        // test and is not taken for a height of 0. The margin of 1e-3 keeps rounding from
        // upsetting "level".
        std::map<std::string, float> heights;
        for (const PlacedSprite& sprite : Stage::Current().Collect(*Eye))
            heights[sprite.Picture->Name] = sprite.Position.y;
        const float arm = heights.at("arm"), leg = heights.at("leg");
        return arm < leg - 1e-3f ? "lower" : arm > leg + 1e-3f ? "higher" : "level";
    };
    // Walk puts the arm at 1 and the leg at 2, Wave the arm at 4 and the leg at 3, and Idle moves
    // neither. Walk, Wave and Idle are each entered again after another state.
    const struct {
        const char* Moving;
        const char* Waving;
        const char* Pose;
    } states[] = {{"", "", "level"},         {"IsMoving", "", "lower"}, {"", "IsWaving", "higher"},
                  {"IsMoving", "", "lower"}, {"", "", "level"},         {"", "IsWaving", "higher"}};
    for (const auto& state : states) {
        animator->SetBool("IsMoving", *state.Moving != 0);
        animator->SetBool("IsWaving", *state.Waving != 0);
        Step();
        EXPECT_EQ(pose(), std::string(state.Pose)) << animator->StateName();
        // No step lies between the two lists, so this one can rest on the tracks that the first
        // one found.
        EXPECT_EQ(pose(), std::string(state.Pose)) << "again, " << animator->StateName();
    }
    animator->SetBool("IsWaving", false);
    Step();
    EXPECT_EQ(pose(), std::string("level"));
    // Idle has a track for Head alone, with a Y of 5. The renamed arm takes it without another
    // Step and rises above the leg.
    guest->Find("Arm")->SetName("Head");
    EXPECT_EQ(pose(), std::string("higher"));
}

// Near stands two up and two back from Far, along the camera's 45 degree slope, so one ray meets
// both. Projecting (1, 0, 0) to the screen and back also checks that the two conversions undo each
// other, as the ray must reach the ground at that same point.
TEST_F(StageTest, ARayFromTheScreenHitsTheNearestBox) {
    const Handle<Node> yard = Build(R"({"Children": [
        {"Name": "Far", "Position": [1, 0, 0], "BoxCollider": {}},
        {"Name": "Near", "Position": [1, 2, -2], "Rotation": [0, 30, 0], "BoxCollider": {}}]})");
    const Ray ray = Eye->ScreenPointToRay(Eye->WorldToScreenPoint({1, 0, 0}).XY());
    EXPECT_LT(Distance(*Physics::HitGround(ray), {1, 0, 0}), 1e-4f);
    EXPECT_EQ(Physics::Raycast(ray)->Collider->GetNode().Name(), "Near");

    yard->Find("Near")->SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray)->Collider->GetNode().Name(), "Far");
    // Shifted by 1 to the right, the ray reaches the ground at x 2 and passes beside Far at x 1.
    // Near is still hidden.
    EXPECT_FALSE(Physics::Raycast({ray.Origin + Vec3::Right(), ray.Direction}));
}

// Near reaches from -1 to 1 on each axis. At (0, 0.5, -0.5) the camera is inside it. At (0, -1, 1)
// the origin lies about 1.41 behind the camera, so a ray that began at the camera's own place
// would not find the ground there.
TEST_F(StageTest, ARayHitsWhatIsShownEvenWhenTheCameraStandsInIt) {
    Build(R"({"Children": [
        {"Name": "Far", "Position": [0, -3, 3], "BoxCollider": {"Size": [6, 1, 1]}},
        {"Name": "Near", "BoxCollider": {"Size": [2, 2, 2]}}]})");
    // Brought down to the near box, and then past it: both are still drawn, the near one in front.
    for (const Vec3 place : {Vec3{0, 0.5f, -0.5f}, Vec3{0, -1, 1}}) {
        Eye->GetNode().SetPosition(place);
        const Vec2 middle = Eye->WorldToScreenPoint({0, 0, 0}).XY();
        const Ray ray = Eye->ScreenPointToRay(middle);
        const std::optional<RaycastHit> hit = Physics::Raycast(ray);
        // A miss becomes "nothing" here and the point (1, 1, 1) below, about 1.73 from the origin.
        // Both fail the expectation without reading an empty optional.
        EXPECT_EQ(hit ? hit->Collider->GetNode().Name() : "nothing", "Near");
        EXPECT_LT(Distance(Physics::HitGround(ray).value_or(Vec3::One()), {0, 0, 0}), 1e-2f);
    }
}

// Shake and Open are both called for, and Shake, first in the list, plays while Open waits. After
// 0.25 s it still runs; after 0.75 s its 0.5 s are over and Bar stands at Open's Y of 2, which
// also shows that the trigger was used up.
TEST_F(StageTest, AnAnimatorPlaysATriggerOnceAndPutsNodesBack) {
    const Handle<Node> gate =
        Build(R"({"Children": [{"Name": "Bar"}], "Animator": {"Controller": {"States": [
        {"Name": "Shake", "Trigger": "Shake", "Duration": 0.5},
        {"Name": "Open", "When": {"IsOpen": true}, "Tracks": {"Bar": {"Y": 2}}},
        {"Name": "Shut"}]}}})");
    const Handle<Animator> animator = gate->GetComponent<Animator>();
    animator->SetTrigger("Shake");
    animator->SetBool("IsOpen", true);
    RunFor(0.25f);
    EXPECT_EQ(animator->StateName(), "Shake");
    RunFor(0.5f);
    EXPECT_EQ(gate->Find("Bar")->LocalPosition().y, 2);

    // Shut has no track for Bar, so leaving Open has to put it back at the y of 0 it had before.
    animator->SetBool("IsOpen", false);
    Step();
    EXPECT_EQ(gate->Find("Bar")->LocalPosition().y, 0);
}

// A figure asks for its nodes' offsets by name every frame; the answers follow the state playing,
// whatever the order asked.
TEST_F(StageTest, AnAnimatorsOffsetsFollowItsStateWhateverTheOrderAsked) {
    const Handle<Node> guest = Build(R"({"Animator": {"Controller": {"States": [
        {"Name": "Walk", "When": {"IsMoving": true}, "Tracks": {"Arm": {"Y": 1}, "Leg": {"Y": 2}}},
        {"Name": "Wave", "When": {"IsWaving": true}, "Tracks": {"Leg": {"Y": 3}, "Arm": {"Y": 4}}},
        {"Name": "Idle", "Tracks": {"Head": {"Y": 5}}}]}}})");
    const Handle<Animator> animator = guest->GetComponent<Animator>();
    // Writes one character for a name: the offset's Y as a digit, or - when there is none. The
    // tracks need whole numbers from 0 to 9 for this, as the cast drops fractions.
    const auto offsets = [&](std::initializer_list<const char*> names) {
        std::string seen;
        for (const char* name : names) {
            const std::optional<PoseOffset> offset = animator->OffsetOf(name);
            seen += offset ? std::to_string(static_cast<int>(offset->Position.y)) : "-";
        }
        return seen;
    };
    struct Case {
        const char* Moving;
        const char* Waving;
        std::initializer_list<const char*> Names;
        const char* Seen;
    };
    // Walk is asked twice in one order and then in another, with Leg repeated: Head, Leg, Arm, Leg
    // gives -212. Tail has no track in these states and must not upset the answer for Arm after
    // it.
    const Case cases[] = {
        {"", "", {"Arm", "Leg", "Head"}, "--5"},
        {"IsMoving", "", {"Arm", "Leg", "Head"}, "12-"},
        {"IsMoving", "", {"Arm", "Leg", "Head"}, "12-"},
        {"IsMoving", "", {"Head", "Leg", "Arm", "Leg"}, "-212"},
        {"", "IsWaving", {"Arm", "Leg", "Head"}, "43-"},
        {"", "IsWaving", {"Leg", "Tail", "Arm"}, "3-4"},
        {"", "", {"Arm", "Leg", "Head"}, "--5"},
    };
    for (const Case& test : cases) {
        animator->SetBool("IsMoving", *test.Moving != 0);
        animator->SetBool("IsWaving", *test.Waving != 0);
        Step();
        EXPECT_EQ(offsets(test.Names), test.Seen) << animator->StateName();
    }
}

// Each colour counts once, from the nearest layer that sets it, and the glow never does: random
// stacks of layers, held to the product worked out from the colours set on them.
TEST(Material, ATintCountsEachColourOnceFromTheNearestLayer) {
    // pick(4) below must match the number of names. _BlinkStrength is among them so that trials
    // set it and show that it leaves the tint alone.
    const std::string names[] = {"_Color", "_Shade", "_BlinkStrength", "_Fade"};
    // The fixed seed, and a remainder in place of a library distribution, give the same trials
    // with any standard library, so a trial number in a failure can be found again.
    std::mt19937 random(11);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    const auto level = [&] { return static_cast<float>(pick(1000)) / 999; };
    for (int trial = 0; trial < 300; ++trial) {
        // From the nearest layer down, with the colours set on each in their order.
        std::vector<Shared<Material>> layers{Make<Material>()};
        // Kept in step with `layers`: index 0 is the nearest layer in both, and the base material
        // ends up last. With 0 to 2 layers put over it, a stack has 1 to 3.
        std::vector<Map<std::string, Color>> colors(1);
        for (int depth = pick(3); depth > 0; --depth) {
            layers.insert(layers.begin(), Material::Over(layers.front()));
            colors.emplace(colors.begin());
        }
        for (int set = pick(9); set > 0; --set) {
            const std::size_t layer =
                static_cast<std::size_t>(pick(static_cast<int>(layers.size())));
            const std::string& name = names[pick(4)];
            const Color color{level(), level(), level(), level()};
            layers[layer]->SetColor(name, color);
            colors[layer].Set(name, color);
        }
        for (std::size_t top = 0; top < layers.size(); ++top) {
            // Add is true the first time a name comes up, so a lower layer can't count it again.
            // With _Color red on top, and _Color blue and a _Fade of (1, 1, 1, 0.5) below, blue is
            // passed over and the result is red at half alpha. Counting _BlinkStrength beforehand
            // keeps it out of the product.
            Set<std::string> counted{"_BlinkStrength"};
            Color expected;
            for (std::size_t layer = top; layer < layers.size(); ++layer) {
                for (const auto& [name, color] : colors[layer]) {
                    if (counted.Add(name)) expected = expected * color;
                }
            }
            EXPECT_EQ(layers[top]->Tint(), expected) << "trial " << trial << ", layer " << top;
        }
    }
}

} // namespace
} // namespace Testing
