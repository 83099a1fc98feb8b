/*
 * Checks what the player sees of cards and chests: the reward window, the card and chest widgets,
 * the card window, the collection and the chest window. Tests drive them with events, with direct
 * calls of their button methods or with a tap script, then read texts, colours and active nodes by
 * path. Much of this is animated, so a test waits for a condition, up to a limit, before it reads.
 * A claim changes the cards at once, and each card keeps its steps until the reward window has
 * shown them. The samples at the end fill the same windows with content to be looked at.
 */
#include "cards/card_service.h"
#include "cards/chests/card_chest_window.h"
#include "cards/chests/cards_reward_window.h"
#include "cards/model/card_economy_data.h"
#include "cards/model/card_events.h"
#include "cards/ui/card_chest_widget.h"
#include "cards/ui/card_item_widget.h"
#include "cards/ui/card_window.h"
#include "cards/ui/cards_collection_window.h"
#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/wallet/token_system.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

// Gives a card three levels above the first, reached with 2, 3 and 5 shards.
Card& LadderCard(CardType type, CardEconomyData everyLevel = {}) {
    // The costs are per level, not running totals: level 1 takes 2 shards, level 2 takes 5 in all
    // and level 3 takes 10 in all.
    for (const auto& card : Get::GlobalEconomy().CardsEconomyList) {
        if (card->CardType == type)
            card->Levels = CardLadder{everyLevel, 0.1f, {2, 3, 5}}.LevelsOf(type);
    }
    // The load builds the cards anew from the changed economy. A Card obtained before it no longer
    // counts, so a test that calls this for several cards must look them up after the last call.
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    return *Get::Service<CardService>()->FindCard(type);
}

// The pack says Common whatever the card's own rarity is, so no check here may lean on a pack's
// rarity.
Shared<CardShardPackEconomy> Pack(CardType type, int shards) {
    return Make<CardShardPackEconomy>(type, RarityType::Common, shards);
}

// The path must lead to a node with a Text, as neither step is checked.
std::string TextAt(const Node& root, const char* path) {
    return root.Find(path)->GetComponent<Text>()->GetText();
}

// ShownAt needs the node and all its parents to be active, so it is false inside a hidden window.
// SetAt looks at the node's own switch alone and therefore also works in a window that is not
// open.
bool ShownAt(const Node& root, const char* path) { return root.Find(path)->IsActiveInHierarchy(); }
bool SetAt(const Node& root, const char* path) { return root.Find(path)->IsActiveSelf(); }

class CardWindowsTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        Step(2);
    }

    // The window is there before it is shown, so a test can fetch it and its nodes first and ask
    // IsShowed later.
    template <class T> static Handle<T> Window(PopupType type) {
        return PopupManager::Instance()->GetPopupByType<T>(type);
    }
};

} // namespace

TEST_F(CardWindowsTest, TheRewardWindowShowsEachCardOfAClaimInTurn) {
    using enum CardType;
    const List<CardType> types{Pet_Hen, Pet_Duck, Item_Ledger};
    for (const CardType type : types) LadderCard(type);
    Step(2);
    // Each load builds the cards anew: only the last ones count.
    const auto window = Window<CardsRewardWindow>(PopupType::CardsRewardWindow);
    const Node& root = window->GetNode();

    // The second pack has 2 shards and the others 1, so the label also tells whether the packs
    // come in the claim's order.
    ServiceEventBus::Publish(EventCardChestClaim{
        .ShardPacks = {Pack(Pet_Hen, 1), Pack(Pet_Duck, 2), Pack(Item_Ledger, 1)}});
    for (int i = 0; i < 3; ++i) {
        // Continue appears once a card's animation is done; reading the labels sooner could catch
        // them halfway.
        ASSERT_TRUE(RunUntil([&] { return ShownAt(root, "Panel/Content/Continue"); }, 10)) << i;
        EXPECT_TRUE(window->IsShowed());
        EXPECT_EQ(TextAt(root, "Panel/Content/Counter/Label"), Format("{0}/3", i + 1));
        EXPECT_EQ(TextAt(root, "Panel/Content/Shards/Label"), i == 1 ? "Shards: +2" : "Shards: +1");
        // The claim names no ChestTitle, so the plaque shows the plain word.
        EXPECT_EQ(TextAt(root, "Panel/Plaque/Title"), "Reward") << "an order has no title";
        EXPECT_TRUE(ShownAt(root, "Panel/Plaque"));
        // The window's own tag says that the card is new; the card's badge stood under it.
        EXPECT_TRUE(ShownAt(root, "Panel/Content/NewTag"));
        const Handle<Node> badge = root.Find("Panel/Content/Showcase/Holder/Card/New");
        // The badge may be hidden in either of two ways, by its node or by its image; it fails
        // only if both are on.
        EXPECT_FALSE(badge->IsActiveInHierarchy() && badge->GetComponent<Image>()->IsEnabled());
        // Moves on to the next card, and after the third one closes the window.
        window->Btn_Continue();
        Step();
    }
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 5));
    // Being shown is what settles a card: its steps are used up and it stops being new.
    for (const CardType type : types) {
        const Shared<Card> card = Get::Service<CardService>()->FindCard(type);
        EXPECT_TRUE(card->StepsData.IsEmpty());
        EXPECT_FALSE(card->IsNewPet);
    }
}

