#include "core/events/buses.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "screens/screen_test.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_free_item_info.h"
#include "shop/model/shop_save_records.h"
#include "shop/purchase/purchase_popups.h"
#include "shop/store/iap_items_service.h"
#include "shop/widgets/bundle_promotion.h"
#include "shop/widgets/shop_item_widgets.h"
#include "shop/widgets/shop_manager_view.h"
#include "shop/widgets/ui_purchase_button.h"
#include "shop/window/shop_menu_button.h"
#include "shop/window/shop_window.h"
#include "state/income/paid_offer_service.h"
#include "state/model/events/reward_events.h"
#include "support/game_state.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Testing {
namespace {

// The unnamed namespace keeps the fixture private to this translation unit, yet the later Testing
// blocks can still use it because they stand in the same unit.
class ShopWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        // The flag is set before the game starts. A test that needs the store down has to quit,
        // clear it and start again, as changing it later would leave this start's store as it was
        // set up here.
        Settings.StoreTestMode = true;
        StartGame();
    }

    static Handle<ShopWindow> Shop() {
        return PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    }
    // Goes through the event rather than creating the window, so opening takes the game's own
    // path. The run afterwards gives the window time to appear before a test reads it. Publishing
    // again while the shop is open is allowed, and several tests do so to have it take up changed
    // state.
    void OpenShop() {
        ViewEventBus::Publish(EventOpenShop{.OpensFrom = "Test"});
        RunFor(1);
    }
    // Searches inactive nodes too, because an offer that is not on sale still has its view, and
    // tests need it to check that it is hidden. The first view of the type wins. With no match the
    // handle is empty, so a caller has to be sure of the type or assert the result before using
    // it.
    static Handle<ShopManagerView> Manager(ManagerOfferType type) {
        for (const auto& view :
             Shop()->GetNode().GetComponentsBelow<ShopManagerView>(Inactive::Include))
            if (view->Type == type) return view;
        return {};
    }
    // Counts over the calls the kit has recorded so far, so a test that asks about one step must
    // compare with an earlier count. The event's name is the first argument, and std::get throws
    // if that argument holds another type than a string.
    static int Sent(const std::string& event) {
        return GameState::Kit()
            .CallsOf("LogAnalyticsEvent")
            .Where([&](const KitCall& call) {
                return std::get<std::string>(call.Arguments[0]) == event;
            })
            .Count();
    }
};

} // namespace

TEST_F(ShopWindowTest, TheGemsPlusOfTheHudOpensTheShopAtItsGemsWhereAPackIsBought) {
    // Starting from 5 makes the result below exact: 65 means that the pack added 60, once.
    GameState::Hold(CurrencyType::Hard, 5);
    // The coins' "+" leads to the same place.
    Play("tap Coins/Plus \n until-window ShopWindow \n back \n wait 1");
    Play("tap Gems/Plus \n until-window ShopWindow \n wait 1 \n tap GemPacks/Buy \n wait 1");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 65);
    EXPECT_EQ(GameState::Session().ShopPurchasedItems, List<std::string>{"gems_pouch"});
    // One opening came from the coins and one from the gems. The purchase in between must not
    // count as a third.
    EXPECT_EQ(Sent("ShopOpen"), 2);
    EXPECT_FALSE(GameState::IsShown(PopupType::IapConnectionPopup));

    // The packs' tags stand above them in full, not cut by the top of the page.
    const Rect page = Shop()->GetNode().Find("Page")->GetComponent<RectTransform>()->ScreenRect();
    int tags = 0;
    for (const Handle<BundlePromotion>& tag :
         Shop()->GetNode().Find("GemPacks")->GetComponentsBelow<BundlePromotion>()) {
        const Rect rect = RectTransform::Of(tag->GetNode()).ScreenRect();
        ++tags;
        // Both edges are checked, so a tag that sticks out at the top or at the bottom of the page
        // fails, and the message names the tag and the heights.
        EXPECT_TRUE(page.Min().y <= rect.Min().y && rect.Max().y <= page.Max().y)
            << tag->GetNode().Path() << " from " << rect.Min().y << " to " << rect.Max().y
            << ", the page from " << page.Min().y << " to " << page.Max().y;
    }
    // Without this the loop above would pass when it found no tag at all.
    EXPECT_GT(tags, 0);

    // The gems' jump is lit.
    const auto buttons = Shop()->GetNode().GetComponentsBelow<ShopMenuButton>();
    // A button holds a collection of section types, so the one for the gems is found by what it
    // contains and not by its place in the row.
    EXPECT_TRUE(
        buttons
            .FirstOrDefault([](const auto& b) { return b->Types().Contains(ShopBarType::Gems); })
            ->IsSelected());
}

