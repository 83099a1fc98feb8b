/*
 * Checks the life of components, the poses and order of nodes, and the loading of a scene, by
 * stepping frames by hand. Component callbacks write words into a global diary, and a test
 * compares the whole text, so a missing, extra or misplaced callback shows. Poses are checked by
 * moving nodes and reading the world position of one further down.
 */
#include "engine/async/waits.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/world.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

// Kept as a global and not in the component, so the text outlives the component that wrote it.
struct Diary {
    std::string Text;
};

class Witness : public Component {
    void Write(const std::string& word) { Global<Diary>().Text += word + " "; }
    void Awake() override { Write("wake"); }
    void OnEnable() override { Write("enable"); }
    void Start() override { Write("start"); }
    void Update() override { Write("update"); }
    void OnDisable() override { Write("disable"); }
    void OnDestroy() override { Write("destroy"); }
};

// Throws in each Update, to show that the frame loop catches and logs it.
class Faulty : public Component {
    void Update() override { throw StateError("tripped"); }
};

class SceneTest : public EngineTest {
protected:
    // Empties the diary as it reads it, so the next look sees just what came since.
    static std::string TakeDiary() { return std::exchange(Global<Diary>().Text, {}); }
};

TEST_F(SceneTest, AComponentLivesInOrderAndGoesAtTheEndOfTheFrame) {
    const Handle<Node> parent = Node::Create("Parent");
    // Under an inactive parent the component does not even wake, so the first Step writes nothing.
    parent->SetActive(false);
    const Handle<Witness> witness = Node::Create("Child", parent)->AddComponent<Witness>();
    Step();
    EXPECT_EQ(TakeDiary(), "");

    parent->SetActive(true);
    // Waking and enabling happen within SetActive, before a frame runs; Start waits for the Step.
    EXPECT_EQ(TakeDiary(), "wake enable ");
    witness->SetEnabled(false);
    witness->SetEnabled(true);
    // Destroy marks the node for the end of the frame. The handle stays good, and the component
    // still starts and updates in the coming Step before it is disabled and destroyed.
    parent->Destroy();
    EXPECT_TRUE(witness);
    Step();
    EXPECT_EQ(TakeDiary(), "disable enable start update disable destroy ");
    EXPECT_FALSE(witness);
    EXPECT_THROW(parent->Name(), NullError);
}

TEST_F(SceneTest, AFailingComponentDoesNotStopTheOthers) {
    const Handle<Node> node = Node::Create("Node");
    // Added before the witness, so its exception comes first and would keep the witness from
    // updating if it were not caught.
    node->AddComponent<Faulty>();
    node->AddComponent<Witness>();
    Step();
    EXPECT_EQ(TakeDiary(), "wake enable start update ");
    EXPECT_EQ(Logged.TakeErrors("tripped"), 1);
}

TEST_F(SceneTest, DeactivatingANodeEndsItsRoutinesButDisablingAComponentDoesNot) {
    const Handle<Witness> witness = Node::Create("Node")->AddComponent<Witness>();
    int calls = 0;
    // The two routines add 1 and 10, so the sum tells which ran: 1 means that the first outlived
    // the disabling and the second ended with its node.
    witness->StartRoutine(CallAfter(NextFrame(), {this, [&] { calls += 1; }}));
    witness->SetEnabled(false);
    Step();
    witness->StartRoutine(CallAfter(NextFrame(), {this, [&] { calls += 10; }}));
    witness->GetNode().SetActive(false);
    // Active again before the Step, so the routine's silence comes from its having been ended and
    // not from a node that is still inactive.
    witness->GetNode().SetActive(true);
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneTest, PosesFollowTheParentAndSurviveReparenting) {
    const Handle<Node> cart = Node::Create("Cart"), rider = Node::Create("Rider", cart);
    rider->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(rider->Position(), (Vec3{0, 0, 1}));
    cart->SetLocalPosition({5, 0, 0});
    cart->SetLocalEulerAngles({0, 90, 0});
    cart->SetLocalScale({2, 2, 2});
    // The turn by 90 degrees takes the rider's (0, 0, 1) to (1, 0, 0), the scale makes it 2, and
    // the cart's 5 gives 7.
    EXPECT_LT(Distance(rider->Position(), {7, 0, 0}), 1e-5f);

    // The rider is below the cart, so this would close a loop.
    EXPECT_THROW(cart->SetParent(rider), ArgumentError);
    // Without a parent the local pose is the world pose, so the local position has to become the 7
    // seen above.
    rider->SetParent(nullptr, Keep::WorldPose);
    EXPECT_LT(Distance(rider->LocalPosition(), {7, 0, 0}), 1e-5f);
}

TEST_F(SceneTest, SiblingsKeepTheOrderTheyAreMovedInto) {
    const Handle<Node> shelf = Node::Create("Shelf");
    List<Handle<Node>> books;
    for (const char* name : {"A", "B", "C", "D", "E"}) books.Add(Node::Create(name, shelf));
    const auto order = [&] {
        std::string names;
        for (const Handle<Node>& book : shelf->Children())
            names += book->Name() + std::to_string(book->SiblingIndex());
        return names;
    };
    EXPECT_EQ(order(), "A0B1C2D3E4");
    // The list keeps the order of creation, so books[1] stays B wherever it stands. E is last
    // already; then the moves give ACDEB, DACEB and DAECB.
    books[4]->SetAsLastSibling();
    books[1]->SetAsLastSibling();
    books[3]->SetAsFirstSibling();
    books[2]->SetSiblingIndex(3);
    EXPECT_EQ(order(), "D0A1E2C3B4");
}

