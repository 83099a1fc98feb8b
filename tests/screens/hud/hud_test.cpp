/*
 * Starts a game and drives the HUD through events, view variables and taps, then reads back its
 * texts, node states and screen rectangles. HudTest brings the running game and the shorthands for
 * reading the HUD, RewardEffectsTest adds a look into the reward overlay's queue, and
 * StatValuesTest checks the number formatters without starting a game. What a test publishes or
 * sets mostly shows up after frames have run, so Step, RunFor and Play stand between cause and
 * check. Many of those waits sit just before or just after the end of an animation or the expiry
 * of a notice, so changing a duration in the HUD means going through them again.
 */
#include "characters/model/character_events.h"
#include "core/text/big_numbers_utils.h"
#include "core/text/string_utils.h"
#include "engine/platform/application.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_events.h"
#include "screens/hud/counters/resource_widget.h"
#include "screens/hud/ingame_hud.h"
#include "screens/hud/ingame_top_hud.h"
#include "screens/hud/location_stars_widget.h"
#include "screens/model/screen_events.h"
#include "screens/rewards/reward_claim_effects_overlay.h"
#include "screens/screen_test.h"
#include "screens/widgets/ui_formatting_util.h"
#include "state/model/events/income_events.h"
#include "state/model/events/resource_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "support/host_test.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/room_building.h"
#include "world/buildings/utility_buildings.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/building_roles.h"

namespace Testing {
namespace {

// Coins on their way to the counter.
const WindowSample Flight(PopupType::RewardClaimEffectsOverlay, [] {
    // The overlay's content comes from this event; the popup argument returned below is a default
    // one.
    ServiceEventBus::Publish(
        EventViewRewardClaimEffect{.RewardDataEntity = Make<SoftCurrencyRewardEntity>(1500)});
    return PopupArgument();
});

using testing::ElementsAre;

class HudTest : public ScreenTest {
protected:
    // Runs before the test body, so a test can use the HUD from its first line. GoogleTest builds
    // a new fixture for every test, which gives each one its own started game.
    HudTest() { StartGame(); }