// A claim that comes while another is on screen waits for it, and each shows only its own steps.
TEST_F(CardWindowsTest, AClaimThatComesDuringAnotherWaitsItsTurn) {
    using enum CardType;
    LadderCard(Pet_Hen);
    LadderCard(Pet_Duck);
    Step(2);
    const auto window = Window<CardsRewardWindow>(PopupType::CardsRewardWindow);
    const Node& root = window->GetNode();
    // Looked up after both LadderCard calls, since the second load replaced the cards that the
    // first one made.
    const Shared<Card> hen = Get::Service<CardService>()->FindCard(Pet_Hen);
    const Shared<Card> duck = Get::Service<CardService>()->FindCard(Pet_Duck);
    // A failed ASSERT leaves only this lambda, so the test itself goes on with the next call.
    const auto continueOn = [&](const char* counter, const char* shards) {
        ASSERT_TRUE(RunUntil([&] { return ShownAt(root, "Panel/Content/Continue"); }, 10));
        EXPECT_EQ(TextAt(root, "Panel/Content/Counter/Label"), counter);
        EXPECT_EQ(TextAt(root, "Panel/Content/Shards/Label"), shards);
        window->Btn_Continue();
        Step();
    };

    ServiceEventBus::Publish(
        EventCardChestClaim{.ShardPacks = {Pack(Pet_Hen, 1), Pack(Pet_Duck, 1)}});
    // Gives the first claim time to get on screen, so that the second one really comes during it.
    Step();
    ServiceEventBus::Publish(EventCardChestClaim{.ShardPacks = {Pack(Pet_Hen, 2)}});
    // One step of the first claim; the second fills the first level and starts the next.
    EXPECT_EQ(hen->StepsData.Count(), 3) << "both claims' steps wait to be shown";
    continueOn("1/2", "Shards: +1");
    continueOn("2/2", "Shards: +1");
    // The duck is settled as soon as its own claim has been shown, although another claim is still
    // waiting.
    EXPECT_TRUE(duck->StepsData.IsEmpty());
    EXPECT_FALSE(duck->IsNewPet);
    // The first claim took the hen from 0 to 1 of 2 shards. The two steps left go from 1 to 2,
    // which fills the level, and then from 0 to 1 of the next level's 3.
    ASSERT_EQ(hen->StepsData.Count(), 2) << "the first claim's step is done with";
    EXPECT_EQ(hen->StepsData.First().OldCards, 1) << "only the second claim's shards are left";
    // The counter starts again for each claim: 1 of 1, not 3 of 3.
    continueOn("1/1", "Shards: +2");
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 5));
    EXPECT_TRUE(hen->StepsData.IsEmpty());
    EXPECT_FALSE(hen->IsNewPet);
}

