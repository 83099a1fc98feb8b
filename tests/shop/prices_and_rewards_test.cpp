/*
 * Checks how prices are shown and how rewards are paid, from single widgets up to whole windows.
 * The widget tests place a template on the popup canvas, fix the coins, gems and free energy, and
 * read the colour, greyness and text that result. The window tests open a popup with its
 * arguments, work it through a script of taps and then look at the wallet or at what the callback
 * was given. The samples at the top pair a window with a function that makes example arguments for
 * it.
 */
#include "core/text/string_utils.h"
#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "shop/model/popup_args.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/wallet/not_enough_currency_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

// Constructed at namespace scope, before the tests run, so the arguments are given as a function:
// they are made when somebody asks for them and not while the program is still starting.
const WindowSample Exchange(PopupType::NotEnoughCoinsPopup, [] { return NotEnoughPopupArgs{900}; });
const WindowSample Refund(PopupType::RefundCurrencyWindow, [] {
    return RefundCurrencyData{"An upgrade has changed, so here is its price back.",
                              Make<HardCurrencyRewardEntity>(120)};
});
const WindowSample ThankYou(PopupType::ThankYouRewardWindow, [] {
    return ThankYouRewardData{"Welcome to our community!", Make<SoftCurrencyRewardEntity>(1500)};
});
const WindowSample Preview(PopupType::SpecialCardPreviewWindow, [] {
    return SpecialCardPreviewWindowArgs{{"mentors/King"}, {"Card_Name_115", ESheet::Cards}};
});

class PricesAndRewardsTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Each call makes a new copy below the popup canvas, so the game must be running first.
    // Nothing here removes it again, and copies from earlier calls stay beside the new one.
    template <class T> static Handle<T> Place(const std::string& path) {
        return Instantiate(Resources().LoadTemplate<T>(path),
                           &PopupManager::Instance()->GetCanvas()->GetNode());
    }
    static Text& LabelOf(const Component& widget) {
        return *widget.GetNode().GetComponentBelow<Text>();
    }
    // Consumption is fixed at 10 and the total set around it, so the argument is what is left
    // over: -2 gives a total of 8 against 10 used, which is overdrawn.
    static void SetFreeEnergy(int energy) {
        Get::ViewVars().TotalConsumption.SetValue(10);
        Get::ViewVars().TotalEnergy.SetValue(10 + energy);
    }

    // The three words are read independently, since they do not go together: a button can be grey
    // with a plain label, or grey and still take taps.
    static std::string StateOf(const UIPurchaseButton& button) {
        return Format("{0} {1} {2}",
                      LabelOf(button).GetColor() == button.RedColor ? "red" : "plain",
                      button.Image()->IsGrey() ? "grey" : "bright",
                      button.Button()->IsInteractable() ? "on" : "off");
    }

    // The second that runs here lets the window open, or, when it is given arguments it cannot
    // use, close itself again before the caller looks.
    void Open(PopupType window, PopupArgument args) {
        PopupManager::Instance()->ShowPopup(window, std::move(args));
        RunFor(1);
    }
};

} // namespace

TEST_F(PricesAndRewardsTest, APriceButtonShowsWhetherThePlayerCanPay) {
    struct Case {
        float Cost, Energy;
        bool IsFree, IsLocked, DisableButton;
        std::string State;
    };
    // With 12 coins and energy overdrawn by 2, a price of 12.6 still counts as payable and 13 does
    // not. Lacking only the energy greys the button but leaves the label plain, and a free one
    // ignores both lacks. The last case shows that DisableButton set to false keeps a grey button
    // open to taps.
    const Case cases[] = {{12.6f, 0, false, false, true, "plain bright on"},
                          {13, 0, false, false, true, "red grey off"},
                          {12, 1, false, false, true, "plain grey off"},
                          {13, 1, true, false, true, "plain bright on"},
                          // Locked, as a boost bought today: it takes no taps, and looks it.
                          {12, 0, false, true, true, "plain grey off"},
                          {13, 0, false, true, false, "red grey on"}};
    GameState::Hold(CurrencyType::Soft, 12);
    SetFreeEnergy(-2);
    for (const Case& c : cases) {
        const auto button = Place<UIPurchaseButton>("Buttons/Purchase");
        button->IsFree = c.IsFree;
        button->IsLocked = c.IsLocked;
        button->DisableButton = c.DisableButton;
        button->Set(CurrencyType::Soft, c.Cost, c.Energy);
        // The subtraction gives the index of the case. It works only because the loop variable is
        // a reference into the array; a copy would have an unrelated address.
        EXPECT_EQ(StateOf(*button), c.State) << "case " << &c - cases;
    }
}

