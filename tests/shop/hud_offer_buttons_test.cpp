/*
 * Drives the offer buttons of the running HUD by writing the shared view variables and reading
 * back what the button group then holds. The fixture starts a game and empties the weekly offers
 * and cards, after which a test sets its own bundles, offers or cards and looks at the buttons,
 * their countdowns and what a press does. Expected countdown texts are worked out from an end time
 * and the clock at the moment of the check, so a test pins when an offer ends and not how the time
 * is worded. Moving the clock and letting frames run are separate steps, and a countdown check
 * needs both.
 */
#include "core/events/buses.h"
#include "core/settings/bundle_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "screens/hud/ingame_hud.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/model/triple_rewards_card_view_origin.h"
#include "shop/weekly/weekly_offer_view_origin.h"
#include "shop/widgets/marketing_button_group.h"
#include "shop/window/shop_window.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Testing {
namespace {

// The minutes are the text of a Time close condition: "90" ends the bundle 5400 seconds after its
// start. An empty text adds no condition at all, which makes an offer without a countdown.
Shared<IapEconomyData> Timed(const std::string& id, const std::string& minutes = "90") {
    auto entry = Make<IapEconomyData>();
    entry->StoreId = id;
    entry->IsActive = true;
    entry->BundleType = BundleType::TimeLimited;
    if (!minutes.empty()) entry->CloseConditions.Add({CloseConditionType::Time, minutes});
    return entry;
}

class HudOfferButtonsTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // No weekly offer or card on sale, so that each test sees only its own buttons.
        Get::ViewVars().WeeklyOfferViewOrigins.SetValue({});
        Get::ViewVars().TripleRewardsCardViewOrigins.SetValue({});
    }

    // Looked up afresh at each call, so a test holds no reference of its own to the group.
    // Inactive nodes are searched too, so the group is found even while it is hidden. The HUD
    // popup has to exist, so the game must have been started.
    static MarketingButtonGroup& Group() {
        return *PopupManager::Instance()
                    ->GetPopupByType(PopupType::IngameHud)
                    .As<IngameHud>()
                    ->GetNode()
                    .GetComponentBelow<MarketingButtonGroup>(Inactive::Include);
    }
    // Replaces the whole set of open bundles, so a second call drops what the first one offered.
    // The entries share one start time, which leaves the order in which they are added as the only
    // thing that tells an earlier bundle from a later one.
    static void Offer(const List<Shared<IapEconomyData>>& entries, int start) {
        const auto open = Make<OpenBundles>();
        for (const auto& entry : entries)
            open->Set(entry, Make<ActiveIapModel>(entry->StoreId, start, false));
        Get::ViewVars().Bundles.SetValue(open);
    }
    // Keeps the order in which the group holds its buttons, so comparing the list with an expected
    // one checks the order as well as the ids.
    static List<std::string> BundleButtonIds() {
        List<std::string> ids;
        for (const auto& [id, button] : Group().BundleButtons()) ids.Add(id);
        return ids;
    }
    // Reads the clock when called: compare the result with a label in the same step, before time
    // moves on, or the two may differ by a second.
    static std::string Left(int unixEnd) {
        return TimeSpanUtils::TimeSpanToHhMmLocalized(DateTimeUtils::UnixTimeToDateTime(unixEnd) -
                                                      DateTime::UtcNow());
    }
    // Depends on the button's node having a child at the path Timer/Label, so renaming either node
    // in the template breaks each countdown check here.
    static Text& TimerOf(const Handle<OfferWithTimeButton>& button) {
        return *button->GetNode().Find("Timer/Label")->GetComponent<Text>();
    }
};

} // namespace