TEST_F(CardWindowsTest, ShardsBeyondTheTopFlyAwayAsPiastresAndSkipHurriesTheBar) {
    LadderCard(CardType::Pet_Hen);
    Step(2);
    const auto window = Window<CardsRewardWindow>(PopupType::CardsRewardWindow);
    const Node& root = window->GetNode();
    List<int> flown;
    const SubscriptionToken token = ViewEventBus::Subscribe(
        Action<EventAddedToInventoryEffect>(this, [&](const EventAddedToInventoryEffect& e) {
            if (const auto tokens = e.RewardDataEntity.As<TokenRewardEntity>())
                if (tokens->Type == TokenType::Piastres) flown.Add(tokens->Amount());
        }));

    // 2 and 3 fill the first two levels, 5 the last, and 2 more are beyond the top.
    ServiceEventBus::Publish(EventCardChestClaim{.ShardPacks = {Pack(CardType::Pet_Hen, 12)},
                                                 .ChestRarity = RarityType::Egg});
    Step();
    const Shared<Card> hen = Get::Service<CardService>()->FindCard(CardType::Pet_Hen);
    // One step for each level filled, with 2, 3 and 5 shards, and one for the 2 left over.
    EXPECT_EQ(hen->StepsData.Count(), 4);
    EXPECT_FALSE(ShownAt(root, "Panel/Plaque")) << "an egg's card has no title background";
    EXPECT_TRUE(ShownAt(root, "Panel/Content/Skip"));
    window->SkipAnimation();
    EXPECT_FALSE(ShownAt(root, "Panel/Content/Skip"));
    // The short limit is part of the check: after the skip, Continue must come within 1.5, where
    // the other tests allow 10.
    ASSERT_TRUE(RunUntil([&] { return ShownAt(root, "Panel/Content/Continue"); }, 1.5f))
        << "the skipped steps no longer wait";
    EXPECT_TRUE(ShownAt(root, "Panel/Content/Duplicate"));
    EXPECT_TRUE(ShownAt(root, "Panel/Content/NewTag"));
    EXPECT_EQ(TextAt(root, "Panel/Content/Showcase/Holder/Card/Bar/Label"), "MAX");
    // The 2 extra shards are paid out in one flight, not one for each shard.
    EXPECT_EQ(flown.Count(), 1);
    EXPECT_GT(flown.First(), 0);
    // The handler writes into a local list, so it has to go before the test returns.
    ViewEventBus::Unsubscribe(token);
    window->Btn_Continue();
}

// The level beside the card and the badge on it count up together, from the new card's first
// level to the level that its shards reach, and never tell two levels at once.
TEST_F(CardWindowsTest, TheRewardsLevelAndTheCardsBadgeCountUpTogether) {
    LadderCard(CardType::Pet_Hen);
    Step(2);
    const auto window = Window<CardsRewardWindow>(PopupType::CardsRewardWindow);
    const Node& root = window->GetNode();
    // 2 and 3 fill the first two levels; 1 of the 5 that the third needs is left.
    ServiceEventBus::Publish(EventCardChestClaim{.ShardPacks = {Pack(CardType::Pet_Hen, 6)}});
    List<std::string> told;
    // The condition is itself the check. It is asked again and again until Continue shows, so a
    // single moment at which the two labels differ fails the test.
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::string beside = TextAt(root, "Panel/Content/LevelBadge/Label");
            // Before the window is up and its label filled there is nothing to compare.
            if (!window->IsShowed() || beside.empty()) return false;
            // A card at level 0 hides its badge, which is read as "0" here so that it can match
            // the label beside the card.
            const bool onCard = ShownAt(root, "Panel/Content/Showcase/Holder/Card/Level");
            const std::string badge =
                onCard ? TextAt(root, "Panel/Content/Showcase/Holder/Card/Level/Label") : "0";
            EXPECT_EQ(beside, badge);
            // Keeps only the changes, so the list does not depend on how long each level stays on
            // screen.
            if (told.IsEmpty() || told.Last() != beside) told.Add(beside);
            return ShownAt(root, "Panel/Content/Continue");
        },
        10));
    // Six shards fill the levels of 2 and 3 and leave 1 of 5, so the count ends at 2. Each number
    // must come once, and none may be skipped.
    EXPECT_THAT(told, testing::ElementsAre("0", "1", "2"));
    window->Btn_Continue();
}

TEST_F(CardWindowsTest, TheCardsPictureLeavesItsNameAndRarityInSight) {
    // A supervisor's portrait sits lower than other pictures in the collection; it must still
    // leave the rarity label under it and the name band over it uncovered.
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::CardsCollectionWindow});
    Step(2);
    const auto window = Window<CardsCollectionWindow>(PopupType::CardsCollectionWindow);
    ASSERT_TRUE(window->IsShowed());
    int supervisors = 0;
    for (const char* rarity : {"Common", "Rare", "Epic", "Legendary"}) {
        const Handle<Node> holder =
            window->GetNode().Find(Format("Panel/Content/Cards/Items/{0}/Holder", rarity));
        for (const Handle<Node>& card : holder->Children()) {
            // A holder may also keep cards that are switched off; their places on the screen mean
            // nothing.
            if (!card->IsActiveSelf()) continue;
            // Gives the height of the strip that the picture shares with the named node on the
            // screen, or nothing where they do not meet.
            const auto covered = [&](std::string_view name) {
                const Rect picture = RectTransform::Of(*card->Find("Picture")).ScreenRect();
                return picture.Intersection(RectTransform::Of(*card->Find(name)).ScreenRect())
                    .Height;
            };
            const auto origin = card->GetComponent<CardItemWidget>()->Origin();
            supervisors += origin->CardTypeGroup == CardTypeGroup::Supervisor;
            // Less than 1 rather than 0, so edges that touch or overlap by a fraction pass.
            EXPECT_LT(covered("Rarity"), 1.0f) << NameOf(origin->CardType);
            EXPECT_LT(covered("TitleBack"), 1.0f) << NameOf(origin->CardType);
        }
    }
    // Guards the loop above: without a supervisor in the list, the case this test is about would
    // go unchecked.
    EXPECT_GT(supervisors, 0);
}

