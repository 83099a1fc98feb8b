/*
 * Checks the developers' window that lists analytics events: pressing an event's button prints its
 * title and parameters, and hiding the window removes the buttons. The tests fill the window
 * themselves through AddButton and then use it by taps.
 */
#include "engine/widgets/rect_transform.h"
#include "screens/screen_test.h"
#include "screens/windows/debug/fb_analytics_window.h"
#include "services/analytics/analytics_debug_bar.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

constexpr PopupType Analytics = PopupType::FBAnalyticsWindow;

// Holds a text, a number and a flag, so that the printed form of each kind is covered. The order
// of the entries is the order expected in the output.
AnalyticsEventData Purchase() {
    return {.Title = "BuildingPurchase",
            .Data = {{"BuildingId", std::string("Suite")}, {"Level", 3}, {"IsFirst", true}}};
}

// Puts a button for the event into the open window, as a developer's tool would.
Handle<FBAnalyticsInfoButton> AddButton(const AnalyticsEventData& data) {
    const auto window = WindowOf<FBAnalyticsWindow>(Analytics);
    const auto button =
        Instantiate(window->InfoButtonTemplate(), Handle<Node>(&window->Content()->GetNode()));
    button->EventData = data;
    button->SetTitle(data.Title);
    // Play finds its target by node name, so the button must carry the event's title to be tapped.
    button->GetNode().SetName(data.Title);
    // The window clears the buttons in this list when it hides.
    window->Buttons().Add(button);
    return button;
}

const WindowSample Window(Analytics, [] { return PopupArgument(); });

class AnalyticsDebugBarTest : public ScreenTest {
protected:
    void SetUp() override {
        StartGame();
        Open(Analytics);
    }
};

TEST_F(AnalyticsDebugBarTest, PressingAnEventPrintsItsTitleAndParametersInOrder) {
    // A second button makes sure that the bar prints the pressed event and not simply the one it
    // finds.
    AddButton({.Title = "Other"});
    AddButton(Purchase());
    RunFor(0.2f);
    Play("tap BuildingPurchase \n wait 0.2");
    EXPECT_EQ(Reading(Analytics, "InfoBar"),
              "Title: BuildingPurchase\nBuildingId: Suite\nLevel: 3\nIsFirst: True\n");
    // The text is built with bold tags, while Reading above returns it without them.
    EXPECT_EQ(AnalyticsInfoBar::Info(Purchase()),
              "<b>Title:</b> BuildingPurchase\n<b>BuildingId:</b> Suite\n<b>Level:</b> 3\n"
              "<b>IsFirst:</b> True\n");
}

TEST_F(AnalyticsDebugBarTest, HidingTheWindowDestroysItsButtons) {
    const auto button = AddButton(Purchase());
    PopupManager::Instance()->GetPopupByType(Analytics)->Hide();
    RunFor(0.5f);
    // The handle turns false once its button is destroyed, so it can be tested without touching
    // the button.
    EXPECT_FALSE(button);
    EXPECT_TRUE(WindowOf<FBAnalyticsWindow>(Analytics)->Buttons().IsEmpty());
}

} // namespace
} // namespace Testing
