/*
 * Checks the life cycle of a UI element, from the state its template gives it through opening and
 * closing to its return to the pool. Elements are driven by direct calls, and what their signals
 * raise is gathered as names in one list whose order is compared. An element without animations
 * completes a transition inside the call, so those tests let no time pass; the fading widget needs
 * its frames run.
 */
#include "ui/animations/ui_animation_container.h"
#include "ui/elements/ui_element.h"
#include "ui/model/popup_events.h"
#include "ui/ui_test.h"

#include "engine/widgets/alpha_group.h"

namespace Testing {
namespace {

using testing::ElementsAre;

// The child has a container and an animation of its own, which must not lengthen the parent's
// transition of 0.3 + 0.5 seconds.
constexpr const char* FadingWidget = R"({
    "UIElement": {}, "AlphaGroup": {"Alpha": 0.8}, "UIAnimationContainer": {},
    "UIAnimFade": {"CustomMode": true, "CustomDurationIn": 0.3, "CustomDurationOut": 0.3},
    "UIAnimMove": {"CustomMode": true, "CustomDurationIn": 0.5, "CustomDurationOut": 0.5, "From": [0, 100]},
    "Children": [{"UIElement": {}, "UIAnimationContainer": {}, "UIAnimScale": {"Target": "#"}}]})";

class ListeningWidget : public UIElement {
public:
    void Listen(bool unsubOnDisable) {
        SubscribeOnView<EventRequestShowPopup>([this] { ++Heard; }, unsubOnDisable);
    }
    int Heard = 0;
};

class UIElementTest : public UiTest {
protected:
    void Note(Signal<>& signal, const char* name) {
        signal.Add(this, [this, name] { Calls.push_back(name); });
    }
    std::vector<std::string> Calls;
};

TEST_F(UIElementTest, StartsAsItsTemplateSaysAndTakesItsChildrenAlong) {
    const auto parent = BuildAs<UIElement>(R"({"UIElement": {"ChildElements": ["#Child"]},
        "Children": [{"Name": "Child", "UIElement": {}}, {"Name": "Free", "UIElement": {"OpenedInitially": true}}]})");
    const auto child = parent->ChildElements[0];
    EXPECT_FALSE(parent->GetNode().IsActiveSelf());
    EXPECT_EQ(parent->GetNode().Find("Free")->GetComponent<UIElement>()->State(),
              UIElementState::Opened);

    parent->Open();
    EXPECT_EQ(child->State(), UIElementState::Opened);
    parent->AutoToggle();
    EXPECT_EQ(child->State(), UIElementState::Closed);
}

TEST_F(UIElementTest, RaisesEachEventOnceAndOneShotsOnlyTheFirstTime) {
    const auto widget = BuildAs<UIElement>(R"({"UIElement": {}})");
    Note(widget->OnStartOpen, "start");
    Note(widget->OnNextStartOpen, "next start");
    Note(widget->OnEndOpen, "end");
    Note(widget->OnNextEndOpen, "next end");

    // The second Open finds the widget open and raises nothing. The last one raises just the
    // lasting signals, as the first used up the one-shots.
    widget->Open();
    widget->Open();
    widget->Close();
    widget->Open();
    EXPECT_THAT(Calls, ElementsAre("start", "next start", "end", "next end", "start", "end"));
}

TEST_F(UIElementTest, AOneShotThatExtendsItselfIsKept) {
    const auto widget = BuildAs<UIElement>(R"({"UIElement": {}})");
    widget->OnNextEndOpen.Add(this, [&] {
        // This adds a handler while the signal is being raised, so the whole list stays for the
        // next opening, which runs both in order; the third opening finds it empty.
        if (Calls.empty()) Note(widget->OnNextEndOpen, "added");
        Calls.push_back("first");
    });
    for (int i = 0; i < 3; ++i) {
        widget->Open();
        widget->Close();
    }
    EXPECT_THAT(Calls, ElementsAre("first", "first", "added"));
}

TEST_F(UIElementTest, AHandlerCanCallOffAnOpeningButItsFailureCannot) {
    const auto widget = BuildAs<UIElement>(R"({"UIElement": {}})");
    const Action<> closer = widget->OnStartOpen.Add(this, [&] { widget->Close(); });
    widget->Open();
    EXPECT_EQ(widget->State(), UIElementState::Closed);

    widget->OnStartOpen.Remove(closer);
    // A handler that throws is logged and the opening goes on, unlike the Close above, which Open
    // respects.
    widget->OnStartOpen.Add(this, [] { throw StateError("broken handler"); });
    widget->Open();
    EXPECT_EQ(widget->State(), UIElementState::Opened);
    EXPECT_EQ(Logged.TakeErrors("broken handler"), 1);
}

TEST_F(UIElementTest, SubscriptionsEndOnDisableOrWithThePool) {
    const auto widget = Node::Create("Widget")->AddComponent<ListeningWidget>();
    widget->Open();
    widget->Listen(true);
    widget->Listen(false);
    const auto heard = [&] {
        // Two subscriptions count one event twice. Closing ends the one made with true, the pool
        // reset ends the other; the exchange zeroes the count between events.
        ViewEventBus::Publish(EventRequestShowPopup{});
        return std::exchange(widget->Heard, 0);
    };

    EXPECT_EQ(heard(), 2);
    widget->Close();
    EXPECT_EQ(heard(), 1);
    widget->PoolReset();
    EXPECT_EQ(heard(), 0);
}

TEST_F(UIElementTest, ATransitionLastsTheSumOfItsOwnAnimationsPlusItsDelay) {
    const auto widget = BuildAs<UIElement>(FadingWidget);
    widget->AnimationContainer->SetDelay(UITransitionTrigger::Open, 0.2f);

    widget->Open();
    EXPECT_FALSE(widget->GetNode().IsActiveSelf());
    // Fade and move run side by side and are over by 0.2 + 0.5 = 0.7 seconds, yet the state lasts
    // 0.2 + 0.3 + 0.5 = 1 second: 0.9 is still in transition, 1.1 is past it.
    RunFor(0.9f);
    EXPECT_TRUE(widget->GetNode().IsActiveSelf());
    EXPECT_FLOAT_EQ(widget->GetNode().GetComponent<AlphaGroup>()->Alpha(), 0.8f);
    EXPECT_EQ(widget->GetRectTransform().AnchoredPosition(), Vec2());
    EXPECT_EQ(widget->State(), UIElementState::TransitionOpen);
    RunFor(0.2f);
    EXPECT_EQ(widget->State(), UIElementState::Opened);
}

TEST_F(UIElementTest, ReversingATransitionDropsItsEndAndAnInstantOneEndsInTheCall) {
    const auto widget = BuildAs<UIElement>(FadingWidget);
    Note(widget->OnEndOpen, "opened");
    Note(widget->OnEndClose, "closed");

    widget->Open();
    RunFor(0.2f);
    widget->Close();
    RunFor(2);
    // The close cut the first opening short, so "opened" comes from this call alone, before it
    // returns, and the alpha is the template's 0.8 again after the fade out.
    widget->Open(true);
    EXPECT_THAT(Calls, ElementsAre("closed", "opened"));
    EXPECT_FLOAT_EQ(widget->GetNode().GetComponent<AlphaGroup>()->Alpha(), 0.8f);
}

} // namespace
} // namespace Testing