TEST_F(CardWindowsTest, TheCardWidgetFollowsOwnershipAndClearsItsBadgeWhenTapped) {
    const Card& card =
        LadderCard(CardType::Supervisor_Ned, {.CardTypeGroup = CardTypeGroup::Supervisor});
    Step(2);
    const Shared<CardViewOrigin> origin = card.GetPetViewOrigin();
    // Borrows the card inside the reward window without opening that window. This is why the
    // checks below use SetAt: ShownAt needs the parents active as well.
    const auto widget =
        Handle<Node>(&Window<CardsRewardWindow>(PopupType::CardsRewardWindow)->GetNode())
            ->Find("Panel/Content/Showcase/Holder/Card")
            ->GetComponent<CardItemWidget>();
    const Node& root = widget->GetNode();

    // A card without shards is grey and has no level badge, and its bar rests at the widget's own
    // minimum, not at zero.
    widget->SetOrigin(origin, CardCollectionWindowState::Default, false);
    EXPECT_FALSE(SetAt(root, "Level")) << "not owned";
    EXPECT_TRUE(root.Find("Picture")->GetComponent<Image>()->IsGrey());
    EXPECT_EQ(RectTransform::Of(*root.Find("Picture")).AnchoredPosition(), (Vec2{0, -35}));
    EXPECT_TRUE(SetAt(root, "Footer"));
    EXPECT_FLOAT_EQ(root.Find("Bar/Fill")->GetComponent<Image>()->FillAmount(),
                    widget->minSliderValue);

    // The last argument alone makes the difference: the card still has no shards, yet it is drawn
    // in colour and with a level.
    widget->SetOrigin(origin, CardCollectionWindowState::Supervisor, true);
    EXPECT_TRUE(SetAt(root, "Level")) << "the collected view draws it as owned";
    EXPECT_FALSE(root.Find("Picture")->GetComponent<Image>()->IsGrey());

    Get::Service<CardService>()->AddCardShards(CardType::Supervisor_Ned, 3);
    widget->SetOrigin(origin, CardCollectionWindowState::Ordering, false);
    EXPECT_EQ(TextAt(root, "Level/Label"), "1");
    // Of the 3 shards, 2 fill the first level and 1 counts towards the next, which needs 3.
    EXPECT_EQ(TextAt(root, "Bar/Label"), "1/3");
    EXPECT_TRUE(SetAt(root, "Price"));
    EXPECT_TRUE(root.Find("New")->GetComponent<Image>()->IsEnabled());
    // SetOrigin is not called again, so the widget must hear of the change itself. With the 1 it
    // had, the card holds 4 shards: 3 fill the second level and 1 of 5 is left.
    Get::Service<CardService>()->AddCardShards(CardType::Supervisor_Ned, 3);
    EXPECT_EQ(TextAt(root, "Level/Label"), "2");
    EXPECT_EQ(TextAt(root, "Bar/Label"), "1/5") << "a bound widget follows the card";

    // The tap does three things: it switches the badge off, takes the card off the session's list
    // of new ones and opens the card's window.
    widget->Btn_Click();
    EXPECT_FALSE(root.Find("New")->GetComponent<Image>()->IsEnabled());
    EXPECT_FALSE(GameState::Session().NewPets.Contains(origin));
    EXPECT_TRUE(PopupManager::Instance()->IsPopupShowed(PopupType::CardWindow));
}