TEST_F(HudOfferButtonsTest, TheLatestTwoTimedBundlesGetButtonsAndAGroupKeepsItsHighestRanked) {
    struct Case {
        const char* Name;
        List<std::string> Added;
        List<std::string> Group;
        List<std::string> Shown;
    };
    // Without a group, a, b and c leave c and b: the newest comes first and the oldest gets no
    // button. With the group ranked a before b, the order of adding matters: a and then b leaves a
    // alone, while b and then a leaves both, with a in front.
    const Case cases[] = {
        {"ungrouped", {"a", "b", "c"}, {}, {"c", "b"}},
        {"higher ranked added first", {"a", "b"}, {"a", "b"}, {"a"}},
        {"lower ranked added first", {"b", "a"}, {"a", "b"}, {"a", "b"}},
    };
    // A reference to the game's own settings, not a copy, which is why each case clears the list
    // first. The last case's group of a and b is still set for the check after the loop, whose ids
    // are not in it.
    auto& groups = Get::Settings().BundleSettings->BundleHudButtonsGroupList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        groups.Clear();
        if (!c.Group.IsEmpty()) groups.Add({.BundleHudButtonsGroup = c.Group});
        List<Shared<IapEconomyData>> entries;
        for (const std::string& id : c.Added) entries.Add(Timed(id));
        Offer(entries, DateTimeUtils::GetCurrentTime());
        EXPECT_EQ(BundleButtonIds(), c.Shown);
    }
    // Without a clock, of another kind, or for another kind of location: no button.
    auto regular = Timed("regular");
    // This bundle and the next keep the default 90 minutes, so the one field changed on each is
    // all that can cost it its button.
    regular->BundleType = BundleType::Regular;
    auto elsewhere = Timed("elsewhere");
    elsewhere->LocationType = LocationType::BreweryEvent;
    Offer({Timed("endless", ""), regular, elsewhere}, DateTimeUtils::GetCurrentTime());
    EXPECT_TRUE(BundleButtonIds().IsEmpty());
}

TEST_F(HudOfferButtonsTest, ABundleButtonCountsDownLeavesAtTheEndAndOpensTheShopAtItsBundle) {
    const int start = DateTimeUtils::GetCurrentTime();
    Offer({Timed("probe", "90")}, start);
    const Handle<OfferWithTimeButton> button = Group().BundleButtons().At("probe");
    EXPECT_EQ(TimerOf(button).GetText(), Left(start + 5400));

    button->OnButtonPress();
    RunFor(0.5f);
    EXPECT_TRUE(GameState::IsShown(PopupType::ShopWindow));
    PopupManager::Instance()->HidePopupByType(PopupType::ShopWindow);
    RunFor(0.5f);

    // The two half-second runs above have already used about one second, so this brings the bundle
    // to about 5399 of its 5400 seconds: the button must still be there. The two seconds passed
    // next carry it over the end.
    Pass(TimeSpan::FromSeconds(5400 - 2));
    Step(2);
    EXPECT_EQ(Group().BundleButtonCount(), 1);
    Pass(TimeSpan::FromSeconds(2));
    Step(2);
    EXPECT_EQ(Group().BundleButtonCount(), 0) << "gone at 5400 seconds after the start";
    // A button that is gone may be destroyed, which empties the handle, or merely switched off.
    // Either will do, and the handle is tested first so that an empty one is not followed.
    EXPECT_FALSE(button && button->GetNode().IsActiveInHierarchy());
}

// The countdown's text is made again only when what it reads changes: with each second, and at
// once in another language, in the same second.
TEST_F(HudOfferButtonsTest, ACountdownFollowsEachSecondAndAnotherLanguageAtOnce) {
    const int start = DateTimeUtils::GetCurrentTime();
    Offer({Timed("probe", "10")}, start);
    const Handle<OfferWithTimeButton> button = Group().BundleButtons().At("probe");
    for (int second = 0; second < 3; ++second) {
        // Copied before the clock moves. Matching the expected text would not show that a second
        // changes it, so the text is also compared with the one before: at ten minutes left, the
        // seconds have to be visible.
        const std::string before = TimerOf(button).GetText();
        Pass(TimeSpan::FromSeconds(1));
        Step();
        EXPECT_EQ(TimerOf(button).GetText(), Left(start + 600));
        EXPECT_NE(TimerOf(button).GetText(), before);
    }
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        Step();
        EXPECT_EQ(TimerOf(button).GetText(), Left(start + 600)) << NameOf(language);
    }
}

