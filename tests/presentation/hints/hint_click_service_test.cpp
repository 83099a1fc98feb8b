/*
 * Checks how long hints stay and which button a hint key reaches. Requests arrive as published
 * events or as direct calls to the hint service, and the tests look at whether the one hint window
 * is shown.
 */
#include "presentation/hints/hint_click_element.h"
#include "presentation/hints/hint_click_service.h"
#include "presentation/map_test.h"
#include "presentation/model/view_events.h"

namespace Testing {

class ClickHints : public MapTest {
protected:
    static HintClickService& Hints() { return *Get::Service<HintClickService>(); }
    static bool IsHintShown() { return GameState::IsShown(PopupType::HintClickWindow); }
};

TEST_F(ClickHints, TheEnergyHintStaysTwoSecondsAfterTheLastRequest) {
    for (int request = 0; request < 2; ++request) {
        ViewEventBus::Publish(EventRequestShowHintOnMagicPanel{});
        RunFor(1.8f);
        EXPECT_TRUE(IsHintShown());
    }
    // The second request came at 1.8 seconds and started the two seconds anew, so the hint was
    // still there at 3.6. Now 2.6 seconds have passed since that request, and it must be gone.
    RunFor(0.8f);
    EXPECT_FALSE(IsHintShown());
}

TEST_F(ClickHints, AReusedButtonAnswersOnlyToItsCurrentBuilding) {
    ViewEventBus::Publish(EventBuildingViewSelection{.View = ViewOf("Laundry")});
    RunFor(1);
    const auto button = PopupManager::Instance()
                            ->GetPopupByType(PopupType::ServiceBuildingMenu)
                            ->Root()
                            .GetComponentsBelow<HintClickElement>()
                            .FirstOrDefault([](const auto& element) {
                                return element->Type() == HintClickElementType::BuyUpgrade;
                            });
    // The key joins the element's type and this id, so the button now answers to
    // BuyUpgrade_Storage and the old key must find nothing.
    button->SetAndRegisterId("Storage");
    Hints().ShowClickHint("BuyUpgrade_Service");
    EXPECT_FALSE(IsHintShown());

    Hints().ShowClickHint("BuyUpgrade_Storage");
    // Hiding another type must leave this hint alone.
    Hints().HideHint(HintClickElementType::QuestButton);
    RunFor(3);
    EXPECT_TRUE(IsHintShown());
    Hints().HideHint(HintClickElementType::BuyUpgrade);
    RunFor(0.5f);
    EXPECT_FALSE(IsHintShown());
}

} // namespace Testing