TEST_F(ShopWindowTest, OpeningWhileTheStoreIsDownStartsItAgainAndShowsTheWaitingPrices) {
    // The start made by SetUp had the store in test mode. The game is ended and started again so
    // that the whole run, from its beginning, has a store that does not sell.
    Quit();
    Settings.StoreTestMode = false;
    StartGame();
    // The open bundle is what puts the double profit manager on sale. It is added before the shop
    // opens, so the manager's refused price can be checked below.
    GameState::Progress().ActiveIapsModel.Add(
        Make<ActiveIapModel>("manager_double_profit", 0, false));
    OpenShop();
    ASSERT_TRUE(GameState::IsShown(PopupType::ShopWindow));
    // Counted before this test asks for InitializeStorePurchasing itself, so the second call
    // cannot come from that request.
    EXPECT_EQ(Outside<StoreStandIn>().CallsOf("Initialize").Count(), 2);
    const auto loading = Shop()
                             ->GetNode()
                             .GetComponentBelow<ShopIAPCurrencyWidget>()
                             ->GetNode()
                             .GetComponentsBelow<Button>();
    EXPECT_TRUE(loading.IsEmpty()) << "the price waits for the store";
    // The store has answered that it sells nothing now, which the packs say instead of spinning.
    const Handle<Node> waiting =
        Shop()->GetNode().GetComponentBelow<ShopIAPCurrencyWidget>()->GetNode().Find("Loading");
    // The notice is a sibling of the spinner, so it is reached through the parent. The handle is
    // kept, since the end of the test checks that this same node goes away.
    const Handle<Node> refused = waiting->Parent()->Find("Unavailable");
    EXPECT_FALSE(waiting->IsActiveSelf());
    ASSERT_TRUE(refused && refused->IsActiveSelf());
    EXPECT_EQ(refused->GetComponent<Text>()->GetText(),
              Lang::Get("Shop.NotForSale", ESheet::Interface));
    // A manager for money says the same, in place of a price that a tap could not pay.
    const auto manager = Manager(ManagerOfferType::DoubleProfitRegular);
    ASSERT_TRUE(manager->Object->IsActiveSelf());
    // Asks for the whole hierarchy, because the button may be hidden by a parent while its own
    // flag is still on.
    EXPECT_FALSE(manager->PurchaseButton->GetNode().IsActiveInHierarchy());
    const Handle<Node> managerRefused = manager->GetNode().Find("Unavailable");
    ASSERT_TRUE(managerRefused);
    EXPECT_TRUE(managerRefused->IsActiveInHierarchy());

    // The store must be able to sell before it is asked to initialize again, or the second answer
    // would be the same refusal. The shop stays open all through, so the checks that follow prove
    // that prices reach a window already on screen.
    Outside<StoreStandIn>().TestMode = true;
    Get::Service<IapItemsService>()->InitializeStorePurchasing();
    RunFor(1);
    const auto pack = Shop()->GetNode().GetComponentBelow<ShopIAPCurrencyWidget>();
    // The currency and the amount are joined by a no-break space. An ordinary space looks the same
    // in a failure message but would not compare equal.
    EXPECT_EQ(
        pack->GetNode().GetComponentBelow<Button>()->GetNode().GetComponentBelow<Text>()->GetText(),
        "USD\u00A00.99");
    // These are the handles taken while the store was down, so the views have to be updated in
    // place and not merely replaced by new ones.
    EXPECT_FALSE(refused->IsActiveSelf());
    EXPECT_TRUE(manager->PurchaseButton->GetNode().IsActiveInHierarchy());
    EXPECT_FALSE(managerRefused->IsActiveInHierarchy());
}