// A countdown of days reads whole in every language, on a tag no wider than its button.
TEST_F(HudOfferButtonsTest, ACountdownOfDaysKeepsToOneLineOnTheScreenInEveryLanguage) {
    // 2100 minutes are 35 hours, which is one day and 11 hours.
    Offer({Timed("long", "2100")}, DateTimeUtils::GetCurrentTime());
    const Handle<OfferWithTimeButton> button = Group().BundleButtons().At("long");
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(1.1f);
        const Text& label = TimerOf(button);
        // The time expected is the same in each pass, 35 hours less 2 seconds or 34:59:58, while
        // the real one shrinks by about 1.1 seconds a pass. The two texts agree because a
        // countdown this long does not show its seconds. Taking off 2 seconds puts the expected
        // time below the full 35 hours, where the real one stands after the first run.
        EXPECT_EQ(label.GetText(), Left(DateTimeUtils::GetCurrentTime() + 2100 * 60 - 2));
        // The tag may reach a little past its button, to keep the time on one line, but not off
        // the screen.
        const Rect tag =
            button->GetNode().Find("Timer")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(tag.Min().x >= 0 && tag.Max().x <= Screen::Size().x)
            << NameOf(language) << ": " << label.GetText();
        // Both halves are needed: a text can fit its box by wrapping onto a second line, and a
        // single line can run out of the box.
        EXPECT_TRUE(label.Fits() && label.Block().LineCount == 1)
            << NameOf(language) << ": " << label.GetText();
    }
}

TEST_F(HudOfferButtonsTest, ABundleButtonOpensTheShopWithItsBundleInTheMiddle) {
    auto& open = GameState::Progress().ActiveIapsModel;
    open.Clear();
    open.Add(Make<ActiveIapModel>("starter_bundle", DateTimeUtils::GetCurrentTime() - 1, true));
    // Built by the game's own service from the saved progress, unlike the made-up entries of the
    // other tests, because the shop must have a real bundle of this id to scroll to.
    Get::ViewVars().Bundles.SetValue(Get::Service<BundleViewService>()->GetBundlesArray());
    ASSERT_TRUE(Group().BundleButtons().Contains("starter_bundle"));
    Group().BundleButtons().At("starter_bundle")->OnButtonPress();
    RunFor(1);
    const auto shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    ASSERT_TRUE(shop->IsShowed());
    // The bar is picked by the kind of bundle it holds, so the test does not depend on the order
    // of the bars in the window.
    const auto bar = shop->GetNode().GetComponentsBelow<ShopBundleBar>().FirstOrDefault(
        [](const auto& each) { return each->Holds(BundleType::TimeLimited); });
    // With exactly one container in the bar, the first one below can only be the bundle whose
    // button was pressed.
    ASSERT_EQ(bar->ContainerCount(), 1);
    const Rect shown = bar->Containers[0]->GetNode().GetComponent<RectTransform>()->ScreenRect();
    const Rect page = shop->GetNode().Find("Page")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(shown.Center().y, page.Center().y, 40) << "in the middle of the page";
}

TEST_F(HudOfferButtonsTest, OneButtonStandsForTheFirstCardAndOneForAllWeeklyOffers) {
    auto card = [](const std::string& id) {
        auto origin = Make<TripleRewardsCardViewOrigin>();
        origin->Id = id;
        origin->TimeLeft = 3600;
        return origin;
    };
    // Two cards on sale still make one button. The press below has to publish the first card's id,
    // which shows that the button stands for that card and not for the last one set.
    Get::ViewVars().TripleRewardsCardViewOrigins.SetValue(
        {card("InnkeepersChest"), card("second")});
    ASSERT_EQ(Group().TripleRewardsCardButtons().Count(), 1);
    List<std::string> opened;
    ViewEventBus::Subscribe<EventOpenTripleRewardsCard>(
        {this, [&](const EventOpenTripleRewardsCard& e) { opened.Add(e.Id); }});
    Group().TripleRewardsCardButtons()[0]->OnButtonPress();
    EXPECT_EQ(opened, List<std::string>{"InnkeepersChest"});

    const int finish = DateTimeUtils::GetCurrentTime() + 7200;
    // Set before the offers, so that the finish time is already there when the button is made for
    // them.
    Get::ViewVars().WeeklyOfferFinishTime.SetValue(finish);
    auto offer = [](const std::string& id) {
        auto origin = Make<WeeklyOfferViewOrigin>();
        origin->Id = id;
        return origin;
    };
    Get::ViewVars().WeeklyOfferViewOrigins.SetValue({offer("one"), offer("two"), offer("three")});
    ASSERT_EQ(Group().WeeklyOfferButtons().Count(), 1);
    EXPECT_EQ(TimerOf(Group().WeeklyOfferButtons()[0]).GetText(), Left(finish));
    Get::ViewVars().WeeklyOfferViewOrigins.SetValue({});
    EXPECT_TRUE(Group().WeeklyOfferButtons().IsEmpty());
    EXPECT_EQ(Group().TripleRewardsCardButtons().Count(), 1) << "each kind is rebuilt alone";
}