// The longest bonus of each language, which names up to three upgrades, fits the card window.
TEST_F(CardWindowsTest, TheLongestBonusFitsTheCardWindowInEveryLanguage) {
    const auto window = Window<CardWindow>(PopupType::CardWindow);
    const Text& bonus = *window->GetNode().Find("Panel/Content/Bonus/Label")->GetComponent<Text>();
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        // Points into the service's list and stays null until the first card is seen, so an empty
        // list fails the ASSERT below and is never dereferenced.
        const Shared<Card>* longest = nullptr;
        for (const Shared<Card>& card : Get::Service<CardService>()->Cards) {
            // Length is the size of the text, not its width on the screen, and the first of
            // equally long texts is kept.
            if (!longest || card->CardBonus.Value()->GetBonusDescription().size() >
                                (*longest)->CardBonus.Value()->GetBonusDescription().size())
                longest = &card;
        }
        ASSERT_TRUE(longest);
        window->Show((*longest)->GetPetViewOrigin());
        Step(2);
        // Without this, a label that has no size yet could make the check of the fit meaningless.
        ASSERT_GT(bonus.GetRect().Size().x, 0) << "the window is laid out";
        // Fitting the box is not enough, as a text can also fit by breaking a word in two.
        EXPECT_TRUE(bonus.Fits() && !bonus.Block().HasCutWord)
            << NameOf(language) << ": \"" << bonus.PlainText() << "\"";
        window->Hide();
        Step(2);
    }
    // The other tests in this file compare English texts, so the language must not stay changed.
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

TEST_F(CardWindowsTest, TheCardWindowOrdersShardsOnlyWhenThePlayerCanPay) {
    using enum CardType;
    LadderCard(Pet_Hen, {.OrderPrice = 30});
    LadderCard(Pet_Duck, {.OrderPrice = 1});
    Step(2);
    // Both cards are looked up after the second load; those from the first would be out of date.
    const Card& hen = *Get::Service<CardService>()->FindCard(Pet_Hen);
    const Card& duck = *Get::Service<CardService>()->FindCard(Pet_Duck);
    // The 100 tokens lie between the two prices tried below, 150 and 90.
    Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Piastres, 100, false);
    const auto window = Window<CardWindow>(PopupType::CardWindow);
    const Node& root = window->GetNode();
    const auto amount =
        root.Find("Panel/Content/Order/AmountBar")->GetComponent<SelectAmountBarController>();
    const auto price = root.Find("Panel/Content/Order/Buy/Label")->GetComponent<Text>();
    int orders = 0;
    const SubscriptionToken token = ViewEventBus::Subscribe(
        Action<EventOrderCard>(this, [&](const EventOrderCard&) { ++orders; }));

    window->Show(duck.GetPetViewOrigin());
    EXPECT_EQ(TextAt(root, "Panel/Content/Level"), "Not collected yet") << "unowned";
    EXPECT_FALSE(SetAt(root, "Panel/Content/Order")) << "a price of 1 offers no order";
    window->Hide();

    window->Show(hen.GetPetViewOrigin());
    EXPECT_TRUE(SetAt(root, "Panel/Content/Order"));
    // Changes the amount by 4 rather than setting it: from 1 to 5 shards, which at 30 each cost
    // 150.
    amount->ClampAmount(4);
    EXPECT_EQ(price->GetText(), "150");
    EXPECT_NE(price->GetColor(), Color::White());
    // The press is ignored while the price is out of reach: no order goes out and the window
    // stays.
    window->OnOrderButton();
    EXPECT_EQ(orders, 0);
    EXPECT_TRUE(window->IsShowed());

    // Two fewer than 5 leaves 3 shards, and 90 can be paid, so the price turns white again.
    amount->ClampAmount(-2);
    EXPECT_EQ(price->GetText(), "90");
    EXPECT_EQ(price->GetColor(), Color::White());
    window->OnOrderButton();
    EXPECT_EQ(orders, 1);
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 3));
    ViewEventBus::Unsubscribe(token);

    // 2, 3 and 5 shards fill all three levels exactly, which puts the hen at its top.
    Get::Service<CardService>()->AddCardShards(Pet_Hen, 10);
    window->Show(hen.GetPetViewOrigin());
    // The space before the number is a no-break space; an ordinary one would not match.
    EXPECT_EQ(TextAt(root, "Panel/Content/Level"), "Level\u00A03");
    EXPECT_FALSE(SetAt(root, "Panel/Content/Order")) << "nothing left to order at the top";
}