// The words that stand for a manager's price while the store sells nothing take no more room
// than the price does, on two lines where they need them, so the manager's name keeps its line:
// "Não dá para comprar agora" and "No se puede comprar ahora" pushed "Gerente noturno" and
// "Adiós a los vídeos" onto two, and their details onto four.
TEST_F(ShopWindowTest, WithTheStoreDownEachManagersNameKeepsItsLineInEveryLanguage) {
    Quit();
    Settings.StoreTestMode = false;
    StartGame();
    OpenShop();
    for (const auto& [language, locale] : DeviceLanguages) {
        // The language changes under an open shop, so the layout has to be measured again each
        // time. The short run that follows lets the new texts settle before their lines are
        // counted.
        PlayOnDeviceOf(language, locale);
        RunFor(0.5f);
        const auto managers = Shop()->GetNode().GetComponentsBelow<ShopManagerView>();
        // Guards the loop below, which would prove little if only one or two managers were found.
        ASSERT_GE(managers.Count(), 3) << NameOf(language);
        for (const Handle<ShopManagerView>& manager : managers) {
            const Handle<Text> name = manager->GetNode().Find("Texts/Label")->GetComponent<Text>();
            const Handle<Node> refused = manager->GetNode().Find("Unavailable");
            // The words are measured only if they are really on screen, as a hidden text would say
            // nothing about the room they take beside the name.
            ASSERT_TRUE(refused->IsActiveInHierarchy()) << name->PlainText();
            const Handle<Text> words = refused->GetComponent<Text>();
            const std::string what = Format("{0}: \"{1}\" beside \"{2}\"", NameOf(language),
                                            name->PlainText(), words->PlainText());
            // Three limits work together: the name stays on one line, the words fit their box, and
            // they use at most two lines. Dropping any one would let a long translation pass by
            // overflowing or by squeezing its neighbour.
            EXPECT_EQ(name->Block().LineCount, 1) << what;
            EXPECT_TRUE(words->Fits()) << what;
            EXPECT_LE(words->Block().LineCount, 2) << what;
        }
    }
    PlayOnDeviceOf(LanguageCode::EN, "en-US");
}

