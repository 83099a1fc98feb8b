/*
 * Pins down the order in which services are started and updated, and the delivery rules of the
 * event bus and of observable variables. Services write a letter for each step into a global text,
 * and listeners append a word to Trace, so each test compares one string with the order it
 * expects. The tests also cover handlers that throw, unsubscribe or subscribe while an event is
 * being delivered, since that is where the order is easiest to break.
 */
#include "core/scene/coroutine_helper.h"
#include "core/services/service.h"
#include "engine/scene/frame_loop.h"
#include "support/host_test.h"

namespace Testing {
namespace {

// Kept as a global because the service locator makes the services itself and the test has no other
// way to hand them a log.
struct Calls {
    std::string Text;
    EventVariable<int>* Lock = nullptr;
};

class Talker : public Service {};

// The letter makes each instance a type of its own, so one table can hold several services that
// differ just in what they write.
template <char Name> class Named : public Talker {
    void Write(char step) { Global<Calls>().Text += {step, Name, ' '}; }
    void PreInit(EventVariable<int>& lockInteger) override {
        Write('P');
        // Only 'z' holds the start back: it raises the lock and keeps its address, so that a test
        // can release it later.
        if (Name != 'z') return;
        lockInteger.SetValue(1);
        Global<Calls>().Lock = &lockInteger;
    }
    void Init() override { Write('I'); }
    void OnAwake() override { Write('A'); }
    void OnStart() override { Write('S'); }
    void Update(float, float) override { Write('U'); }
};

struct EventKnock : EventBase {};
struct EventLoudKnock : EventKnock {};

class ServiceModelTest : public HostTest {
protected:
    void Start(const std::string& scene, const ServiceTable& table) {
        FrameLoop::Current().Start(scene, [&] { ServiceLocator::Init(table); });
    }
    // The word and the follow-up are copied into the handler, which outlives this call.
    SubscriptionToken Listen(std::string word, std::function<void()> then = [] {}) {
        return ServiceEventBus::Subscribe<EventKnock>({this, [=, this] {
                                                           Trace += word;
                                                           then();
                                                       }});
    }