TEST_F(HudOfferButtonsTest, ACountdownThatHasRunOutGetsNoButton) {
    Get::ViewVars().WeeklyOfferFinishTime.SetValue(DateTimeUtils::GetCurrentTime() - 60);
    auto weekly = Make<WeeklyOfferViewOrigin>();
    weekly->Id = "one";
    Get::ViewVars().WeeklyOfferViewOrigins.SetValue({weekly});
    EXPECT_TRUE(Group().WeeklyOfferButtons().IsEmpty());
    // One minute long and started 120 seconds ago, so it ended 60 seconds ago, just as the weekly
    // offers above did.
    Offer({Timed("over", "1")}, DateTimeUtils::GetCurrentTime() - 120);
    EXPECT_TRUE(BundleButtonIds().IsEmpty());

    // A card that comes next keeps its button when the ended weekly offers are taken away.
    auto card = Make<TripleRewardsCardViewOrigin>();
    card->Id = "InnkeepersChest";
    card->TimeLeft = 3600;
    Get::ViewVars().TripleRewardsCardViewOrigins.SetValue({card});
    ASSERT_EQ(Group().TripleRewardsCardButtons().Count(), 1);
    const Handle<OfferWithTimeButton> button = Group().TripleRewardsCardButtons()[0];
    Get::ViewVars().WeeklyOfferViewOrigins.SetValue({});
    Get::ViewVars().Bundles.SetValue(Make<OpenBundles>());
    // The handle was taken before the weekly offers and bundles were emptied. That it still holds
    // shows that this very button was left alone, which counting the buttons could not tell from
    // one destroyed and made again.
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->GetNode().IsActiveInHierarchy());
    List<std::string> opened;
    ViewEventBus::Subscribe<EventOpenTripleRewardsCard>(
        {this, [&](const EventOpenTripleRewardsCard& e) { opened.Add(e.Id); }});
    button->OnButtonPress();
    EXPECT_EQ(opened, List<std::string>{"InnkeepersChest"});
}

TEST_F(HudOfferButtonsTest, AManagerShowsOnlyWhileHeCanStillBeHiredHere) {
    // Asks for the node's own switch and not whether it can be seen, so a manager inside the
    // carousel is judged by itself, whatever state the carousel is in. The HUD has to be showing
    // as well.
    const auto shown = [](const char* node) {
        return GameState::IsShown(PopupType::IngameHud) &&
               Group().GetNode().Find(node)->IsActiveSelf();
    };
    auto& vars = Get::ViewVars();
    EXPECT_TRUE(shown("DoubleProfitManager")) << "a new player owns no manager";
    EXPECT_TRUE(shown("AdsOffManager"));

    // An offer that is already active takes away its own manager only: the double profit one goes,
    // the offline income one stays.
    vars.ActiveManagerOffers.SetValue({ManagerOfferType::DoubleProfitRegular});
    EXPECT_FALSE(shown("DoubleProfitManager"));
    EXPECT_TRUE(shown("OfflineIncomeManager"));

    // Mapped to other locations only.
    vars.ManagerMapping.Edit().Set(ManagerOfferType::ExtendedOfflineIncomeRegular,
                                   {LocationType::FishingEvent});
    // The mapping was edited in place, and the group is then told to refresh. For the active
    // offers above, setting the value was enough.
    Group().UpdateStateManagerObjects();
    EXPECT_FALSE(shown("OfflineIncomeManager"));
    // Both carousel managers hidden: the carousel hides itself.
    EXPECT_FALSE(Group().GetNode().Find("ManagerCarousel")->IsActiveSelf());
    EXPECT_TRUE(shown("AdsOffManager"));
}

TEST_F(HudOfferButtonsTest, TheShopButtonOpensTheShop) {
    // The script holds the whole check: it waits for the shop window after the tap, so nothing is
    // left to compare afterwards.
    Play("tap ShopButton \n until-window ShopWindow");
}

} // namespace Testing
