#include "engine/platform/kits/stand_ins.h"
#include "screens/screen_test.h"
#include "screens/windows/offline_income_window.h"
#include "shop/store/iap_items_service.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_data_entity.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"

#include <regex>

namespace Testing {
namespace {

using testing::HasSubstr;

constexpr PopupType Report = PopupType::OfflineIncomeWindow;
constexpr float AnHour = 3600;
const ResignLookup SomeResignations{{BuildingServiceType::Reception, {1}},
                                    {BuildingServiceType::Bar, {2}}};

WindowSample EventReportSample(PopupType type, float result, ResignLookup resigned = {}) {
    return {type, [=] {
                WindowOf<BaseEventOfflineIncomeWindow>(type)->Set(1250, 0, 0, result, AnHour,
                                                                  resigned);
                return PopupArgument();
            }};
}

const WindowSample OfflineReport(Report, [] {
    WindowOf<OfflineIncomeWindow>(Report)->Set(15000, 2660, 12340, 5 * AnHour, {});
    return PopupArgument();
});
const WindowSample EventReports[] = {
    EventReportSample(PopupType::BreweryOfflineIncomeWindow, 4800),
    EventReportSample(PopupType::FishingOfflineIncomeWindow, -320, SomeResignations),
    EventReportSample(PopupType::ChocolateOfflineIncomeWindow, 0),
    EventReportSample(PopupType::WizardryOfflineIncomeWindow, 1234567)};

class OfflineIncomeWindowTest : public ScreenTest {
protected:
    OfflineIncomeWindowTest() { StartGame(); }