TEST_F(PricesAndRewardsTest, APriceButtonFollowsTheWalletAndWritesItsPrice) {
    const auto button = Place<UIPurchaseButton>("Buttons/Purchase");
    button->Set(CurrencyType::Hard, 1234567);
    EXPECT_EQ(LabelOf(*button).GetText(), "<sprite=3> 1,234,567");
    EXPECT_EQ(StateOf(*button), "red grey off");
    // Set is not called again between the two checks, so the button itself has to notice the
    // change in the wallet.
    GameState::Hold(CurrencyType::Hard, 1234567);
    EXPECT_EQ(StateOf(*button), "plain bright on");

    // The half shows the rounding asked for: 2.5 goes to the even 2 here and away from zero to 3
    // below.
    button->Set(CurrencyType::Soft, 2.5f, 0, "", MidpointRounding::ToEven);
    EXPECT_EQ(LabelOf(*button).GetText(), "<sprite=1> 2");
    button->Set(CurrencyType::Soft, 2.5f, 0, "", MidpointRounding::AwayFromZero);
    EXPECT_EQ(LabelOf(*button).GetText(), "<sprite=1> 3");
    button->Set(CurrencyType::Soft, 5, 0, UIPurchaseButton::FreePriceText);
    EXPECT_EQ(LabelOf(*button).GetText(), "FREE");
}

TEST_F(PricesAndRewardsTest, APriceTextIsRedForAFractionOrForOverdrawnEnergy) {
    const auto price = Place<UIResourcesText>("Text/Price");
    const auto isRed = [&] { return LabelOf(*price).GetColor() == price->RedColor; };
    GameState::Hold(CurrencyType::Soft, 12);
    SetFreeEnergy(0);
    // Stricter than the purchase button, which takes 12.6 as payable with 12 coins: this text is
    // red until the 13th coin arrives.
    price->Set(CurrencyType::Soft, 12.6f, 0);
    EXPECT_TRUE(isRed());
    Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, 1, "Test", {});
    EXPECT_FALSE(isRed());
    // The price asks for no energy, yet overdrawn energy alone turns the text red. The purchase
    // button stays plain in that state.
    SetFreeEnergy(-1);
    EXPECT_TRUE(isRed());
}

TEST_F(PricesAndRewardsTest, TheAmountBarClampsAndSpeedsUpWhileHeld) {
    const auto bar = Place<SelectAmountBarController>("Controls/AmountBar");
    // Out of a maximum of 10, a start of 0 is raised to 1, and the 25 below is cut to 10.
    bar->Set(10, 0, false, true);
    EXPECT_EQ(bar->Amount.Value(), 1);
    bar->Set(10, 25, false, true);
    Play("wait 0.1 \n expect-text 10/10");

    // Returns the size of the last single step, not the distance covered in the whole hold. The
    // maximum of 15000 is far enough away that the clamp does not shorten a step.
    const auto stepAfter = [&](bool accelerates, float seconds) {
        bar->Set(15000, 1, accelerates, false);
        bar->OnStartHold(1);
        RunFor(seconds);
        bar->OnEndHold();
        return bar->Amount.Value() - bar->Amount.PreviousValue();
    };
    EXPECT_EQ(stepAfter(true, 0.9f), 1);
    // After 2 seconds one step is worth 21 to 25, where it was still 1 at 0.9 seconds. Without
    // acceleration it stays 1 however long the hold.
    EXPECT_NEAR(stepAfter(true, 2), 23, 2);
    EXPECT_EQ(stepAfter(false, 2), 1);
}