    std::string Trace;
};

TEST_F(ServiceModelTest, ServicesRunByPriorityThenInTableOrder) {
    ServiceTable table;
    table.Add<Named<'a'>>();
    table.Add<Named<'b'>>(5);
    table.Add<Named<'c'>>();
    Start("Gameplay", table);
    Step();
    // Priority 5 puts b first, while a and c keep the order of the table. Each phase finishes for
    // the three services before the next one begins.
    EXPECT_EQ(Global<Calls>().Text, "Pb Pa Pc Ib Ia Ic Sb Sa Sc Ub Ua Uc ");
    // A lookup by the base type finds nothing; derived services have to be asked for as such. That
    // list follows the table and not the priority, so a is first.
    EXPECT_FALSE(Get::Service<Talker>());
    EXPECT_EQ(Get::ServicesDerivedFrom<Talker>().First(), Get::Service<Named<'a'>>());
}

// A service without an update of its own is passed over after the first frame; the others are
// called in every frame, in their order.
TEST_F(ServiceModelTest, EveryServiceThatUpdatesIsCalledInEachFrame) {
    class Quiet : public Service {};
    ServiceTable table;
    table.Add<Named<'a'>>();
    table.Add<Quiet>();
    table.Add<Named<'b'>>();
    Start("Gameplay", table);
    Step(3);
    EXPECT_EQ(Global<Calls>().Text, "Pa Pb Ia Ib Sa Sb Ua Ub Ua Ub Ua Ub ");
}

TEST_F(ServiceModelTest, InitWaitsForTheLockAndRunsOnce) {
    ServiceTable table;
    table.Add<Named<'z'>>();
    Start("Gameplay", table);
    Step();
    EXPECT_EQ(Global<Calls>().Text, "Pz ");
    // The first 0 releases the lock and Init runs. Raising and clearing it again must not start
    // the service a second time.
    for (const int count : {0, 1, 0}) Global<Calls>().Lock->SetValue(count);
    EXPECT_EQ(Global<Calls>().Text, "Pz Iz ");
}

TEST_F(ServiceModelTest, NothingStartsInAnotherScene) {
    ServiceTable table;
    table.Add<Named<'a'>>();
    // The services aren't created when the scene is "Core".
    Start("Core", table);
    EXPECT_FALSE(Get::Service<Named<'a'>>());
}

TEST_F(ServiceModelTest, TheBusWalksTheLiveListPastFailures) {
    // The tokens are declared first because the handler captures them by reference and reads them
    // when it runs, after both have been filled in.
    SubscriptionToken self, later;
    self = Listen("a", [&] {
        ServiceEventBus::Unsubscribe({self, later});
        Listen("d");
    });
    later = Listen("b");
    // Unsubscribing at the other bus has no effect on this one, so "c" is still called.
    ViewEventBus::Unsubscribe(Listen("c", [] { throw StateError("jammed"); }));
    // This derived event reaches no listener of EventKnock; otherwise "c" would have thrown twice.
    ServiceEventBus::Publish(EventLoudKnock{});
    ServiceEventBus::Publish(EventKnock{});
    // "a" removes itself and "b" and adds "d". "b" is skipped, the throw in "c" is logged, and "d"
    // is still reached in the same publication.
    EXPECT_EQ(Trace, "acd");
    EXPECT_EQ(Logged.TakeErrors("jammed"), 1);
}

// Removed handlers leave gaps that later subscriptions sweep away; the order stays that of
// subscribing.
TEST_F(ServiceModelTest, ALongListKeepsItsOrderThroughRemovalsAndSweeps) {
    List<SubscriptionToken> tokens;
    for (char word = 'a'; word <= 'z'; ++word) tokens.Add(Listen(std::string(1, word)));
    // The even places go, leaving b, d, f and so on up to z. The later loop takes b, f, j, n, r, v
    // and z from those, so d, h, l, p, t and x remain.
    for (int i = 0; i < tokens.Count(); i += 2) ServiceEventBus::Unsubscribe(tokens[i]);
    for (char word = 'A'; word <= 'Z'; ++word) Listen(std::string(1, word));
    for (int i = 1; i < tokens.Count(); i += 4) ServiceEventBus::Unsubscribe(tokens[i]);
    // This token was already removed, and a second removal must change nothing.
    ServiceEventBus::Unsubscribe(tokens[1]);

    ServiceEventBus::Publish(EventKnock{});
    EXPECT_EQ(Trace, "dhlptxABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(ServiceModelTest, ASlicedPublicationYieldsAndHonoursOnlyRemovals) {
    // Each handler uses up 10 milliseconds, so the publication yields after "b" and goes on in a
    // later frame.
    const auto work = [this] { Pass(TimeSpan::FromMilliseconds(10)); };
    Listen("a", work);
    Listen("b", work);
    const SubscriptionToken dropped = Listen("c");
    Listen("d");
    ServiceEventBus::PublishCoroutine(EventKnock{}, {this, [this] { Trace += "."; }});
    EXPECT_EQ(Trace, "ab");

    ServiceEventBus::Unsubscribe(dropped);
    // A listener added during the pause isn't called for this event, while the removal of "c" is
    // respected.
    Listen("e");
    Step(3);
    EXPECT_EQ(Trace, "abd.");
}

TEST_F(ServiceModelTest, AVariableWalksASnapshotWithTheValueItStartedWith) {
    EventVariable<int> level;
    const Action<int> second(this, [this](int value) { Trace += ToText(value); });
    level.AddListener(
        this,
        [&] {
            level.RemoveListener(second);
            level.SetValue(2);
        },
        false);
    // Passing true calls the listener at once with the present value, which writes the "0".
    level.AddListener(second, true);
    level.SetValue(1);
    // The first listener removes the second and sets 2, but the walk for 1 goes on over its own
    // snapshot and still passes 1 to the second.
    EXPECT_EQ(Trace, "01");
    EXPECT_EQ(level.PreviousValue(), 1);
}

TEST_F(ServiceModelTest, AVariableIgnoresEqualValuesAndDisposedListeners) {
    EventVariable<float> progress(NAN);
    Disposables subs;
    progress.AddListener(subs, {this, [this](float value) { Trace += ToText(value); }}, false);
    // NAN equals the starting NAN and -0 equals 0, so only the step from NAN to 0 is told.
    for (const float value : {NAN, 0.0f, -0.0f}) progress.SetValue(value);
    subs.Dispose();
    progress.SetValue(3);
    EXPECT_EQ(Trace, "0");
}

TEST_F(ServiceModelTest, ASecondSingletonRemovesItself) {
    CoroutineHelper::SubscribeOnInstance({this, [this] { Trace += "woke "; }});
    CoroutineHelper::NextUpdate({this, [this] { Trace += "called"; }});
    const Handle<CoroutineHelper> second = Node::Create("Second")->AddComponent<CoroutineHelper>();
    // The handle to the second helper reads as empty after this frame, and Instance still gives
    // the helper on its own node.
    Step();
    EXPECT_EQ(Trace, "woke called");
    EXPECT_FALSE(second);
    EXPECT_EQ(CoroutineHelper::Instance()->GetNode().Name(), "CoroutineHelper");
}

} // namespace
} // namespace Testing