TEST_F(CardWindowsTest, TheCollectionListsByRarityAndFiltersByCategory) {
    using enum CardType;
    // Only the hen and the ledger can be ordered; no supervisor can.
    for (const auto& card : Get::GlobalEconomy().CardsEconomyList)
        for (const auto& level : card->Levels)
            level->OrderPrice = card->CardType == Pet_Hen || card->CardType == Item_Ledger ? 5 : 0;
    // The cards take the changed prices only when they are built anew.
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    Step(2);
    // A single shard is enough for the ledger to count as owned, which moves it to the front of
    // its rarity.
    Get::Service<CardService>()->AddCardShards(Item_Ledger, 1);
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::CardsCollectionWindow});
    Step(2);
    const auto window = Window<CardsCollectionWindow>(PopupType::CardsCollectionWindow);
    ASSERT_TRUE(window->IsShowed());
    const Node& root = window->GetNode();
    // Lists the cards in the order shown, rarity by rarity, leaving out those the filter has
    // switched off. It reads the window afresh on each call.
    const auto listed = [&] {
        List<CardType> types;
        for (const char* rarity : {"Common", "Rare", "Epic", "Legendary"}) {
            const Handle<Node> holder =
                root.Find(Format("Panel/Content/Cards/Items/{0}/Holder", rarity));
            for (const Handle<Node>& child : holder->Children())
                if (child->IsActiveSelf())
                    types.Add(child->GetComponent<CardItemWidget>()->Origin()->CardType);
        }
        return types;
    };

    const List<CardType> all = listed();
    EXPECT_EQ(all.Count(), Get::Service<CardService>()->Cards.Count());
    const Shared<Card> ledger = Get::Service<CardService>()->FindCard(Item_Ledger);
    // Where keeps the order of the list, so the first entry left is the first of its rarity on the
    // screen.
    const List<CardType> ledgerRarity = listed().Where([&](CardType type) {
        return Get::Service<CardService>()->FindCard(type)->RarityType() == ledger->RarityType();
    });
    EXPECT_EQ(ledgerRarity.First(), Item_Ledger) << "owned cards come first";

    window->ApplyFilter(CardCategory::Supervisors, true);
    EXPECT_TRUE(listed().All([](CardType type) {
        return Get::Service<CardService>()->FindCard(type)->CardTypeGroup() ==
               CardTypeGroup::Supervisor;
    }));
    // All is also true of an empty list, so the filter must be shown to leave something.
    EXPECT_FALSE(listed().IsEmpty());

    // Supervisors is still selected at this point. Ordering has nothing to offer there, so the
    // window must fall back to All instead of showing an empty tab.
    root.Find("Panel/Content/DefaultButtons/Ordering")->GetComponent<Button>()->Click();
    EXPECT_EQ(window->SelectedCategory(), CardCategory::All) << "no supervisor can be ordered";
    const List<CardType> orderable = listed();
    EXPECT_EQ(orderable.Count(), 2);
    EXPECT_TRUE(orderable.Contains(Item_Ledger) && orderable.Contains(Pet_Hen));
    EXPECT_TRUE(SetAt(root, "Panel/Content/SelectHint"));
    EXPECT_FALSE(SetAt(root, "Panel/Content/Tabs/Supervisors"));
    EXPECT_EQ(TextAt(root, "Panel/Plaque/Title"), "Order cards");

    // The first close only leaves the ordering view and brings the whole list back; the second
    // closes the window.
    window->HandleCloseButton();
    EXPECT_TRUE(window->IsShowed()) << "closing the ordering view returns to the cards";
    EXPECT_EQ(window->ViewState(), CardCollectionWindowState::Default);
    EXPECT_EQ(listed().Count(), all.Count());
    window->HandleCloseButton();
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 3));

    // Both orderable cards at their top: nothing is left to order.
    Get::Service<CardService>()->AddCardShards(Item_Ledger, 10'000);
    Get::Service<CardService>()->AddCardShards(Pet_Hen, 10'000);
    // No popup is asked for here: tokens of this type open the collection by themselves, straight
    // in its ordering state.
    ServiceEventBus::Publish(EventTokenApplied{.Type = TokenType::Piastres});
    Step(2);
    ASSERT_TRUE(window->IsShowed());
    EXPECT_EQ(window->ViewState(), CardCollectionWindowState::Ordering);
    EXPECT_TRUE(listed().IsEmpty());
    EXPECT_TRUE(SetAt(root, "Panel/Content/AllOrdered"));
    EXPECT_FALSE(SetAt(root, "Panel/Content/DefaultButtons"));
}

TEST_F(CardWindowsTest, AChestShowsWhatItMayHoldAndItsWidgetFollowsTheFreeChest) {
    const List<Shared<CardChestData>>& chests = Get::GlobalEconomy().CardChests;
    const Shared<CardChestData> common = chests.First();
    const Shared<CardChestData> legendary = chests.FirstOrDefault(
        [](const auto& chest) { return chest->RarityType == RarityType::Legendary; });
    const auto window = Window<CardChestWindow>(PopupType::CardChestWindow);
    const Node& root = window->GetNode();
    // Looks at the marker's own switch. The formatted path lives until the end of the expression,
    // long enough for the call that takes its pointer.
    const auto shown = [&](const char* marker) {
        return SetAt(root, Format("Panel/Content/{0}", marker).c_str());
    };

    window->Show();
    window->Set(common);
    EXPECT_TRUE(shown("Rarities/Common") && shown("Rarities/Rare"));
    EXPECT_FALSE(shown("Rarities/Epic") || shown("Rarities/Legendary"));
    EXPECT_TRUE(shown("Groups/Pet") && shown("Groups/Item"));
    EXPECT_FALSE(shown("Groups/Visitor") || shown("Groups/Supervisor")) << "no card pool";
    window->Set(legendary);
    EXPECT_TRUE(shown("Groups/Visitor") && shown("Groups/Supervisor"));
    EXPECT_FALSE(shown("Rarities/Common"));

    const auto plaque = root.Find("Panel/Plaque")->GetComponent<Image>();
    const Color byDefault = plaque->GetColor();
    // A bare chest with nothing but a rarity, enough to see which colour the plaque takes.
    const auto visitors = Make<CardChestData>();
    visitors->RarityType = RarityType::Visitor;
    window->Set(visitors);
    EXPECT_NE(plaque->GetColor(), byDefault) << "a rarity without a colour takes key -1's";
    EXPECT_EQ(plaque->GetColor(), *Color::Parse("#43A398"));

    List<std::string> bought;
    const SubscriptionToken token =
        ViewEventBus::Subscribe(Action<EventRequestPurchasePetChestItem>(
            this, [&](const EventRequestPurchasePetChestItem& e) { bought.Add(e.ItemId); }));
    List<int> lacking;
    const SubscriptionToken shortfall = ViewEventBus::Subscribe(
        Action<EventRequestNotEnoughCurrency>(this, [&](const EventRequestNotEnoughCurrency& e) {
            if (e.CurrencyType == CurrencyType::Hard) lacking.Add(e.CurrencyLacking);
        }));
    // Without the gems the tap asks for the missing ones; with them it buys.
    GameState::Hold(CurrencyType::Hard, static_cast<float>(legendary->Price - 5));
    window->Set(legendary);
    // Five gems short of the price, so the request names exactly 5, and no purchase is published
    // beside it.
    window->Btn_Purchase();
    EXPECT_EQ(lacking, List<int>{5});
    EXPECT_TRUE(bought.IsEmpty());
    GameState::Hold(CurrencyType::Hard, static_cast<float>(legendary->Price));
    // Holding exactly the price is enough.
    window->Btn_Purchase();
    EXPECT_EQ(bought, List<std::string>{legendary->StoreId});
    // Both handlers write into local lists, so they are taken off before those go.
    ViewEventBus::Unsubscribe(token);
    ViewEventBus::Unsubscribe(shortfall);
    window->Hide();
    ASSERT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 3));

    const Handle<Node> node = Instantiate(Resources().LoadTemplate("Cards/CardChestWidget"),
                                          Handle<Node>(&PopupManager::Instance()->GetNode()));
    const auto widget = node->GetComponent<CardChestWidget>();
    const auto price = node->Find("Price/Label")->GetComponent<Text>();
    // Set before the widget is bound, so the first text must come from the value already there;
    // the change below comes after and must be heard.
    common->IsFree.SetValue(true);
    widget->Set(common);
    EXPECT_EQ(price->GetText(), "FREE");
    common->IsFree.SetValue(false);
    EXPECT_NE(price->GetText(), "FREE") << "taking the free chest shows its price at once";
    // The widget's button buys nothing itself: it opens the chest's window with the same chest in
    // it.
    widget->Btn_Purchase();
    EXPECT_TRUE(window->IsShowed());
    EXPECT_EQ(window->Chest(), common);
}