TEST_F(ShopWindowTest, AManagerOfferShowsWhileItIsOpenOrBought) {
    struct Case {
        bool IsOpen;
        bool IsBought;
        bool Shown;
    };
    OpenShop();
    // The bought case has to come last, because the check after the loop relies on the offer still
    // being owned. The expected visibility is open or bought: neither gives hidden, and either one
    // alone gives shown.
    for (const Case c :
         {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(Format("{0} {1}", c.IsOpen, c.IsBought));
        auto& bundles = GameState::Progress().ActiveIapsModel;
        // Both sources are emptied in every round, so a case does not inherit the open bundle or
        // the owned offer of the one before.
        bundles.Clear();
        if (c.IsOpen) bundles.Add(Make<ActiveIapModel>("manager_double_profit", 0, false));
        auto& owned = Get::ViewVars().ActiveManagerOffers;
        owned.Edit().Clear();
        if (c.IsBought) owned.Edit().Add(ManagerOfferType::DoubleProfitRegular);
        // Raised after both edits, so listeners see the finished list and not the moment when it
        // was empty.
        owned.ForceEvent();

        const auto view = Manager(ManagerOfferType::DoubleProfitRegular);
        view->UpdateView();
        EXPECT_EQ(view->Object->IsActiveSelf(), c.Shown);
        EXPECT_EQ(view->PurchasedImage->IsActiveSelf(), c.IsBought);
        // An owned offer stays visible but cannot be bought twice. Of the three cases only the
        // open and unbought one, true and not false, expects the button.
        EXPECT_EQ(view->PurchaseButton->GetNode().IsActiveInHierarchy(), c.Shown && !c.IsBought);
        if (c.IsOpen) EXPECT_EQ(view->PriceText->GetText(), "USD\u00A09.99");
    }
    // A bought offer goes behind those still for sale.
    EXPECT_EQ(&Manager(ManagerOfferType::DoubleProfitRegular)->GetNode(),
              Manager(ManagerOfferType::DoubleProfitRegular)
                  ->GetNode()
                  .Parent()
                  ->Children()
                  .Last()
                  .Get());
}

// A bought manager is hired; the end of the videos, which stands among them, is bought, as it
// reads in every language ("Куплено" beside "Без видео", not "Нанят").
TEST_F(ShopWindowTest, ABoughtOfferSaysWhatBuyingItMade) {
    // The ads offer appears in two languages, because its word has to differ from a manager's in
    // both, while the manager is checked in English alone.
    const std::tuple<LanguageCode, ManagerOfferType, const char*> cases[] = {
        {LanguageCode::EN, ManagerOfferType::DoubleProfitRegular, "Hired"},
        {LanguageCode::EN, ManagerOfferType::AdsOff, "Bought"},
        {LanguageCode::RU, ManagerOfferType::AdsOff, "Куплено"}};
    OpenShop();
    auto& owned = Get::ViewVars().ActiveManagerOffers;
    owned.Edit().Add(ManagerOfferType::DoubleProfitRegular);
    owned.Edit().Add(ManagerOfferType::AdsOff);
    owned.ForceEvent();
    for (const auto& [language, type, tag] : cases) {
        Get::LocalizationUtils().SetLanguage(language);
        // The language change is given time to spread before the view is refreshed and its tag
        // read.
        RunFor(1);
        const auto view = Manager(type);
        view->UpdateView();
        ASSERT_TRUE(view->PurchasedImage->IsActiveSelf()) << NameOf(type);
        EXPECT_EQ(view->PurchasedImage->GetComponentsBelow<Text>(Inactive::Include)[0]->GetText(),
                  tag)
            << NameOf(language) << " " << NameOf(type);
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

// The HUD offers a new game's managers, and each of its buttons leads to a manager on sale.
TEST_F(ShopWindowTest, TheHudsManagersAreOnSaleInTheShop) {
    RunFor(3);
    for (const auto& [button, type] :
         {std::pair{"DoubleProfitManager", ManagerOfferType::DoubleProfitRegular},
          std::pair{"OfflineIncomeManager", ManagerOfferType::ExtendedOfflineIncomeRegular},
          std::pair{"AdsOffManager", ManagerOfferType::AdsOff}}) {
        SCOPED_TRACE(button);
        // The carousel shows one manager at a time.
        for (int turn = 0; turn < 30 && !GameState::IsShown(PopupType::ShopWindow); ++turn) {
            try {
                Play(Format("tap {0} \n wait 1", button));
            } catch (...) {
                RunFor(1);
            }
        }
        // Tells a successful tap from 30 turns used up, as the loop ends quietly in both cases.
        ASSERT_TRUE(GameState::IsShown(PopupType::ShopWindow));
        RunFor(1);
        const auto view = Manager(type);
        EXPECT_TRUE(view->Object->IsActiveInHierarchy());
        EXPECT_TRUE(view->PurchaseButton->GetNode().IsActiveSelf());
        // The shop must be closed before the next button. Otherwise the retry loop would find it
        // already shown, tap nothing and check the next manager in a shop that its button never
        // opened.
        Play("back \n wait 1");
    }
}

// Each event inn sells its own managers, on sale from the start; the weekly ones ask before they
// are hired late in an event. Bought, a manager pays its bonus in the inns of its kind only.
TEST_F(ShopWindowTest, TheManagersOfAnEventInnAreOnSaleThereAndWorkThere) {
    using enum ManagerOfferType;
    using enum LocationType;
    // Pairs each offer with the one kind of inn that sells it. A new event manager needs a row
    // here to be covered.
    const List<std::pair<ManagerOfferType, LocationType>> managers{
        {DoubleProfitBrewery, BreweryEvent},
        {ExtendedOfflineIncomeBrewery, BreweryEvent},
        {DoubleProfitBreweryConsumable, BreweryEvent},
        {ExtendedOfflineIncomeBreweryConsumable, BreweryEvent},
        {DoubleProfitFishing, FishingEvent},
        {ExtendedOfflineIncomeFishing, FishingEvent},
        {FishPoolManager, FishingEvent},
        {DoubleProfitFishingConsumable, FishingEvent},
        {ExtendedOfflineIncomeFishingConsumable, FishingEvent},
        {FishPoolManagerConsumable, FishingEvent},
        {DoubleProfitChocolate, ChocolateEvent},
        {ExtendedOfflineIncomeChocolate, ChocolateEvent},
        {DoubleProfitWizardry, WizardryEvent},
        {ExtendedOfflineIncomeWizardry, WizardryEvent}};
    OpenShop();
    for (const auto& [type, where] : managers) {
        SCOPED_TRACE(NameOf(type));
        const auto view = Manager(type);
        ASSERT_TRUE(view);
        // The cast gives an empty handle for a plain manager view, so this ties the kind of view
        // to the offer's name in both directions: a weekly offer must have the consumable view,
        // and a lasting one must not.
        EXPECT_EQ(static_cast<bool>(view.As<ShopConsumableManagerView>()),
                  Contains(NameOf(type), "Consumable"));
        // Every offer is tried in the regular inn and then in its own. DoubleProfitBrewery, for
        // example, must be hidden in Regular and shown in BreweryEvent.
        for (const LocationType here : {Regular, where}) {
            Get::ViewVars().CurrentLocationType.SetValue(here);
            view->UpdateView();
            EXPECT_EQ(view->Object->IsActiveSelf(), here == where);
        }
    }
    // The loop ends in an event inn, so the regular one is put back before the purchases are
    // tried.
    Get::ViewVars().CurrentLocationType.SetValue(Regular);

    const auto offers = Get::Service<PaidOfferService>();
    // Announces the purchases directly on the service bus, so no store or price is involved. One
    // offer is lasting and one weekly, and both must turn on the bonus of their kind in the
    // fishing inn.
    ServiceEventBus::Publish(EventPaidOfferPurchased{.Offer = DoubleProfitFishing});
    ServiceEventBus::Publish(EventPaidOfferPurchased{.Offer = FishPoolManagerConsumable});
    EXPECT_TRUE(offers->IsManagerOfferActive(ManagerOfferBonusType::DoubleProfit, FishingEvent));
    EXPECT_TRUE(offers->IsManagerOfferActive(ManagerOfferBonusType::FishPoolManager, FishingEvent));
    // The same bonus is asked for in two inns where nothing was bought, which shows that the
    // purchase is kept by place and not only by bonus.
    EXPECT_FALSE(offers->IsManagerOfferActive(ManagerOfferBonusType::DoubleProfit, Regular));
    EXPECT_FALSE(offers->IsManagerOfferActive(ManagerOfferBonusType::DoubleProfit, BreweryEvent));
}

// The season pass shows at the top of the shop once the player has two stars, and leads to its
// window.
// An event manager bought late is warned of with the event's time left written as a duration in
// the sentence, "Das Fest endet in 5 h 10 min", not as a countdown's "05 h 10 min".
TEST_F(ShopWindowTest, TheLateEventManagersWarningWritesTheTimeLeftAsADuration) {
    // The parts of a duration are joined by no-break spaces so that it cannot wrap in the middle.
    // They are spelled out here because they cannot be told from ordinary spaces in the source.
    const std::string nb = "\u00A0";
    const std::string hoursAndMinutes = "5" + nb + "h" + nb + "10" + nb + "min";
    const std::pair<LanguageCode, std::string> cases[] = {
        {LanguageCode::EN, "5h" + nb + "10m"},
        {LanguageCode::DE, hoursAndMinutes},
        {LanguageCode::ES, hoursAndMinutes},
        {LanguageCode::FR, hoursAndMinutes},
        {LanguageCode::IT, hoursAndMinutes},
        {LanguageCode::JA, "5時間10分"},
        {LanguageCode::KO, "5시간" + nb + "10분"},
        {LanguageCode::PL, hoursAndMinutes},
        {LanguageCode::PT_BR, hoursAndMinutes},
        {LanguageCode::RU, "5" + nb + "ч" + nb + "10" + nb + "мин"}};
    auto brewery = Make<EventLocationItemViewOrigin>("EventBrewery");
    brewery->LocationType = LocationType::BreweryEvent;
    brewery->EventLocationTotalDuration = 7 * 86'400;
    // Gives 18,600 seconds, or 5 hours and 10 minutes, out of 604,800 for the whole week, so the
    // event is near its end and the purchase asks first. The single-digit hour is what would show
    // up a padded countdown.
    brewery->EventLocationLeftSeconds = 5 * 3'600 + 10 * 60;
    Get::ViewVars().EventLocations.SetValue({brewery});
    OpenShop();
    const auto view = Manager(ManagerOfferType::DoubleProfitBreweryConsumable);
    ASSERT_TRUE(view);
    for (const auto& [language, timeLeft] : cases) {
        SCOPED_TRACE(NameOf(language));
        Get::LocalizationUtils().SetLanguage(language);
        // Calls the button's handler directly, so the test need not scroll to the manager in each
        // language.
        view->Btn_PurchaseManager();
        RunFor(1);
        const auto confirm = PopupManager::Instance()->GetPopupByType(PopupType::ConfirmWindow);
        ASSERT_TRUE(confirm->IsShowed());
        const std::string warning =
            confirm->Root().Find("Content/Description")->GetComponent<Text>()->PlainText();
        EXPECT_THAT(warning, testing::HasSubstr(timeLeft));
        // Looks for a zero that begins a number and is followed by another digit. "05" matches,
        // while "10" does not, because its zero comes after a digit.
        EXPECT_THAT(warning, testing::Not(testing::ContainsRegex("(^|[^0-9])0[0-9]")));
        // The popup is closed and given time to go, so the next language has to build its own
        // warning and the old text is not read again.
        confirm->Hide();
        RunFor(1);
    }
}

TEST_F(ShopWindowTest, TheSeasonPassShowsOnceThePlayerHasComeSomeWay) {
    OpenShop();
    EXPECT_EQ(Get::ViewVars().GlobalLocationStars.Value(), 0);
    // With no stars the button cannot be reached, and Play reports that by throwing. The same tap
    // succeeds further down, so the throw is not due to a wrong path.
    EXPECT_ANY_THROW(Play("tap ShopWindow/SeasonPass/Open"));
    Get::ViewVars().GlobalLocationStars.SetValue(2);
    OpenShop();
    Play("tap ShopWindow/SeasonPass/Open \n until-window AllHartholdPassWindow");
}

TEST_F(ShopWindowTest, AHiddenSectionIsNotScrolledToAndTheJumpTriesItsNextChoice) {
    // No bundle is open, so their sections are hidden.
    GameState::Progress().ActiveIapsModel.Clear();
    OpenShop();
    ShopWindow& shop = *Shop();
    // The result says whether the section could be scrolled to, which lets a caller with several
    // choices go on to the next. The gems, which need no open bundle, show the successful case.
    EXPECT_FALSE(shop.ScrollToBar(ShopBarType::Managers));
    EXPECT_FALSE(shop.ScrollToBar(ShopBarType::BundlesTimeLimited));
    EXPECT_TRUE(shop.ScrollToBar(ShopBarType::Gems));
    RunFor(1);

    // The section being read is reported once, however often the page moves within it.
    const int reported = Sent("ShopTabView");
    // There has to be a first report, or the equality below would also hold for a shop that never
    // reports anything.
    EXPECT_GE(reported, 1);
    shop.OnContentValueChanged();
    shop.OnContentValueChanged();
    EXPECT_EQ(Sent("ShopTabView"), reported);
}

TEST_F(ShopWindowTest, AFreeItemIsClaimedOnceThroughItsRequest) {
    OpenShop();
    // The item is kept as a shared handle, since the test changes it again after the shop has been
    // given it.
    auto item = Make<ShopFreeItemInfo>();
    item->StoreId = "JoinDiscordReward";
    item->Description = {"Shop.Section.Free", ESheet::Interface};
    item->Reward->HardCurrency->SetAmount(25);
    Get::ViewVars().FreeShopItems.SetValue({item});
    RunFor(1);

    // Stands in for the listener that would grant the item and only records the id. The tap is
    // therefore shown to send a request, and claiming stays a separate step that the test makes by
    // hand.
    struct Claims : EventSubscriber {
        Claims() {
            SubscribeOnView<EventRequestClaimShopFreeItem>(
                [this](const EventRequestClaimShopFreeItem& e) { Claimed = e.StoreId; });
        }
        std::string Claimed;
    } claims;
    Play("tap FreeItems/Claim");
    EXPECT_EQ(claims.Claimed, "JoinDiscordReward");
    EXPECT_EQ(item->GemsCount(), 25);

    // The flag is changed inside an item already in the list, which the list itself cannot notice.
    // Only the forced event makes the tile draw again, now without a button.
    item->IsClaimed = true;
    Get::ViewVars().FreeShopItems.ForceEvent();
    const auto tile = Shop()->GetNode().GetComponentBelow<ShopFreeItemWidget>();
    EXPECT_FALSE(tile->GetNode().GetComponentBelow<Button>());
}

} // namespace Testing

namespace Testing {

TEST_F(ShopWindowTest, ARestoreNeedsAStoreThatCanRestore) {
    Get::ViewVars().IsIapRestoreAvailable.SetValue(false);
    // Without bundles the button is on the first page.
    GameState::Progress().ActiveIapsModel.Clear();
    OpenShop();
    const auto restore = Shop()->GetNode().GetComponentBelow<PurchaseRestoreButton>();
    const auto button = restore->GetNode().GetComponent<Button>();
    EXPECT_FALSE(button->IsInteractable());
    // Calls the handler past the disabled button, so the handler has to refuse on its own as well.
    // If it went ahead, the loading popup would appear.
    restore->Btn_RestorePurchases();
    EXPECT_FALSE(GameState::IsShown(PopupType::GenericLoadingPopup));

    // The shop is still open, so the button has to follow the variable without a new opening.
    Get::ViewVars().IsIapRestoreAvailable.SetValue(true);
    EXPECT_TRUE(button->IsInteractable());
    // The restore button closes the page.
    Play("drag 540 1600 540 200 \n drag 540 1600 540 200 \n drag 540 1600 540 200 \n wait 1");
    Play("tap Restore \n wait 1");
    // The earlier refused attempt must not have reached the store, so one call is expected in all
    // and it belongs to this tap.
    EXPECT_EQ(Outside<StoreStandIn>().CallsOf("RestoreTransactions").Count(), 1);
    EXPECT_TRUE(GameState::IsShown(PopupType::OperationFailedPopup));
}

TEST_F(ShopWindowTest, AChangedSubscriptionRefreshesTheOpenShopWithoutReportingItAgain) {
    OpenShop();
    Get::ViewVars().SubscriptionViewOrigins.ForceEvent();
    RunFor(1);
    EXPECT_TRUE(GameState::IsShown(PopupType::ShopWindow));
    EXPECT_EQ(Sent("ShopOpen"), 1);
    // A refresh that added packs without removing the old ones would raise this count.
    EXPECT_EQ(Shop()->GetNode().GetComponentsBelow<ShopIAPCurrencyWidget>().Count(), 6);
}

} // namespace Testing

#include "cards/ui/card_chest_widget.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "core/time/network_time_helper.h"
#include "shop/daily/daily_boost_bars.h"
#include "shop/daily/daily_boost_services.h"
#include "shop/model/shop_args.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/global_economy.h"
#include "support/window_samples.h"

namespace Testing {

// The shop as it is opened, and with the chests of the balance on sale.
const WindowSample ShopAsOpened(PopupType::ShopWindow,
                                [] { return PopupArgument(MakeDailyBoostShopArgs()); });
// Named, to tell it from the plain sample of the same popup. The icons are written into the
// balance's own chest objects, chosen by rarity, and this is done before the list is published so
// that widgets made from it find an icon.
const WindowSample ShopWithChests(PopupType::ShopWindow, "Chests", [] {
    const List<Shared<CardChestData>>& chests = Get::GlobalEconomy().CardChests;
    for (const Shared<CardChestData>& chest : chests)
        chest->Icon = IconOf(Get::Settings().IconSettings->PetChestIcons, chest->RarityType);
    Get::ViewVars().CardChestDataItems.SetValue(chests);
    return PopupArgument(MakeDailyBoostShopArgs());
});

TEST_F(ShopWindowTest, TheFreeSectionGivesTodaysGemsOnceAndLeadsToTheStamps) {
    // The daily gifts wait for the trusted time, which comes a moment after the start.
    ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    OpenShop();
    const Handle<Node> root(&Shop()->GetNode());
    // Looks in the window opened first. After the restart that window belongs to the ended run, so
    // the later checks use the label helper instead, which asks for the current shop each time.
    const auto shown = [&](const char* name) { return root->Find(name)->IsActiveInHierarchy(); };
    ASSERT_TRUE(Get::ViewVars().DailyBonusOfferAvailable.Value());
    EXPECT_TRUE(shown("DailyGems"));
    EXPECT_FALSE(shown("DailyGemsTaken"));
    const auto label = [](const char* row) {
        return Shop()->GetNode().Find(row)->Find("Texts/Label")->GetComponent<Text>()->GetText();
    };
    EXPECT_THAT(label("DailyGems"), testing::StartsWith("Today's gift: <sprite=3> "));
    const float before = GameState::Held(CurrencyType::Hard);
    Play("tap DailyGems/Base \n wait 1");
    EXPECT_GT(GameState::Held(CurrencyType::Hard), before);
    EXPECT_FALSE(shown("DailyGems"));
    EXPECT_TRUE(shown("DailyGemsTaken"));
    // The gift taken still says what it gave.
    const int gems = static_cast<int>(GameState::Held(CurrencyType::Hard) - before);
    EXPECT_EQ(root->Find("DailyGemsTaken/Texts/Label")->GetComponent<Text>()->GetText(),
              Format("Taken today: <sprite=3> {0}", gems));
    // And so it does in the next run, when the row wakes already taken.
    Restart();
    ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    OpenShop();
    EXPECT_EQ(label("DailyGemsTaken"), Format("Taken today: <sprite=3> {0}", gems));
    Play("back \n wait 0.5");
    OpenShop();

    Play("tap DailyReward/Base \n until-window StampCardWindow");
    EXPECT_TRUE(GameState::IsShown(PopupType::StampCardWindow));
}

TEST_F(ShopWindowTest, TheBoostBarsShowWhatTheShopIsOpenedWithAndABoughtGroupWaitsForTomorrow) {
    // Enough gems to buy the boost, so the purchase further down is not stopped for want of money.
    GameState::Hold(CurrencyType::Hard, 100);
    OpenShop();
    const auto bar = Shop()->GetNode().GetComponentBelow<DailyIncomeBoostBar>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->CurrentState);
    EXPECT_FALSE(Shop()
                     ->GetNode()
                     .GetComponentBelow<ResourceBoostBar>(Inactive::Include)
                     ->GetNode()
                     .IsActiveSelf())
        << "no production boosts in a regular inn";

    // Requests the first boost of the balance directly, but the purchase still waits for the
    // player's Yes in the confirmation.
    ViewEventBus::Publish(
        EventRequestPurchaseDailyBoost{.Data = Get::GlobalEconomy().DailyIncomeBoostDataList[0]});
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 0.5");
    // Publishing the opening again makes the shop take new arguments, and the handle taken earlier
    // then shows the closed state.
    OpenShop();
    EXPECT_FALSE(bar->CurrentState);
}

TEST_F(ShopWindowTest, AnOpenBoostLooksPayableOnlyWhenThePlayerCanPay) {
    // Counts grey buttons in the income bar alone, so other purchase buttons in the shop do not
    // disturb the numbers.
    const auto greyButtons = [] {
        int grey = 0;
        for (const auto& button : Shop()
                                      ->GetNode()
                                      .GetComponentBelow<DailyIncomeBoostBar>()
                                      ->GetNode()
                                      .GetComponentsBelow<UIPurchaseButton>())
            grey += button->Image()->IsGrey() ? 1 : 0;
        return grey;
    };
    // With 0 gems all three buttons are grey, and with 100 none is. The bar itself counts as open
    // both times, which keeps being unable to pay apart from having bought already.
    for (const auto& [gems, grey] : {std::pair{0, 3}, std::pair{100, 0}}) {
        SCOPED_TRACE(gems);
        GameState::Hold(CurrencyType::Hard, gems);
        OpenShop();
        EXPECT_TRUE(Shop()->GetNode().GetComponentBelow<DailyIncomeBoostBar>()->CurrentState);
        EXPECT_EQ(greyButtons(), grey);
        // Closes the shop so that the next amount is read by a fresh opening.
        Play("back \n wait 1");
    }
}

TEST_F(ShopWindowTest, OnlyTheBasicChestsAndTheSpecialChestAreShown) {
    OpenShop();
    const auto chest = [](RarityType rarity) {
        auto data = Make<CardChestData>();
        data->RarityType = rarity;
        data->StoreId = Format("chest_{0}", static_cast<int>(rarity));
        data->Price = 10;
        return data;
    };
    // Kept in a variable so that the special place can be checked for this very chest and not just
    // for its rarity.
    const auto special = chest(RarityType::NewYear);
    // The wanted chests are mixed with a legendary and a second seasonal one. Of the six, three
    // must reach the grid, one the special place, and the remaining two neither.
    Get::ViewVars().CardChestDataItems.SetValue(
        {chest(RarityType::Common), chest(RarityType::Legendary), chest(RarityType::Rare), special,
         chest(RarityType::Epic), chest(RarityType::Halloween)});
    RunFor(1);
    const Handle<Node> root(&Shop()->GetNode());
    const auto grid = root->Find("Chests")->GetComponentsBelow<CardChestWidget>();
    ASSERT_EQ(grid.Count(), 3);
    // Compares the whole list, so the order on screen is checked along with the choice.
    EXPECT_EQ(grid.Select([](const auto& w) { return w->Chest()->RarityType; }),
              (List<RarityType>{RarityType::Common, RarityType::Rare, RarityType::Epic}));
    const auto specialWidget = root->Find("SpecialChest")->GetComponent<CardChestWidget>();
    EXPECT_TRUE(specialWidget->GetNode().IsActiveInHierarchy());
    EXPECT_EQ(specialWidget->Chest(), special);
    EXPECT_TRUE(Shop()->ScrollToBar(ShopBarType::Chest));

    // An empty list must hide the section again, and with it the jump that succeeded a moment
    // before.
    Get::ViewVars().CardChestDataItems.SetValue({});
    RunFor(1);
    EXPECT_FALSE(root->Find("ChestsSection")->IsActiveSelf());
    EXPECT_FALSE(Shop()->ScrollToBar(ShopBarType::Chest));
}

} // namespace Testing