    // Looks the window up on every call and dereferences it unchecked, so the HUD has to exist at
    // that moment.
    static IngameHud& Hud() { return *WindowOf<IngameHud>(PopupType::IngameHud); }
    // Several texts below the path come back joined with '|', as in "Rooms: +5|Wages: -20"; a part
    // that shows nothing reads as an empty string.
    static std::string OnHud(std::string_view path) { return Reading(PopupType::IngameHud, path); }
    // Counts the stars' own active flags, whatever the state of the nodes above them.
    static int LitStars() {
        return PartOf(PopupType::IngameHud, "Earned")->Children().CountIf([](const auto& star) {
            return star->IsActiveSelf();
        });
    }
    // Keeps the inn's own income out of the way.
    void StopTheClock() { Get::Service<GameTimeService>()->BlockTime(this); }
    // Of the side column's offers, only the taxi, over the clean rooms, settled: the taxi.
    Handle<Node> TaxiOverCleanRooms() {
        // Every offer is switched off first, so that whatever the started game offers takes no
        // place in the column.
        const Handle<Node> offers = PartOf(PopupType::IngameHud, "OfferButtons");
        for (int i = 0; i < offers->ChildCount(); ++i) offers->Child(i).SetActive(false);
        const Handle<Node> taxi = PartOf(PopupType::IngameHud, "SpawnGuestsButton");
        taxi->SetActive(true);
        PartOf(PopupType::IngameHud, "CleanRoomsButton")->SetActive(true);
        // Six seconds outlast the time for which the column holds places, so no gap of a button
        // switched off above is left when the test begins.
        Play("wait 6");
        return taxi;
    }
};

TEST_F(HudTest, CoinsCountUpAndJumpDownAndFollowTheLocation) {
    StopTheClock();
    SetCoins(40);
    EXPECT_EQ(OnHud("Coins"), "40");
    SetCoins(900);
    // Falls in the middle of the count, so the figure must lie strictly between the old and the
    // new amount.
    RunFor(0.3f);
    EXPECT_THAT(ParseInt(OnHud("Coins")).value(),
                testing::AllOf(testing::Gt(40), testing::Lt(900)));
    // A new amount ends the count that is still running: the counter stands at that count's
    // target, 900, before it sets out for 1,234,567.
    SetCoins(1234567);
    EXPECT_EQ(OnHud("Coins"), "900");
    RunFor(0.8f);
    EXPECT_EQ(OnHud("Coins"), "1,234,567");
    EXPECT_EQ(OnHud("Gems"), "0");

    TravelTo("Location1");
    // Coins() is read after the travel, so the expected text follows the balance the player has
    // there.
    EXPECT_EQ(OnHud("Coins"), StringUtils::GetNumberWithCommas(ToInt(Coins())));
}

TEST_F(HudTest, TheClockHasTwelveHours) {
    JumpTo(13, 5);
    EXPECT_EQ(OnHud("Clock"), "01:05 PM");
    // Midnight is the edge of the twelve-hour clock: hour 0 has to be written as 12.
    JumpTo(0);
    EXPECT_EQ(OnHud("Clock"), "12:00 AM");
}

TEST_F(HudTest, EnergyWarnsWhenNoneIsSpareAndATapAsksForItsBuilding) {
    const Handle<Node> icon = PartOf(PopupType::IngameHud, "Energy/Icon");
    // 12 produced against 12 consumed leaves nothing spare, so the icon grows beyond scale 1. With
    // 11 consumed one is spare, and the icon must be back at exactly 1.
    Get::ViewVars().TotalEnergy.SetValue(12);
    Get::ViewVars().TotalConsumption.SetValue(12);
    RunFor(0.3f);
    EXPECT_EQ(OnHud("Energy"), "12/12");
    EXPECT_GT(icon->LocalScale().x, 1);
    Get::ViewVars().TotalConsumption.SetValue(11);
    RunFor(0.3f);
    EXPECT_EQ(icon->LocalScale().x, 1);

    // The recorder has to exist before the tap, as it collects what is published from then on.
    const auto requests = RecordOnView<EventRequestShowEnergyBuilding>();
    Play("tap IngameHud/Energy");
    EXPECT_EQ(requests->Count(), 1);
}

// A tapped picture button swells and settles back, on every tap.
TEST_F(HudTest, APictureButtonSwellsForAMomentWhenTapped) {
    const Handle<Node> cards = PartOf(PopupType::IngameHud, "CardsButton");
    // The second round shows that the swelling starts afresh and does not build on what the first
    // left behind.
    for (int tap = 0; tap < 2; ++tap) {
        Play("tap IngameHud/CardsButton");
        RunFor(0.1f);
        EXPECT_GT(cards->LocalScale().x, 1.05f);
        EXPECT_GT(cards->LocalScale().y, 1.05f);
        RunFor(0.4f);
        EXPECT_NEAR(Distance(cards->LocalScale(), Vec3::One()), 0, 0.001f);
        // The window that the tap opens has to go before the next tap can reach the button.
        PopupManager::Instance()->HidePopupByType(PopupType::CardsCollectionWindow);
        RunFor(0.5f);
    }
}

TEST_F(HudTest, TheDailyBalanceCarriesItsSignAndGroupsItsDigits) {
    // The sign is decided before the fraction is dropped: 0 is written "+0", while -0.5 becomes a
    // plain "0" with neither plus nor minus.
    for (const auto& [balance, text] : {std::pair{0.f, "+0 a day"},
                                        {-0.5f, "0 a day"},
                                        {-250.f, "-250 a day"},
                                        {13112.f, "+13,112 a day"},
                                        {-1250.f, "-1,250 a day"}}) {
        Get::ViewVars().AverageEconomics.SetValue(
            Make<ViewAverageEconomics>(ViewAverageEconomics{.DailyBalance = balance}));
        EXPECT_EQ(OnHud("DailyBalance"), text);
    }
}

// The day's balance is never drawn below the theme's small size: "+123,456 al giorno" and
// "+1,234,567 par jour" shrank to 27 in their pill. What would not fit at that size is shortened as
// the game shortens large amounts elsewhere, keeping the leading digits that fit; what fits is
// written in full.
TEST_F(HudTest, TheDailyBalanceIsNeverDrawnBelowTheSmallSize) {
    StopTheClock();
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    const Handle<Text> label =
        PartOf(PopupType::IngameHud, "DailyBalance/Label")->GetComponent<Text>();
    for (const auto& [language, locale] : DeviceLanguages) {
        PlayOnDeviceOf(language, locale);
        // The last balance is the largest 32-bit int. Cast to float it becomes 2147483648, one
        // more than an int can hold, so the label is also tried just past that range.
        for (const int balance : {13112, 123456, 1234567, 58000000, -1234567, 2147483647}) {
            Get::ViewVars().AverageEconomics.SetValue(Make<ViewAverageEconomics>(
                ViewAverageEconomics{.DailyBalance = static_cast<float>(balance)}));
            // The label needs a frame to fit its text to the pill before its size and wording are
            // read.
            Step(1);
            // A negative amount brings its own minus, so a sign is put in front of the others
            // alone.
            const std::string sign = balance >= 0 ? "+" : "";
            const auto reading = [&](const std::string& amount) {
                return Format(Lang::Get("Hud.DailyBalance", ESheet::Interface), sign + amount);
            };
            const std::string what =
                Format("{0} {1}: {2}", NameOf(language), balance, label->PlainText());
            // The small margin absorbs floating-point rounding in the size as drawn.
            EXPECT_GE(DrawnSize(*label) + 0.01f, smallest) << what;
            EXPECT_TRUE(label->Fits()) << what;
            List<std::string> shortened;
            // Collects the shortened forms that may appear, by zeroing one more trailing digit
            // each time: with a cut of 1000, 1234567 / 1000 * 1000 gives 1234000. Division rounds
            // towards zero, so -1234567 gives -1234000. The counter leaves the loop at ten
            // thousand million, which is why it has 64 bits.
            for (std::int64_t cut = 1; cut <= 1000000000; cut *= 10)
                shortened.Add(reading(BigNumbersUtils::GetNumberWithLiteralAppendix(
                    std::int64_t{balance} / cut * cut)));
            // Five digits must be written in full in every language. A larger balance may be
            // written in full too, but if it is not, its text has to be one of the shortened
            // forms.
            if (balance == 13112)
                EXPECT_EQ(label->PlainText(), reading(StringUtils::GetNumberWithCommas(balance)));
            else if (label->PlainText() != reading(StringUtils::GetNumberWithCommas(balance)))
                EXPECT_TRUE(shortened.Contains(label->PlainText())) << what;
        }
    }
    // Written again in the language switched to, which may need more room.
    Outside<Application>().Locale = "en-US";
    // The locale stays en-US from here on while the language changes, so the digits keep their
    // commas and the words alone differ.
    Get::LocalizationUtils().SetLanguage(LanguageCode::IT);
    Get::ViewVars().AverageEconomics.SetValue(
        Make<ViewAverageEconomics>(ViewAverageEconomics{.DailyBalance = 1234567}));
    Step(1);
    const std::string italian = label->PlainText();
    EXPECT_NE(italian, "+1,234,567 al giorno");
    // English needs less room, so the label has to return to the full figure instead of keeping
    // the shortened one. Back in Italian it must arrive at the same text as the first time,
    // whatever stood there in between.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
    Step(1);
    EXPECT_EQ(label->PlainText(), "+1,234,567 a day");
    Get::LocalizationUtils().SetLanguage(LanguageCode::IT);
    Step(1);
    EXPECT_EQ(label->PlainText(), italian);
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(HudTest, TheCountersHoldLargeAmountsAtTheSmallSize) {
    StopTheClock();
    // The event inns' strip runs the same check, so a change to it affects both kinds of strip.
    ExpectTheCountersHoldLargeAmounts();
}

// Every figure of the inn's screen is written the way of the device's language, all alike: French
// read "+53,612 par jour" under its own toasts' "+2 582,90", and "1,500" as one and a half.
TEST_F(HudTest, EveryFigureOnTheInnsScreenIsWrittenTheLanguagesWay) {
    StopTheClock();
    const struct {
        LanguageCode Language;
        const char *Locale, *Group, *Decimal;
    } cases[] = {
        {LanguageCode::EN, "en-US", ",", "."},    {LanguageCode::DE, "de-DE", ".", ","},
        {LanguageCode::ES, "es-ES", ".", ","},    {LanguageCode::FR, "fr-FR", "\u00A0", ","},
        {LanguageCode::IT, "it-IT", ".", ","},    {LanguageCode::JA, "ja-JP", ",", "."},
        {LanguageCode::KO, "ko-KR", ",", "."},    {LanguageCode::PL, "pl-PL", "\u00A0", ","},
        {LanguageCode::PT_BR, "pt-BR", ".", ","}, {LanguageCode::RU, "ru-RU", "\u00A0", ","}};
    for (const auto& each : cases) {
        // The marks follow the device's locale and the words follow the game's language, so both
        // have to be set to get a consistent screen.
        Outside<Application>().Locale = each.Locale;
        Get::LocalizationUtils().SetLanguage(each.Language);
        // Turns English notation into the case's own in a single pass, so a mark just put in is
        // not replaced again: "2,582.90" becomes "2.582,90" in German, where two replacements in a
        // row would mix up the marks.
        const auto written = [&](std::string_view english) {
            std::string text;
            for (const char mark : english)
                text += mark == ',' ? each.Group : mark == '.' ? each.Decimal : std::string{mark};
            return text;
        };
        SetCoins(1234567);
        Get::ViewVars().AverageEconomics.SetValue(
            Make<ViewAverageEconomics>(ViewAverageEconomics{.DailyBalance = 5361}));
        ServiceEventBus::Publish(
            EventPassiveIncomeProduced{.IncomeLookup = {{typeid(RoomBuilding), 2582.9f}}});
        ServiceEventBus::Publish(
            EventViewRewardClaimEffect{.RewardDataEntity = Make<SoftCurrencyRewardEntity>(1500)});
        RunFor(1);

        EXPECT_EQ(OnHud("Coins"), written("1,234,567")) << each.Locale;
        EXPECT_EQ(OnHud("DailyBalance"),
                  Format(Lang::Get("Hud.DailyBalance", ESheet::Interface), written("+5,361")))
            << each.Locale;
        // The toast begins with the name of the income in the current language, so its end alone
        // is compared.
        EXPECT_THAT(OnHud("Toasts"), testing::EndsWith(written("+2,582.90"))) << each.Locale;
        EXPECT_EQ(Reading(PopupType::RewardClaimEffectsOverlay, "Panel"), written("+1,500"))
            << each.Locale;
        // Dropping to 0 makes the next round count up and write the figure anew. The toast is a
        // second old by now, so five more seconds take it past its lifetime and it cannot mix with
        // the next language's.
        SetCoins(0);
        RunFor(5);
    }
}

TEST_F(HudTest, PanelsStayAwayUntilTheLastBlockerHasGone) {
    // Waits half a second before looking, so that panels on their way in or out have arrived.
    const auto arePanelsShown = [&] {
        RunFor(0.5f);
        return IsVisible(PopupType::IngameHud, "SettingsButton") &&
               IsVisible(PopupType::IngameHud, "SecondaryPanels");
    };
    // Blockers are told apart by their address, so these two are different although their values
    // are equal.
    const int menu = 0, tutorial = 0;
    // A null blocker is ignored: the panels stay in view.
    Hud().BlockSecondaryPanels(nullptr);
    EXPECT_TRUE(arePanelsShown());
    Hud().BlockSecondaryPanels(&menu);
    // Blocking twice with the same key counts once. One release of the menu is enough, which shows
    // at the end, when the tutorial's release alone brings the panels back.
    Hud().BlockSecondaryPanels(&menu);
    Hud().BlockSecondaryPanels(&tutorial);
    Hud().UnblockSecondaryPanels(&menu);
    EXPECT_FALSE(arePanelsShown());

    const Handle<IngameTopHud> strip = Hud().TopHud;
    // Another type of location replaces the top strip, so after a frame the handle to the old
    // strip is empty. The block belongs to the HUD and has to outlast that exchange.
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::WizardryEvent);
    Step();
    EXPECT_FALSE(strip);
    EXPECT_FALSE(IsVisible(PopupType::IngameHud, "SecondaryPanels"));
    Hud().UnblockSecondaryPanels(&tutorial);
    EXPECT_TRUE(arePanelsShown());
}

TEST_F(HudTest, TakesTheNightOfTheLocationThatLoadedBeforeIt) {
    const GameDayTimeInterval night{{22, 0}, {5, 0}};
    Hud().Hide();
    // The interval changes while the HUD is hidden, so it has to be picked up when the HUD is
    // shown again. This night runs over midnight, from 22:00 to 5:00.
    Get::Service<LocationLoadService>()->CurrentLocationInfo()->NightSkipInterval = night;
    Hud().Show();
    EXPECT_EQ(Hud().NightInterval, night);
}

TEST_F(HudTest, ToastsSumEachKindOfSpendingAndLastFiveSeconds) {
    StopTheClock();
    const auto salary = PeriodicMoneySpendingObjectType::Salary;
    // Rooms and dormitory rooms go into one line, 5 + 2.25 = 7.25, written as "+7.20". The parking
    // earned 0 and gets no line, and the two salary events below add up to -50 in a single toast.
    ServiceEventBus::Publish(
        EventPassiveIncomeProduced{.IncomeLookup = {{typeid(RoomBuilding), 5},
                                                    {typeid(ParkingBuilding), 0},
                                                    {typeid(DormitoryRoomBuilding), 2.25f}}});
    ServiceEventBus::Publish(EventPassiveSpendingProduced{.SpendingLookup = {{salary, -20}}});
    ServiceEventBus::Publish(EventPassiveSpendingProduced{.SpendingLookup = {{salary, -30}}});
    // 4.5 seconds is just inside the lifetime of five, and the further second below is just beyond
    // it.
    RunFor(4.5f);
    EXPECT_EQ(OnHud("Toasts"), "Rooms: +7.20|Wages: -50");
    RunFor(1);
    EXPECT_EQ(OnHud("Toasts"), "");
}

// A toast already up when the player switches the language reads the new language for the
// seconds it has left.
TEST_F(HudTest, ToastsUpAtALanguageSwitchReadTheNewLanguage) {
    StopTheClock();
    ServiceEventBus::Publish(
        EventPassiveIncomeProduced{.IncomeLookup = {{typeid(RoomBuilding), 5}}});
    ServiceEventBus::Publish(EventPassiveSpendingProduced{
        .SpendingLookup = {{PeriodicMoneySpendingObjectType::Salary, -20}}});
    RunFor(1);
    ASSERT_EQ(OnHud("Toasts"), "Rooms: +5|Wages: -20");
    Get::LocalizationUtils().SetLanguage(LanguageCode::RU);
    // At 1.5 seconds the toasts are still up, so what is read are the old ones rewritten.
    RunFor(0.5f);
    // The two names come from different sheets. Russian uses a plain colon and a space, so the
    // expected text can be joined by hand here, which would not do for French or Japanese.
    EXPECT_EQ(OnHud("Toasts"), Lang::Get("ResourceFlow.RoomBuilding", ESheet::Common) + ": +5|" +
                                   Lang::Get("ResourceFlow.Salary", ESheet::Interface) + ": -20");
}

// A toast writes its colon as the language's texts do: French with a no-break space before it,
// Japanese with its own full-width colon.
TEST_F(HudTest, ToastsWriteTheColonAsTheLanguageDoes) {
    StopTheClock();
    // The Japanese colon is also followed by no space, so the whole separator differs between
    // languages and not just its colon.
    const std::pair<LanguageCode, const char*> languages[] = {
        {LanguageCode::FR, "Chambres\u00A0: +5|Salaires\u00A0: -20"},
        {LanguageCode::JA, "客室：+5|給料：-20"},
        {LanguageCode::RU, "Номера: +5|Зарплаты: -20"}};
    for (const auto& [language, expected] : languages) {
        Get::LocalizationUtils().SetLanguage(language);
        ServiceEventBus::Publish(
            EventPassiveIncomeProduced{.IncomeLookup = {{typeid(RoomBuilding), 5}}});
        ServiceEventBus::Publish(EventPassiveSpendingProduced{
            .SpendingLookup = {{PeriodicMoneySpendingObjectType::Salary, -20}}});
        RunFor(1);
        EXPECT_EQ(OnHud("Toasts"), expected) << NameOf(language);
        // Longer than a toast lives, so the next language starts with none on the screen.
        RunFor(6);
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(HudTest, ProductionIsReportedOnlyWithAStorageAndUnboundViewsArePassedOver) {
    StopTheClock();
    const auto selections = RecordOnView<EventBuildingViewSelection>();
    // The widget sits on an inactive node, as the test needs nothing of it but its click handler,
    // which it calls directly.
    const Handle<Node> dormant = Node::Create("Counter");
    dormant->SetActive(false);
    const auto counter = dormant->AddComponent<ResourceWidget>();
    // The produced amount of -3 reads "+3" in the toast, without its minus, and the stored 12.5
    // reads "+12.50".
    const auto flow = [](ResourceType type) {
        ServiceEventBus::Publish(
            EventShowResourceFlow{.Type = type, .ProducedAmount = -3, .StoredAmount = 12.5f});
    };

    // A view with an id but no origin: it is registered among the building views, yet cannot tell
    // what it stores, so a search for a storage has to pass it over.
    const auto cellar = Node::Create("Cellar")->AddComponent<BuildingView>();
    cellar->BuildingId = "Cellar";
    Step(2);
    // Without this the checks below would also pass if the view had never been registered.
    ASSERT_TRUE(Get::ViewVars().BuildingViews.ContainsKey("Cellar"));
    flow(ResourceType::Beer);
    RunFor(1);
    EXPECT_EQ(OnHud("Toasts"), "");
    counter->OnShowResourceBuildingClicked();
    EXPECT_TRUE(selections->IsEmpty());

    // This view has an origin that stores beer, so it is found both for the toast and for the
    // click.
    const auto store = Node::Create("Store")->AddComponent<BuildingView>();
    store->BuildingId = "Store";
    store->SetOrigin(Make<StorageBuildingViewOrigin>(ResourceType::Beer));
    store->Origin()->EconomyId = "Windmill";
    Step(2);
    // No building stores fish, so this flow leaves no toast, and the one read below belongs to the
    // beer.
    flow(ResourceType::Fish);
    flow(ResourceType::Beer);
    RunFor(1);
    EXPECT_EQ(OnHud("Toasts"), "+3 > Windmill: +12.50");
    counter->OnShowResourceBuildingClicked();
    // Stops the test here if nothing was selected, as First() needs an element.
    ASSERT_EQ(selections->Count(), 1);
    EXPECT_EQ(selections->First().View, store);
}

TEST_F(HudTest, HiddenToastsAreGoneAndTheirTimersSpareTheNextOnes) {
    StopTheClock();
    const EventPassiveIncomeProduced income{.IncomeLookup = {{typeid(ParkingBuilding), 2}}};
    ServiceEventBus::Publish(income);
    RunFor(3);
    // Hidden and shown again with no frame between: the toasts have to be cleared by the hiding
    // itself.
    Hud().ShowTopLeftNotifications(false);
    Hud().ShowTopLeftNotifications(true);
    EXPECT_EQ(OnHud("Toasts"), "");
    ServiceEventBus::Publish(income);
    // The first toast's timer would run out at second 5, the second toast came at second 3, and
    // this reads at second 7. A timer left over from the first would have removed the second by
    // now, though its own time lasts until second 8.
    RunFor(4);
    EXPECT_EQ(OnHud("Toasts"), "Parking: +2");
}

TEST_F(HudTest, EachResignationHasANoticeOfItsOwn) {
    ServiceEventBus::Publish(
        EventEmployeesResigned{.ServiceType = BuildingServiceType::Bar, .Count = 2});
    RunFor(3);
    ServiceEventBus::Publish(
        EventEmployeesResigned{.ServiceType = BuildingServiceType::Reception, .Count = 1});
    RunFor(3);
    // Unlike toasts, resignations are not summed. The first notice is six seconds old here and
    // still up; two seconds later it has gone, while the second, then five seconds old, remains.
    EXPECT_EQ(OnHud("Resignations"), "Staff quit|x2|Staff quit|x1");
    RunFor(2);
    EXPECT_EQ(OnHud("Resignations"), "Staff quit|x1");
    Play("tap Resignations/ResignNotice \n until-window ManagementWindow");
}

// The notice says in a word or two what happened, on one line, in every language.
TEST_F(HudTest, TheResignationNoticeReadsOnOneLineInEveryLanguage) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        ServiceEventBus::Publish(
            EventEmployeesResigned{.ServiceType = BuildingServiceType::Reception, .Count = 3});
        RunFor(1);
        const Handle<Node> notice = PartOf(PopupType::IngameHud, "Resignations/ResignNotice");
        ASSERT_TRUE(notice);
        const Rect area = RectTransform::Of(*notice).ScreenRect();
        for (const Handle<Text>& label : notice->GetComponentsBelow<Text>()) {
            const std::string what = Format("{0}: {1}", NameOf(language), label->GetText());
            EXPECT_TRUE(label->Fits()) << what;
            // A text broken onto two lines could still fit its box, so the number of lines is
            // checked on its own.
            EXPECT_EQ(label->Block().LineCount, 1) << what;
        }
        // The labels may fit the notice while the notice itself reaches past the edge of the
        // screen, so its sides are compared with the screen's width.
        EXPECT_TRUE(area.Min().x >= 0 && area.Max().x <= Screen::Size().x) << NameOf(language);
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/IngameHud_Resigned_{1}.png", shots, NameOf(language)));
        RunFor(6);
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(HudTest, ANewStarLightsUpOnlyWhenItHasFlownIn) {
    // The progress is 1 at 0.07, half way at 0.32 and 0 at 1.1. The ends must be exact, while the
    // middle is computed and gets a tolerance.
    EXPECT_EQ(LocationStarsWidget::CulculateCurrentStarProgress(0.07f), 1);
    EXPECT_NEAR(LocationStarsWidget::CulculateCurrentStarProgress(0.32f), 0.5f, 1e-5f);
    EXPECT_EQ(LocationStarsWidget::CulculateCurrentStarProgress(1.1f), 0);

    // The upgrades and the purchase together bring the inn its first star, which opens the window
    // awaited below.
    for (const char* building : {"Reception", "Room1"})
        BuildingNamed(building)->SetAllUpgradesFull();
    Buildings().BuyBuilding("Room2");
    Play("until-window NewStarWindow \n tap 100 1800");
    EXPECT_TRUE(GameState::IsShown(PopupType::NewStarWindow)) << "the first tap only skips";
    Play("tap 100 1800 \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::NewStarWindow));
    // The window closed a second ago, but the star is still on its way; half a second later it has
    // landed and is lit.
    EXPECT_EQ(LitStars(), 0);
    RunFor(0.5f);
    EXPECT_EQ(LitStars(), 1);
}

class RewardEffectsTest : public HudTest {
protected:
    static constexpr PopupType Overlay = PopupType::RewardClaimEffectsOverlay;
    // The number of actions in the overlay's queue, where the badge now on show is still counted.
    static int Queued() {
        return WindowOf<RewardClaimEffectsOverlay>(Overlay)->ActionsQueueCount();
    }
};

TEST_F(RewardEffectsTest, BadgesFollowEachOtherHalfASecondApart) {
    ServiceEventBus::Publish(
        EventViewRewardClaimEffect{.RewardDataEntity = Make<SoftCurrencyRewardEntity>(1500)});
    // Sent over the other bus: the overlay listens to both and puts their rewards into one queue
    // in the order they came.
    ViewEventBus::Publish(
        EventViewRewardClaimEffect{.RewardDataEntity = Make<HardCurrencyRewardEntity>(5)});
    RunFor(0.3f);
    EXPECT_EQ(Reading(Overlay, "Panel"), "+1,500");
    RunFor(0.5f);
    EXPECT_EQ(Reading(Overlay, "Panel"), "+5");
    // Two rewards were published and the second is on show, so the one action left is its own and
    // nothing waits behind it.
    EXPECT_EQ(Queued(), 1);
    // The queue also has to run empty while another window is open, and take its last badge away.
    Play("tap SettingsButton \n until-window SettingsWindow \n wait 2");
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Reading(Overlay, "Panel"), "");
}

TEST_F(RewardEffectsTest, InventoryRewardsOfOneKindFlyAsOneSum) {
    // The same object is published twice, so the eagles add up to 3 + 3 = 6, while the piastres
    // are a kind of their own and stay at 5.
    const auto eagles = Make<TokenRewardEntity>(3, TokenType::Eagle);
    for (const auto& reward : {eagles, Make<TokenRewardEntity>(5, TokenType::Piastres), eagles})
        ServiceEventBus::Publish(EventAddedToInventoryEffect{.RewardDataEntity = reward});
    // No frame has run yet, so the three rewards still stand apart; merging the two equal kinds
    // then leaves two.
    EXPECT_EQ(Queued(), 3);
    Step(2);
    EXPECT_EQ(Queued(), 2);
    RunFor(0.8f);
    EXPECT_THAT(TextsIn(PartOf(Overlay, "Items")), ElementsAre("6", "5"));
    // The sum must not be written into the reward itself, which belongs to the sender and is
    // shared by both events.
    EXPECT_EQ(eagles->Amount(), 3);
    RunFor(1.5f);
    EXPECT_EQ(Reading(Overlay, "Items"), "");
}

using StatValuesTest = HostTest;

// Thousands are grouped as the HUD's counters group them: an hour's income of a big inn reads
// "2,331.90" in its toast.
TEST_F(StatValuesTest, ShowTenthsOnlyForAPositiveFractionAndGroupThousands) {
    // A fraction keeps its tenths, followed by a zero: 2.34 gives "2.30" and 7.25 gives "7.20".
    // Whole and negative values show no fraction, so -2.5 reads "-2".
    for (const auto& [value, text] : {std::pair{2.f, "2"},
                                      {2.34f, "2.30"},
                                      {7.25f, "7.20"},
                                      {-2.5f, "-2"},
                                      {999.f, "999"},
                                      {2331.9f, "2,331.90"},
                                      {1234567.f, "1,234,567"},
                                      {-4321.f, "-4,321"}})
        EXPECT_EQ(UIFormattingUtil::FormatStatValue(value), text);
}

// A toast's number and a building's progress take the marks of the device's language, as its
// shortened numbers do: in Spanish "+576.70" read as a price in the wrong country, and a German
// building's "42%" lacked the space of every other German percentage.
TEST_F(StatValuesTest, TakeTheMarksOfTheDevicesLanguage) {
    // The texts expected for 576.7, 2331.9, 12.5 percent, 1250 with cents and a progress of 0.429,
    // in this order.
    const struct {
        const char *Locale, *Fraction, *Thousands, *Percent, *Cents, *Progress;
    } cases[] = {{"en-US", "576.70", "2,331.90", "12.50%", "1,250.00", "42%"},
                 {"es-ES", "576,70", "2.331,90", "12,50\u00A0%", "1.250,00", "42\u00A0%"},
                 {"de-DE", "576,70", "2.331,90", "12,50\u00A0%", "1.250,00", "42\u00A0%"},
                 {"fr-FR", "576,70", "2\u00A0331,90", "12,50\u00A0%", "1\u00A0250,00", "42\u00A0%"},
                 {"ru-RU", "576,70", "2\u00A0331,90", "12,50\u00A0%", "1\u00A0250,00", "42\u00A0%"},
                 {"ja-JP", "576.70", "2,331.90", "12.50%", "1,250.00", "42%"}};
    for (const auto& each : cases) {
        // Setting the locale is enough here: the formatters take their marks from it, and the
        // game's language is left alone.
        Outside<Application>().Locale = each.Locale;
        EXPECT_EQ(UIFormattingUtil::FormatStatValue(576.7f), each.Fraction) << each.Locale;
        EXPECT_EQ(UIFormattingUtil::FormatStatValue(2331.9f), each.Thousands) << each.Locale;
        EXPECT_EQ(UIFormattingUtil::FormatStatPercent(12.5f), each.Percent) << each.Locale;
        // This formatter writes the cents of a whole amount too, unlike FormatStatValue, which
        // leaves 12 as "12" below.
        EXPECT_EQ(UIFormattingUtil::FormatWithCents(1250), each.Cents) << each.Locale;
        // The progress is cut and not rounded: 0.429 is 42.9 percent and reads 42, so a building
        // does not seem further on than it is.
        EXPECT_EQ(UIFormattingUtil::FormatProgress(0.429f), each.Progress) << each.Locale;
        EXPECT_EQ(UIFormattingUtil::FormatStatValue(12), "12") << each.Locale;
    }
}

// Offers come and go beside the player's thumb. While the HUD is in view, the buttons that show
// keep their places: one that goes leaves its gap, one that comes joins below the others. The
// column takes its own order again once a window covers it, or once it has been left alone a while.
TEST_F(HudTest, SideButtonsKeepTheirPlacesWhileOffersComeAndGo) {
    const auto button = [](const char* name) { return PartOf(PopupType::IngameHud, name); };
    // Screen heights count upwards.
    const auto height = [&](const char* name) {
        // A frame has to pass before measuring, so that the layout has taken in the last change.
        Step();
        return RectTransform::Of(*button(name)).ScreenRect().y;
    };
    const Handle<Node> offers = button("OfferButtons");
    for (int i = 0; i < offers->ChildCount(); ++i) offers->Child(i).SetActive(false);
    button("SpawnGuestsButton")->SetActive(true);
    button("CleanRoomsButton")->SetActive(true);
    Play("wait 6");
    const float cleanRooms = height("CleanRoomsButton");
    if (const char* folder = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/SideButtonsBeforeTheOffersChange.png", folder));

    button("SpawnGuestsButton")->SetActive(false);
    Play("wait 1");
    EXPECT_EQ(height("CleanRoomsButton"), cleanRooms) << "the taxi left";
    button("ImportResourceButton")->SetActive(true);
    // The new offer has to appear below the clean rooms even though the column's own order puts it
    // above them, as the check after the window shows.
    Play("wait 1");
    EXPECT_EQ(height("CleanRoomsButton"), cleanRooms) << "the crates came";
    EXPECT_LT(height("ImportResourceButton"), cleanRooms) << "below what the player saw";
    if (const char* folder = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/SideButtonsWhileOffersComeAndGo.png", folder));

    // The tap lands where the player saw the button, and its window covers the column.
    Play("tap CleanRoomsButton \n until-window WatchAdsForCleanRoomsWindow");
    PopupManager::Instance()->HidePopupByType(PopupType::WatchAdsForCleanRoomsWindow);
    Play("wait 1");
    EXPECT_GT(height("ImportResourceButton"), height("CleanRoomsButton")) << "in its own order";
    // The crates now have the upper place; its height is the goal that the clean rooms must reach
    // once the gap closes.
    const float crates = height("ImportResourceButton");

    // Left alone, the column closes a gap by itself.
    button("ImportResourceButton")->SetActive(false);
    // After one second the gap is still held and the clean rooms stay lower; five seconds more are
    // enough for the column to close it.
    Play("wait 1");
    EXPECT_LT(height("CleanRoomsButton"), crates);
    Play("wait 5");
    EXPECT_EQ(height("CleanRoomsButton"), crates);
}

// The gap that a button leaves is as tall as the button was in the last frame that showed it.
TEST_F(HudTest, AGapIsAsTallAsItsButtonLastWas) {
    const Handle<Node> taxi = TaxiOverCleanRooms();
    // The second height is smaller than the first, so a gap that kept its old size, or could only
    // grow, would be caught.
    for (const float tall : {150.f, 90.f}) {
        RectTransform::Of(*taxi).SetSize(Axis::Vertical, tall);
        // The button must be shown for a frame at its new height before it goes, as the gap takes
        // its size from that last frame.
        Step();
        taxi->SetActive(false);
        Step();
        const Handle<Node> gap =
            taxi->Parent()->Children().FirstOrDefault([](const Handle<Node>& child) {
                return child->Name() == "Gap" && child->IsActiveSelf();
            });
        ASSERT_TRUE(gap);
        EXPECT_EQ(gap->GetComponent<LayoutElement>()->PreferredSize(Axis::Vertical), tall);
        // With the button back for a frame, the next round starts without a gap in use.
        taxi->SetActive(true);
        Step();
    }
}

// While a gap holds a button's place and nothing else changes, the column stands still: it does
// not move its gap about among the buttons in every frame, which would have the whole HUD's shape
// change, and so its walk and its picture made again, in every frame.
TEST_F(HudTest, AColumnWithAGapStandsStill) {
    const Handle<Node> taxi = TaxiOverCleanRooms();
    taxi->SetActive(false);
    Step();
    // The first frame puts the gap in place; a second one lets the column come to rest before its
    // shape is noted.
    Step();
    const Node& column = *taxi->Parent();
    ASSERT_TRUE(column.Children().Any(
        [](const Handle<Node>& child) { return child->Name() == "Gap" && child->IsActiveSelf(); }));
    // The version changes when the column's nodes do, so an equal number after each frame means
    // that nothing was moved, not even there and back.
    const std::uint32_t shape = column.ShapeVersion();
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_EQ(column.ShapeVersion(), shape) << "frame " << frame;
    }
    // Held again for a change elsewhere in the column, the gap stays just before its button.
    const Handle<Node> gap = column.Children().FirstOrDefault(
        [](const Handle<Node>& child) { return child->Name() == "Gap" && child->IsActiveSelf(); });
    for (int frame = 0; frame < 3; ++frame) {
        // Giving a child the name it already has alters nothing to be seen, but counts as a change
        // in the column and makes it place its gap again.
        column.Child(0).SetName(column.Child(0).Name());
        Step();
        EXPECT_EQ(gap->SiblingIndex() + 1, taxi->SiblingIndex()) << "frame " << frame;
    }
}

} // namespace
} // namespace Testing