// A node set to where it already is keeps its world pose; any other setting reaches the nodes
// below.
TEST_F(SceneTest, EveryChangeOfAPoseReachesTheNodesBelowOnceTheirPosesWereRead) {
    const Handle<Node> cart = Node::Create("Cart"), seat = Node::Create("Seat", cart),
                       rider = Node::Create("Rider", seat);
    rider->SetLocalPosition({1, 2, 3});
    struct Case {
        const char* Change;
        std::function<void()> Make;
        Vec3 Seen;
    };
    // Each case starts from the poses the one before it left. Placing the seat at the world's
    // origin undoes the cart's (5, 1, 1); the half turn about y then flips the signs of x and z,
    // so (2, 6, 6) becomes (-2, 6, -6).
    const Case cases[] = {
        {"nothing", [&] { cart->SetLocalPosition({}); }, {1, 2, 3}},
        {"across", [&] { cart->SetLocalPosition({5, 0, 0}); }, {6, 2, 3}},
        {"up", [&] { cart->SetLocalPosition({5, 1, 0}); }, {6, 3, 3}},
        {"ahead", [&] { cart->SetLocalPosition({5, 1, 1}); }, {6, 3, 4}},
        {"the same again", [&] { cart->SetLocalPosition({5, 1, 1}); }, {6, 3, 4}},
        {"the seat", [&] { seat->SetPosition({0, 0, 0}); }, {1, 2, 3}},
        {"larger", [&] { seat->SetLocalScale({2, 2, 2}); }, {2, 4, 6}},
        {"taller only", [&] { seat->SetLocalScale({2, 3, 2}); }, {2, 6, 6}},
        {"turned", [&] { seat->SetLocalRotation(Quat::Euler({0, 180, 0})); }, {-2, 6, -6}},
        {"the rider", [&] { rider->SetLocalPosition({1, 2, 4}); }, {-2, 6, -8}},
    };
    for (const Case& test : cases) {
        test.Make();
        EXPECT_LT(Distance(rider->Position(), test.Seen), 1e-5f)
            << test.Change << ": " << rider->Position().x << ", " << rider->Position().y << ", "
            << rider->Position().z;
    }
}

// A move visits the nodes below only while one of them may have read its pose since the last move;
// the reads in between reach any depth.
TEST_F(SceneTest, MovesWhoseNodesBelowWentUnreadStillReachThemWhenRead) {
    const Handle<Node> cart = Node::Create("Cart"), seat = Node::Create("Seat", cart),
                       rider = Node::Create("Rider", seat);
    rider->SetLocalPosition({0, 0, 1});
    // This read makes the rider's pose known, so the moves that follow have something to outdate.
    EXPECT_EQ(rider->Position(), (Vec3{0, 0, 1}));
    for (int x = 1; x <= 3; ++x) cart->SetLocalPosition({static_cast<float>(x), 0, 0});
    // Reads the seat but not the rider, whose pose is still out of date; the next move has to
    // reach it all the same.
    EXPECT_EQ(seat->Position(), (Vec3{3, 0, 0}));
    cart->SetLocalPosition({4, 0, 0});
    EXPECT_EQ(rider->Position(), (Vec3{4, 0, 1}));
    cart->SetLocalPosition({5, 0, 0});
    // A move in the middle of the chain between two moves of the top: the rider must show both, 6
    // across and 1 up.
    seat->SetLocalPosition({0, 1, 0});
    cart->SetLocalPosition({6, 0, 0});
    EXPECT_EQ(rider->Position(), (Vec3{6, 1, 1}));
    const Handle<Node> wagon = Node::Create("Wagon");
    wagon->SetLocalPosition({0, 0, 10});
    // Without Keep::WorldPose the seat keeps its local (0, 1, 0), so under the wagon at z 10 the
    // rider stands at (0, 1, 11).
    seat->SetParent(wagon);
    EXPECT_EQ(rider->Position(), (Vec3{0, 1, 11}));
    wagon->SetLocalPosition({0, 0, 20});
    EXPECT_EQ(rider->Position(), (Vec3{0, 1, 21}));
}

TEST_F(SceneTest, ScenesWakeBeforeTheyAreAnnouncedAndTheStartHookRunsBeforeStart) {
    // The scene's JSON names the component by its class, so the class has to be registered before
    // the scene is loaded.
    Global<ClassTable>().Add<Witness>();
    AddResource("Scenes/Yard", R"({"Children": [{"Name": "Gate", "Witness": {}}]})");
    // The name is written without a space; the hook's text brings the spaces on both sides.
    World::Current().SceneLoaded.Add([](const std::string& name) { Global<Diary>().Text += name; });
    FrameLoop::Current().Start("Yard", [] { Global<Diary>().Text += " hook "; });
    Step();
    EXPECT_EQ(TakeDiary(), "wake enable Yard hook start update ");
}

} // namespace
} // namespace Testing