    static OfflineIncomeWindow& Window() { return *WindowOf<OfflineIncomeWindow>(Report); }
    void Show(float result, float seconds = AnHour, const ResignLookup& resigned = {}) {
        Open(Report);
        Window().Set(0, 0, result, seconds, resigned);
        Step();
    }
};

TEST_F(OfflineIncomeWindowTest, OnlyAGainFliesToTheHudAndOnlyAWholeCoinBringsOffers) {
    const auto effects = RecordOnView<EventViewRewardClaimEffect>();
    for (const auto& [result, isGain, hasOffers] : {std::tuple{1234.9f, true, true},
                                                    {0.5f, true, false},
                                                    {0.f, false, false},
                                                    {-80.f, false, true}}) {
        SCOPED_TRACE(result);
        effects->Clear();
        Show(result);
        EXPECT_EQ(IsVisible(Report, "GainPicture"), isGain);
        EXPECT_EQ(PartOf(Report, "LossOffers")->IsActiveSelf(), !isGain);
        EXPECT_EQ(PartOf(Report, "Offers")->IsActiveSelf(), hasOffers);
        EXPECT_EQ(Get::ViewVars().LastOfflineResult, result);
        Play("tap OfflineIncomeWindow/Accept \n wait 0.5");
        EXPECT_FALSE(GameState::IsShown(Report));
        ASSERT_EQ(effects->Count(), isGain ? 1 : 0);
        if (isGain) EXPECT_EQ(effects->First().RewardDataEntity->Amount(), ToInt(result));
    }
}

TEST_F(OfflineIncomeWindowTest, ThePromotionSuitsTheAbsenceAndGivesWayToResignations) {
    Get::ViewVars().PetOfflineBonusTime = 600;
    Show(10);
    EXPECT_THAT(Reading(Report, "Manager"), HasSubstr("running for 10h instead of 2h."));
    Get::ViewVars().PetOfflineBonusTime = 600;
    Window().Set(0, 0, 10, 3 * AnHour, {});
    EXPECT_THAT(Reading(Report, "Manager"), HasSubstr("stopped after 2h. Your pets added 10m"));

    Show(10, AnHour, SomeResignations);
    EXPECT_FALSE(IsVisible(Report, "Manager"));
    EXPECT_EQ(Reading(Report, "Resigned"), "x1|x2");
}

// The inn stops only for an absence longer than it runs by itself, as far as the sentence can
// tell: the saved time that the absence is counted from lags the player's leaving by a second or
// two, and a player away for the window's two hours read "You were away for 2h, but without a
// night manager the inn stopped after 2h."
TEST_F(OfflineIncomeWindowTest, TheInnStoppedOnlyWhenTheAbsenceItNamesIsLongerThanTheWindow) {
    constexpr float window = 2 * AnHour;
    for (const auto& [away, reads] :
         {std::pair{window - 60,
                    "You were away for 1h\u00a059m. A night manager would keep the inn "
                    "running for 10h instead of 2h."},
          {window, "You were away for 2h. A night manager would keep the inn running for 10h "
                   "instead of 2h."},
          {window + 2, "You were away for 2h. A night manager would keep the inn running for 10h "
                       "instead of 2h."},
          {window + 59, "You were away for 2h. A night manager would keep the inn running for 10h "
                        "instead of 2h."},
          {window + 60, "You were away for 2h\u00a01m, but without a night manager the inn stopped "
                        "after 2h."}}) {
        Show(10, away);
        EXPECT_EQ(Reading(Report, "Promo"), reads) << away << " seconds away";
    }
}

// The window's durations stand in its sentences, where a reader writes "5 h" or "1 h 5 min" as the
// language does and not a clock's "05 h 00 min": the French promotion read "Votre absence a duré
// 05 h 00 min" beside the "après 2 h" of the same sentence, and the heading "jusqu'à 02 h 00 min".
TEST_F(OfflineIncomeWindowTest, ItsSentencesWriteDurationsWithoutAClocksLeadingZeros) {
    const std::regex clockDigits("(^|[^0-9])0[0-9]");
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        // Within the window, and beyond it with the pets' time added.
        for (const float away : {AnHour + 5 * 60, 3 * AnHour}) {
            Get::ViewVars().PetOfflineBonusTime = 600;
            Show(10, away);
            for (const char* sentence : {"Limit", "Promo"}) {
                const std::string text = Reading(Report, sentence);
                EXPECT_FALSE(std::regex_search(text, clockDigits))
                    << NameOf(language) << ": " << sentence << " reads \"" << text << "\"";
            }
        }
    }
    Lang::SwitchLanguage(LanguageCode::FR, true);
    Show(10, 5 * AnHour);
    EXPECT_THAT(Reading(Report, "Promo"), HasSubstr("Votre absence a duré 5\u00a0h, mais"));
    EXPECT_THAT(Reading(Report, "Limit"), HasSubstr("seule 2\u00a0h au maximum"));
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// Without a store the night manager's offer says, on a line of its own below the promotion, that
// it cannot be bought now, instead of a price that a tap could not pay; once bought it shows as
// owned, without the line, and its price comes back once the store is there.
TEST_F(OfflineIncomeWindowTest, TheNightManagerShowsNoPriceWhileTheStoreSellsNothing) {
    Show(10);
    ASSERT_TRUE(IsVisible(Report, "NightManager"));
    EXPECT_TRUE(IsVisible(Report, "Manager/Unavailable"));
    EXPECT_EQ(Reading(Report, "Manager/Unavailable"),
              Lang::Get("Shop.NotForSale", ESheet::Interface));
    EXPECT_FALSE(IsVisible(Report, "NightManager/Buy"));
    EXPECT_FALSE(IsVisible(Report, "NightManager/Loading"));

    Get::ViewVars().ActiveManagerOffers.SetValue({ManagerOfferType::ExtendedOfflineIncomeRegular});
    Step();
    EXPECT_TRUE(IsVisible(Report, "NightManager/Owned"));
    EXPECT_FALSE(IsVisible(Report, "Manager/Unavailable"));
    Get::ViewVars().ActiveManagerOffers.SetValue({});
    Step();
    EXPECT_TRUE(IsVisible(Report, "Manager/Unavailable"));

    Outside<StoreStandIn>().TestMode = true;
    Get::Service<IapItemsService>()->InitializeStorePurchasing();
    RunFor(1);
    EXPECT_TRUE(IsVisible(Report, "NightManager/Buy"));
    EXPECT_FALSE(IsVisible(Report, "Manager/Unavailable"));
}

TEST_F(OfflineIncomeWindowTest, ASecondPayoutReplacesTheCompensationOfTheFirst) {
    int compensations = 0;
    for (int payout = 0; payout < 2; ++payout) {
        Show(10);
        Window().CompensateAfterIap.Add(this, [&] { ++compensations; });
    }
    Window().CompensateAfterIap(10, AnHour);
    EXPECT_EQ(compensations, 1);
}

TEST_F(OfflineIncomeWindowTest, AFailedVideoIsReportedOnTheWindowThatIsShowing) {
    constexpr PopupType Fishing = PopupType::FishingOfflineIncomeWindow;
    Open(Fishing);
    OfflineIncomeWindow::ShowErrorOnShownWindow();
    RunFor(1.5f);
    EXPECT_TRUE(IsVisible(Fishing, "VideoError"));
    RunFor(0.6f);
    EXPECT_FALSE(IsVisible(Fishing, "VideoError"));
    EXPECT_TRUE(GameState::IsShown(Fishing));
}

} // namespace
} // namespace Testing
