/*
 * Checks path finding on a small graph built by hand, and the movement that follows such paths.
 * The fixture puts the nodes under one container and caches them; a path is compared as the joined
 * names of its nodes, and a finished move as a text such as "walkTrue". The expected strings
 * therefore hold both the order of the nodes and the order and outcome of the callbacks.
 */
#include "characters/movement/waypoint_movement.h"
#include "presentation/locations/location_view.h"
#include "world/navigation/waypoints_container.h"
#include "world_test.h"

namespace Testing {

// A - B - C in a row, with a one-way link from C to D, an island E, and the pets' node P.
class Navigation : public WorldTest {
protected:
    class Walker : public WaypointMovement {
    public:
        explicit Walker(PathFinder finder) : WaypointMovement({}, 5), _finder(std::move(finder)) {}
        using WaypointMovement::CurrentTargetPos;

    private:
        // The search begins at CurrentTargetPos, so an order given on the way is planned from
        // there and not from the node where the walk began.
        WaypointPath GetPath(Vec3 destination) const override {
            return _finder.GetPath(CurrentTargetPos(), destination, {});
        }

        PathFinder _finder;
    };

    void SetUp() override {
        Launch();
        Graph = Node::Create("Graph")->AddComponent<WaypointsContainer>();
        const auto a = Add("A", {0, 0, 0}, {});
        const auto b = Add("B", {4, 0, 0}, {a});
        const auto c = Add("C", {8, 0, 0}, {b});
        const auto d = Add("D", {8, 0, 4}, {c});
        Add("E", {20, 0, 4}, {});
        Add("P", {1, 0, 0}, {})->WaypointType = MapWaypointType::Pets;
        Graph->CacheWaypoints();
        // Links are given from the newer node to the older, and caching makes them mutual, or A
        // could not reach D. So D's link back is taken out afterwards; taken out earlier, it would
        // leave nothing to mirror.
        d->Neighbors.Remove(c);
    }
    Handle<MapWaypoint> Add(const std::string& name, Vec3 at, List<Handle<MapWaypoint>> links) {
        const Handle<Node> node = Node::Create(name, &Graph->GetNode());
        node->SetPosition(at);
        const auto waypoint = node->AddComponent<MapWaypoint>();
        waypoint->Neighbors = std::move(links);
        return waypoint;
    }
    std::string Path(Vec3 from, Vec3 to, MapWaypointType type = {}) const {
        const WaypointPath path = PathFinder(Graph).GetPath(from, to, type);
        return Join(path.Select([](const auto& node) { return node->GetNode().Name(); }), "");
    }
    Action<bool> Note(std::string name) {
        return {this, [this, name](bool isSuccess) { Ends.Add(name + ToText(isSuccess)); }};
    }

    Handle<WaypointsContainer> Graph;
    List<std::string> Ends;
};

TEST_F(Navigation, ListsPathsFromTheEndAndFallsBackOnTheClosestReachableNode) {
    EXPECT_EQ(Path({}, {8, 0, 4}), "DCBA");
    // The point is 2 from both A and B, and A, where the path starts, wins. P is nearer, at 1, but
    // has another type.
    EXPECT_EQ(Path({}, {2, 0, 0}), "A");
    // Nothing leads to E. Of the nodes within reach D is the closest to it: 12 away, against about
    // 12.6 for C.
    EXPECT_EQ(Path({}, {20, 0, 4}), "DCBA");
    EXPECT_EQ(Path({8, 0, 4}, {}), "D");
    EXPECT_EQ(Path({}, {8, 0, 0}, MapWaypointType::Pets), "P");
    Graph->Waypoints.Clear();
    EXPECT_EQ(Path({}, {}), "");
}

TEST_F(Navigation, KeepsTheDetourOverWhichANodeWasFirstSeen) {
    const auto start = Add("S", {0, 0, 100}, {});
    const auto lure = Add("L", {9, 0, 100}, {start});
    const auto side = Add("M", {0, 0, 102}, {start});
    const auto joint = Add("J", {0, 0, 104}, {lure, side});
    Add("T", {10, 0, 100}, {joint});
    Graph->CacheWaypoints();
    // By way of M, J is 2 + 2 = 4 from S; by way of L it is about 9 + 9.8 = 18.8. L lies only 1
    // from T, so it is taken up first, and J keeps it as the node before.
    EXPECT_EQ(Path({0, 0, 100}, {10, 0, 100}), "TJLS");
}

TEST_F(Navigation, AWalkerSpendsOneStepOnEachPointAndTheRestOnTheWay) {
    Walker walker{PathFinder(Graph)};
    walker.GoToDirect({5, 0, 0}, Note("walk"));
    int steps = 0;
    for (; walker.IsMoving(); ++steps) walker.Update(0.25f);
    // One step goes on the starting point, four on the way (5 units at speed 5 take 1 second, in
    // steps of 0.25) and one on the end point.
    EXPECT_EQ(steps, 1 + 4 + 1);
    EXPECT_EQ(Ends, List<std::string>{"walkTrue"});
    EXPECT_EQ(walker.CurrentPosition().Value(), (Vec3{5, 0, 0}));
}

TEST_F(Navigation, ARedirectedWalkerDoesNotGoBackToTheNodeItLeft) {
    Walker walker{PathFinder(Graph)};
    walker.GoTo({4, 0, 0}, Note("first"));
    while (walker.CurrentTargetPos().x < 1) walker.Update(0.1f);
    walker.GoTo({8, 0, 0}, Note("second"));
    while (walker.IsMoving()) {
        walker.Update(0.1f);
        // An x below 1 would mean a walk back towards A, which stands at 0.
        ASSERT_GE(walker.CurrentTargetPos().x, 1);
    }
    EXPECT_EQ(Ends, (List<std::string>{"firstFalse", "secondTrue"}));
}

TEST_F(Navigation, ASilentStopLeavesTheCallbackToWhatEndsAMoveNext) {
    Walker walker{PathFinder(Graph)};
    walker.GoTo({8, 0, 0}, Note("walk"));
    walker.Stop(false);
    EXPECT_TRUE(Ends.IsEmpty());
    // The silent stop kept the callback, and the teleport calls it with true.
    walker.Teleport({3, 0, 3}, true);
    EXPECT_EQ(Ends, List<std::string>{"walkTrue"});
    EXPECT_FALSE(walker.IsMoving());
}

} // namespace Testing
