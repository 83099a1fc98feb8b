/*
 * Checks that pooled copies are reused rather than made anew, for scene objects, for effects that
 * return themselves and for widgets. Each test builds its template from JSON, takes copies, gives
 * them back, and then tells from identity, child counts and active flags what the pool did. Shelf
 * is the node under which free copies are parked, so its children show how many copies exist
 * there.
 */
#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/pools/ui_pool.h"
#include "engine/tween/node_tweens.h"
#include "support/engine_test.h"
#include "ui/elements/ui_element.h"

namespace Testing {

class PoolsTest : public EngineTest {
protected:
    template <class T> Handle<T> TemplateOf(const std::string& json) {
        AddResource(TypeName(typeid(T)), json);
        return Resources().LoadTemplate<T>(TypeName(typeid(T)));
    }

    Handle<SimpleScenePoolObject> Crate =
        TemplateOf<SimpleScenePoolObject>(R"({"SimpleScenePoolObject": {}})");
    Handle<Node> Shelf = Node::Create("Shelf");
    // Members are built in the order of declaration, so Shelf has to stand above the pool that
    // takes it.
    ExpandablePool Pool{Shelf};
};

TEST_F(PoolsTest, HandsOutTheCopyThatWasFreedFirst) {
    Pool.Warm(Crate, 2);
    const auto first = Pool.Spawn(Crate, {1, 2, 3});
    const auto second = Pool.Spawn(Crate);
    EXPECT_EQ(first->GetNode().Position(), (Vec3{1, 2, 3}));

    // Freeing second by hand before ReleaseAll frees first puts second at the head of the queue,
    // so the next Spawn must return it.
    Pool.Release(second);
    Pool.ReleaseAll();
    EXPECT_EQ(Pool.GetSpawnedCount(Crate), 0);
    EXPECT_TRUE(Pool.Spawn(Crate) == second);
    // Still two children: the third Spawn reused a warmed copy.
    EXPECT_EQ(Shelf->ChildCount(), 2);
}

TEST_F(PoolsTest, AReleaseParksTheCopyAndRunsItsHandlersOnce) {
    int handled = 0, announced = 0;
    const auto crate = Pool.Spawn(Crate);
    Node& node = crate->GetNode();
    // The copy is moved away and set sliding so that the release has a parent to restore and a
    // tween to stop.
    node.SetParent(Node::Create("Cart"));
    const Tween slide = Tweens::Move(&node, {9, 0, 0}, 1);
    Pool.AddReleaseHandler(crate, {this, [&] { ++handled; }});
    Pool.OnAfterRelease.Add(this, [&] { ++announced; });

    EXPECT_TRUE(Pool.Release(crate));
    EXPECT_FALSE(node.IsActiveSelf() || slide.IsActive());
    EXPECT_TRUE(node.Parent() == Shelf);
    EXPECT_FALSE(Pool.Release(crate));
    // A copy that was instantiated past the pool is refused.
    EXPECT_FALSE(Pool.Release(Instantiate(Crate)));
    // No handler is added for this spawn, and handled stays at 1: a handler serves one release and
    // is then dropped.
    Pool.Release(Pool.Spawn(Crate));

    EXPECT_EQ(handled, 1);
    // Two of the four Release calls return false, yet three announcements are expected, so
    // OnAfterRelease doesn't count successful releases.
    EXPECT_EQ(announced, 3);
}

TEST_F(PoolsTest, ACopyThatDiedWithItsParentIsForgotten) {
    const Handle<Node> cart = Node::Create("Cart");
    Pool.Spawn(Crate)->GetNode().SetParent(cart);
    cart->Destroy();
    // A frame has to pass before the destroyed cart and the copy under it are really gone.
    Step();

    EXPECT_EQ(Pool.GetSpawnedCount(Crate), 0);
    Pool.ReleaseAll();
    EXPECT_TRUE(Pool.Spawn(Crate));
}

TEST_F(PoolsTest, AFreeCopyThatWasDestroyedIsPassedOver) {
    Pool.Warm(Crate, 3);
    List<Handle<Node>> parked;
    // The handles are collected before anything is destroyed, because the child indices shift
    // afterwards.
    for (int i = 0; i < Shelf->ChildCount(); ++i) parked.Add(&Shelf->Child(i));
    parked[0]->Destroy();
    parked[2]->Destroy();
    Step();

    // Of three warmed copies only the middle one is alive, so it comes first and the next Spawn
    // has to make a new one. Those two are the children counted at the end.
    EXPECT_TRUE(&Pool.Spawn(Crate)->GetNode() == parked[1].Get());
    const auto fresh = Pool.Spawn(Crate);
    EXPECT_TRUE(fresh && &fresh->GetNode() != parked[2].Get());
    EXPECT_EQ(Pool.GetSpawnedCount(Crate), 2);
    EXPECT_EQ(Shelf->ChildCount(), 2);
}

TEST_F(PoolsTest, WithoutTheSceneWidePoolCopiesArePlain) {
    // The last argument is a rotation in degrees: a quarter turn about Y points Forward along +X.
    // No scene-wide pool was created, so the Release below leaves the crate active.
    const auto crate = ObjectPoolExtensions::Spawn(Crate, {}, Vec3{0, 90, 0});
    ObjectPoolExtensions::Release(crate);

    EXPECT_TRUE(crate->GetNode().IsActiveInHierarchy());
    EXPECT_NEAR(crate->GetNode().Forward().x, 1, 1e-5);
}

TEST_F(PoolsTest, AnEffectGivesItselfBackWhenItHasPlayed) {
    // The effect can only be parked if the scene-wide pool exists before it is spawned.
    CommonLocalPool::CreateInstance(false);
    const auto effect = ObjectPoolExtensions::Spawn(TemplateOf<SimpleVFX>(
        R"({"SimpleVFX": {}, "ParticleSystem": {"Sprite": "spark", "Duration": 1.5}})"));

    // The particles last 1.5 seconds, so the effect is looked at just before, at 1.4, and just
    // after, at 1.6.
    RunFor(1.4f);
    EXPECT_TRUE(effect->GetNode().IsActiveSelf());
    RunFor(0.2f);
    EXPECT_FALSE(effect->GetNode().IsActiveSelf());
}

TEST_F(PoolsTest, WidgetsComeBackInTheOrderTheyWereTaken) {
    int created = 0;
    UIPool<UIElement> rows(Shelf, TemplateOf<UIElement>(R"({"UIElement": {}})"),
                           {this, [&] { ++created; }});
    const auto first = rows.Get();
    const auto second = rows.Get();
    rows.PutAll();
    EXPECT_FALSE(second->IsActive());

    EXPECT_TRUE(rows.Get() == first);
    EXPECT_TRUE(first->IsActive());
    // A reused widget moves behind its siblings: index 1 is the last of two.
    EXPECT_EQ(first->GetNode().SiblingIndex(), 1);
    EXPECT_EQ(rows.SpawnedList().Count(), 1);
    // The callback runs when a widget is made, not when one is reused, so three calls of Get count
    // two.
    EXPECT_EQ(created, 2);
}

// A widget given back twice, or one never taken, is free once: the pool hands it out once.
TEST_F(PoolsTest, AWidgetGivenBackTwiceIsHandedOutOnce) {
    UIPool<UIElement> rows(Shelf, TemplateOf<UIElement>(R"({"UIElement": {}})"));
    const auto first = rows.Get();
    const auto second = rows.Get();
    rows.Put(first);
    rows.Put(second);
    rows.Put(first);
    const auto stray = Instantiate(rows.Template(), Shelf);
    // The pool didn't make this widget, so the test initialises it by hand before giving it away.
    stray->Init();
    rows.Put(stray);
    rows.Put(stray);
    EXPECT_EQ(rows.SpawnedList().Count(), 0);

    // Three widgets are free, so the fourth Get must make one. Had a double Put been stored twice,
    // one widget would appear here twice.
    const List<Handle<UIElement>> taken{rows.Get(), rows.Get(), rows.Get(), rows.Get()};
    EXPECT_EQ(taken.CountIf([&](const auto& row) { return row == first; }), 1);
    EXPECT_EQ(taken.CountIf([&](const auto& row) { return row == second; }), 1);
    EXPECT_EQ(taken.CountIf([&](const auto& row) { return row == stray; }), 1);
    EXPECT_EQ(rows.SpawnedList().Count(), 4);
}

} // namespace Testing
