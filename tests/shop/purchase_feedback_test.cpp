#include "core/events/buses.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/widgets/text.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "shop/purchase/purchase_popups.h"
#include "support/game_state.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

const WindowSample Connection(PopupType::IapConnectionPopup, [] { return PopupArgument(); });
const WindowSample Failed(PopupType::OperationFailedPopup, [] {
    // The text is put straight into the popup before it is shown, so the argument handed back is
    // empty. The sample after this one does the same.
    PopupManager::Instance()
        ->GetPopupByType<PurchaseErrorPopup>(PopupType::OperationFailedPopup)
        ->Set(LocalizationPair("RestorePurchase.Fail", ESheet::Interface));
    return PopupArgument();
});
const WindowSample Succeeded(PopupType::IapItemPurchasedPopup, [] {
    PopupManager::Instance()
        ->GetPopupByType<PurchaseSuccessPopup>(PopupType::IapItemPurchasedPopup)
        ->Set("Your gems are on their way.");
    return PopupArgument();
});

class PurchaseFeedbackTest : public GameTest {
protected:
    void SetUp() override {
        // Set before the start, so that the game comes up with the store already in test mode.
        Settings.StoreTestMode = true;
        StartGame();
    }

    static StoreStandIn& Store() { return Outside<StoreStandIn>(); }

    // Only publishes the request. The store's answer arrives in later frames, so the caller has to
    // let some run before checking.
    static void Buy(const std::string& id) {
        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = id});
    }

    // The texts of the window's labels, joined.
    static std::string TextsOf(PopupType type) {
        // A bar follows each label, so a check can also pin where a label ends: text directly
        // before the bar has nothing after it in the same label.
        std::string texts;
        for (const auto& text : PopupManager::Instance()
                                    ->GetPopupByType(type)
                                    .As<Component>()
                                    ->GetNode()
                                    .GetComponentsBelow<Text>())
            texts += text->GetText() + "|";
        return texts;
    }
};

} // namespace

TEST_F(PurchaseFeedbackTest, TheConnectionWindowCoversThePurchaseUntilTheStoreAnswers) {
    // Keeps the purchase pending until CompletePending is called, which gives the test time to see
    // the connection window.
    Store().CompletesPurchases = false;
    Buy("gems_pouch");
    Step(2);
    EXPECT_TRUE(GameState::IsShown(PopupType::IapConnectionPopup));
    Store().CompletePending();
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::IapConnectionPopup));
    EXPECT_FALSE(GameState::IsShown(PopupType::OperationFailedPopup));

    // A purchase that nobody asked for in this run closes nothing that is not open.
    Store().Deliver("gems_pouch");
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::IapConnectionPopup));
}

TEST_F(PurchaseFeedbackTest, AFailureNamesTheProductWhenTheStoreDoes) {
    Store().NextFailure = PurchaseFailureReason::PaymentDeclined;
    Buy("gems_purse");
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::IapConnectionPopup));
    ASSERT_TRUE(GameState::IsShown(PopupType::OperationFailedPopup));
    // Takes a picture only when the variable names a folder; otherwise the test runs on without
    // one.
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/OperationFailedPopup_Store.png", shots));
    // The store's reason is no word for a player: the text leaves it out.
    EXPECT_THAT(TextsOf(PopupType::OperationFailedPopup),
                testing::HasSubstr("nothing was charged.\n<color=#57BA4A>Gems purse</color>|"));

    // Without a product the same text goes without the title, and without its colour.
    PopupManager::Instance()->HidePopupByType(PopupType::OperationFailedPopup);
    // Published directly, with no purchase behind it, so that the event carries no product.
    ServiceEventBus::Publish(EventIapItemPurchaseFailed{});
    RunFor(1);
    EXPECT_THAT(TextsOf(PopupType::OperationFailedPopup),
                testing::StartsWith("Oops! The purchase did not go through, so nothing was "
                                    "charged.\n|"));
}

TEST_F(PurchaseFeedbackTest, ARestoreWaitsUnderTheLoadingWindowAndTellsItsOutcome) {
    // Both outcomes are told in the same popup, so only the text tells a success from a failure.
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        Store().RestoreAnswer = answer;
        ViewEventBus::Publish(EventRequestRestorePurchases{});
        // No frame has run since the request, so the loading window must open while the event is
        // being handled.
        EXPECT_TRUE(GameState::IsShown(PopupType::GenericLoadingPopup));
        RunFor(1);
        EXPECT_FALSE(GameState::IsShown(PopupType::GenericLoadingPopup));
        ASSERT_TRUE(GameState::IsShown(PopupType::OperationFailedPopup));
        EXPECT_THAT(TextsOf(PopupType::OperationFailedPopup),
                    testing::HasSubstr(answer ? "have been restored" : "could not be restored"));
        // Closed so that the next pass cannot mistake this popup for its own.
        PopupManager::Instance()->HidePopupByType(PopupType::OperationFailedPopup);
        RunFor(1);
    }
}

} // namespace Testing