TEST_F(PricesAndRewardsTest, TheExchangeOffersTheGemsThatCoverTheLack) {
    const NotEnoughCurrencyService& rate = *Get::Service<NotEnoughCurrencyService>();
    // Rounded up to whole gems, so the coins they buy come to at least the 3775 lacking and
    // usually to a few more.
    const int gems = CeilToInt(rate.GetHCPrice(3775));
    List<int> confirmed;
    // Exactly enough gems for the offer, so that a single gem more, chosen further down, can no
    // longer be paid.
    GameState::Hold(CurrencyType::Hard, static_cast<float>(gems));
    Open(PopupType::NotEnoughCoinsPopup,
         NotEnoughPopupArgs{
             3775, {this, [&](int paid, int coins) { confirmed.AddRange({paid, coins}); }}});

    // The coins are grouped in thousands, as every other count the player reads: "3,956".
    ASSERT_GE(rate.GetSCAmount(gems), 3775);
    Play(Format("expect-text {0} \n tap Exchange",
                StringUtils::GetNumberWithCommas(rate.GetSCAmount(gems))));
    // The callback appends a pair at each call, so an exact match also shows that it ran once
    // only.
    EXPECT_EQ(confirmed, (List{gems, rate.GetSCAmount(gems)}));
    // The window is still open after the exchange, and this short hold adds one gem to the offer.
    Play(Format("hold More 0.07 \n expect-text {0}",
                StringUtils::GetNumberWithCommas(rate.GetSCAmount(gems + 1))));
    EXPECT_EQ(StateOf(*PopupManager::Instance()
                           ->GetPopupByType(PopupType::NotEnoughCoinsPopup)
                           ->Root()
                           .GetComponentBelow<UIPurchaseButton>()),
              "red grey off");
    Play("back \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::NotEnoughCoinsPopup));
}

TEST_F(PricesAndRewardsTest, OnlyClaimingAThankYouPays) {
    const auto gems = Make<HardCurrencyRewardEntity>(1500);
    GameState::Hold(CurrencyType::Hard, 0);
    Open(PopupType::RefundCurrencyWindow, RefundCurrencyData{"Yours again", gems});
    Play(
        "expect-text Yours again \n expect-text 1,500 \n tap RefundCurrencyWindow/Claim \n wait 1");
    Open(PopupType::ThankYouRewardWindow, ThankYouRewardData{"For you", gems});
    PopupManager::Instance()->HidePopupByType(PopupType::ThankYouRewardWindow);
    RunFor(1);
    // Covers both windows at once: claiming the refund paid nothing, and neither did closing the
    // thank-you without a claim.
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 0);

    Open(PopupType::ThankYouRewardWindow, ThankYouRewardData{"For you", gems});
    Play("tap ThankYouRewardWindow/Claim \n wait 1");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 1500);
    EXPECT_FALSE(GameState::IsShown(PopupType::ThankYouRewardWindow));
}

TEST_F(PricesAndRewardsTest, ARewardWindowWithoutItsRecordGoesAwayAgain) {
    // A text in place of the record the window expects. It has to log one error and hide itself,
    // where a window left open would have nothing to show.
    Open(PopupType::RefundCurrencyWindow, "not a record");
    EXPECT_EQ(Logged.TakeErrors("Incorrect data!"), 1);
    EXPECT_FALSE(GameState::IsShown(PopupType::RefundCurrencyWindow));
}

} // namespace Testing