// The shop opens at the gems over the chest's window, which must not wait beneath for the shop
// to close and then stand over the map.
TEST_F(CardWindowsTest, AChestThatSendsThePlayerToTheGemsDoesNotComeBackAfterTheShop) {
    const auto window = Window<CardChestWindow>(PopupType::CardChestWindow);
    const Shared<CardChestData> chest = Get::GlobalEconomy().CardChests.First();
    // The chest must cost something and the player must hold nothing, or the tap would open the
    // chest instead of leading to the shop.
    chest->IsFree.SetValue(false);
    GameState::Hold(CurrencyType::Hard, 0);
    window->Show();
    window->Set(chest);
    RunFor(1);
    window->Btn_Purchase();
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::ShopWindow); }, 3));
    // Leaves time for the chest's window to close under the shop.
    RunFor(1);
    EXPECT_FALSE(window->IsShowed());
    PopupManager::Instance()->HidePopupByType(PopupType::ShopWindow);
    // Time for a window still waiting beneath to come back; without it the last check would pass
    // too early.
    RunFor(1);
    EXPECT_FALSE(window->IsShowed());
}

TEST_F(CardWindowsTest, TheHudOpensTheCollectionAndATappedCardOpensItsWindow) {
    Play("tap CardsButton \n until-window CardsCollectionWindow \n tap "
         "CardsCollectionWindow/CardItem"
         " \n until-window CardWindow");
    // The card's window opens on top, and the collection stays open under it.
    EXPECT_TRUE(PopupManager::Instance()->IsPopupShowed(PopupType::CardsCollectionWindow));
}

// The samples are objects outside any function, made before a game exists. Each one therefore
// reaches for services and windows only inside its lambda.
const WindowSample ChestSample(PopupType::CardChestWindow, [] {
    const auto window =
        PopupManager::Instance()->GetPopupByType<CardChestWindow>(PopupType::CardChestWindow);
    const Shared<CardChestData> chest = Get::GlobalEconomy().CardChests.FirstOrDefault(
        [](const auto& chest) { return chest->RarityType == RarityType::Legendary; });
    // Writes to the loaded chest itself, not to a copy.
    chest->Icon = Sprite{"emoji:👑"};
    // The chest is given straight to the window, so the argument returned stays empty.
    window->Set(chest);
    return PopupArgument();
});

const WindowSample CollectionSample(PopupType::CardsCollectionWindow, [] {
    // A few owned cards, so that the sample shows owned and missing ones side by side.
    for (const CardType type : {CardType::Pet_Hen, CardType::Item_Ledger, CardType::Pet_GingerCat})
        Get::Service<CardService>()->AddCardShards(type, 3);
    GameState::Progress().SpecialCards = {"SpecialCard_Horseshoe"};
    return PopupArgument(
        CardsCollectionWindowArgs{.Pets = Get::Service<CardService>()->Cards,
                                  .SpecialCards = GameState::Progress().SpecialCards,
                                  .IsOrderingAvailable = true});
});

// The second name tells this sample from the plain one of the same window.
const WindowSample OrderingSample(PopupType::CardsCollectionWindow, "Ordering", [] {
    return PopupArgument(CardsCollectionWindowArgs{.Pets = Get::Service<CardService>()->Cards,
                                                   .State = CardCollectionWindowState::Ordering,
                                                   .IsOrderingAvailable = true});
});

const WindowSample CardWindowSample(PopupType::CardWindow, [] {
    // Gives the player tokens to order with before the card's window opens.
    Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Piastres, 100, false);
    return PopupArgument(
        Get::Service<CardService>()->FindCard(CardType::Pet_Hen)->GetPetViewOrigin());
});

const WindowSample CardsRewardSample(PopupType::CardsRewardWindow, [] {
    // The window takes its content from the claim, so there is nothing to hand over as an
    // argument.
    ServiceEventBus::Publish(EventCardChestClaim{
        .ShardPacks = {Pack(CardType::Pet_GingerCat, 3)},
        .ChestTitle = LocalizationPair("QuestLogWindow.Reward", ESheet::Interface)});
    return PopupArgument();
});

// A card the player did not have, of the longest names, one after another: a card is new only
// to its first claim. Its tag stays off the name.
const WindowSample NewCardSample(PopupType::CardsRewardWindow, "NewCard", [] {
    static constexpr CardType longest[] = {
        CardType::Item_Toolbox, CardType::Item_Postbox, CardType::Item_Cookbook,
        CardType::Item_Boots,   CardType::Item_Cordial, CardType::Item_Snowman,
        CardType::Item_Privy,   CardType::Item_Ledger,  CardType::Item_Shamrock,
        CardType::Item_Bottle,  CardType::Item_Roast,   CardType::Item_Firewood};
    // Lives on between calls, so each showing takes the next card; after the twelfth the list
    // begins again.
    static std::size_t next = 0;
    const CardType type = longest[next++ % std::size(longest)];
    // Makes the card new again even if an earlier showing has already settled it.
    Get::Service<CardService>()->FindCard(type)->IsNewPet = true;
    ServiceEventBus::Publish(EventCardChestClaim{
        .ShardPacks = {Pack(type, 3)},
        .ChestTitle = LocalizationPair("QuestLogWindow.Reward", ESheet::Interface)});
    return PopupArgument();
});

} // namespace Testing
