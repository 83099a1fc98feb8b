/*
 * Checks the two daily gifts, the free gems and the stamp card, by claiming them as the interface
 * does, through view events or a tap, and then reading the gems held, the saved progress and the
 * published availability. The fixture starts a game that already has the trusted time and no gems,
 * and the tests move its clock around UTC midnight. Both gifts keep the moment of their last claim
 * in ActionEventUnixTime, so removing that entry opens a gift again on the same day. Several tests
 * edit the live balance in place to set up a reward or a bonus.
 */
#include "core/time/network_time_helper.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "shop/daily/daily_bonus_service.h"
#include "shop/daily/stamp_card_service.h"
#include "shop/model/shop_events.h"
#include "shop/model/subscription_view_origin.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/global_records.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_storage_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace GameState;

const WindowSample StampCard(PopupType::StampCardWindow, [] { return PopupArgument(); });
// Puts the running game in the state after a third stamp claimed today. UpdateCards must come
// last, as it brings the stamps in line with the progress set just before.
const WindowSample ClaimedToday(PopupType::StampCardWindow, "ClaimedToday", [] {
    Progress().LastStampCard = 3;
    Progress().ActionEventUnixTime.Set("StampCardTime", DateTimeUtils::GetCurrentTime());
    Get::Service<StampCard::StampCardService>()->UpdateCards();
    return PopupArgument();
});

class DailyRewardsTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // The first attempt for the trusted time comes a moment after the start.
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        // From zero, the amounts that the tests expect are exactly what the claims paid.
        Hold(CurrencyType::Hard, 0);
    }

    // Moves the clocks to that UTC time, and lets the checks of a real second run.
    void PassTo(DateTime utc) {
        // The shift is taken from the game's present time, so the clock ends about a second after
        // the given time, not on it.
        Pass(utc - DateTime::UtcNow());
        RunFor(1);
    }
    // Counts from the UTC date that the game's clock shows now, so the same call means a later day
    // once the clock has passed midnight. Negative hours reach back into today: Tomorrow(-1, 59)
    // is midnight less an hour plus 59 minutes, 23:59 today.
    static DateTime Tomorrow(int hour = 0, int minute = 0, int second = 0) {
        return DateTime::UtcNow().Date().AddDays(1) + TimeSpan::Of(0, hour, minute, second);
    }
    // Reports an active subscription without a purchase. No test here takes it back, so it holds
    // for the rest of the test that calls it.
    static void Subscribe() {
        ServiceEventBus::Publish(Shop::View::EventSubscriptionStatusUpdate{
            .SubscriptionIapData = {"guild_membership", DateTime::UtcNow().AddDays(30), true}});
    }
    // Gives the first bonus of that type in the live economy, by reference: a value written to it
    // is the one the game then pays by. A balance without such a bonus ends the test by the
    // exception.
    static SubscriptionBonus& BonusOf(SubscriptionBonusType type) {
        for (const auto& data : EconomyUtils::GetEconomy<SubscriptionsEconomy>()->SubscriptionData)
            for (const auto& bonus : data->SubscriptionBonuses)
                if (bonus->SubscriptionBonusType == type) return *bonus;
        throw std::logic_error("no such bonus");
    }

    static bool BonusShown() { return Get::ViewVars().DailyBonusOfferAvailable.Value(); }
    static void ClaimBonus() { ViewEventBus::Publish(EventRequestShopFreeOffer{}); }

    // The card looks again every game hour.
    static bool StampShown() {
        // Forces the look that the game would take later, so this helper is more than a read: a
        // test of when the card returns by itself must read the variable directly.
        Get::Service<StampCard::StampCardService>()->CheckIsAvailable();
        return Get::ViewVars().StampCardAvailable.Value();
    }
    static void ClaimStamp() { ViewEventBus::Publish(EventClaimStampCard{}); }
    // The balance's own list, not a copy: changes to its stamps or its length reach the game at
    // once.
    static List<Shared<CardRewardData>>& Stamps() { return Get::GlobalEconomy().StampCardData; }
    // The number of stamps claimed in this cycle, which is also the index of the next one: at 3, a
    // claim takes Stamps()[3] and leaves 4.
    static int Claimed() { return Progress().LastStampCard; }
};

} // namespace

TEST_F(DailyRewardsTest, TheFreeGemsReturnAtTheFirstUtcMidnightAfterAClaim) {
    ASSERT_TRUE(BonusShown());
    // A claim at 23:59 shows that the wait ends with the UTC day and not 24 hours later: the offer
    // is back about a minute after it.
    PassTo(Tomorrow(-1, 59));
    ClaimBonus();
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 10);
    EXPECT_FALSE(BonusShown());
    EXPECT_FALSE(Statistic().AvailableData.At("DailyBonusOfferKey"));
    // Only the dates are compared, as the clock may have moved on since the claim was noted.
    EXPECT_EQ(
        DateTimeUtils::UnixTimeToDateTime(Progress().ActionEventUnixTime.At("DailyBonusOfferKey"))
            .Date(),
        DateTime::UtcNow().Date());

    // A repeated request on the same day must pay nothing, even though it comes as an event and
    // not from a button that could be hidden.
    ClaimBonus();
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 10);

    PassTo(Tomorrow());
    EXPECT_TRUE(BonusShown());
    EXPECT_TRUE(Statistic().AvailableData.At("DailyBonusOfferKey"));
    // The reopened offer and the first 10 gems must both outlive a restart, so the next claim
    // brings the total to 20.
    Restart();
    EXPECT_TRUE(BonusShown());
    ClaimBonus();
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 20);
}

TEST_F(DailyRewardsTest, ASubscriptionMultipliesTheFreeGemsAndTheResultIsTruncated) {
    struct Case {
        std::string Base;
        float Factor;
        bool Subscribed;
        float Paid;
    };
    // The unsubscribed case has to come first, because the subscription stays on for the cases
    // after it. 5 gems at 1.5 make 7.5 and pay 7; an empty base pays 0 whatever the factor.
    for (const Case& c : {Case{"5", 1.5f, false, 5}, Case{"5", 1.5f, true, 7},
                          Case{"10", 2, true, 20}, Case{"", 2, true, 0}}) {
        SCOPED_TRACE(c.Base + (c.Subscribed ? " subscribed" : ""));
        for (GameConstantEconomy& constant : Get::GlobalEconomy().GameConstants)
            if (constant.id == "DailyBonusOfferKey") constant.value = c.Base;
        BonusOf(SubscriptionBonusType::DailyBonus).Value = c.Factor;
        if (c.Subscribed) Subscribe();
        // Forgetting the last claim reopens the offer without moving the clock; the second run
        // below lets the game notice it.
        Progress().ActionEventUnixTime.Remove("DailyBonusOfferKey");
        Hold(CurrencyType::Hard, 0);
        RunFor(1);

        ClaimBonus();
        EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), c.Paid);
    }
}

TEST_F(DailyRewardsTest, StampsAreClaimedOneAUtcDayInOrderAndStartOverAfterTheLast) {
    ASSERT_TRUE(StampShown());
    // The claim falls just after midnight, at about 00:00:31, and the next stamp is expected at
    // about 00:00:02 a day later. That is less than 24 hours, so a plain 24-hour wait would fail
    // here.
    PassTo(Tomorrow(0, 0, 30));
    ClaimStamp();
    EXPECT_EQ(Claimed(), 1);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 5);
    EXPECT_TRUE(Stamps()[0]->IsCollected);
    EXPECT_FALSE(Stamps()[1]->IsCollected);
    EXPECT_FALSE(StampShown());
    ClaimStamp();
    EXPECT_EQ(Claimed(), 1);

    // Exactly at midnight the day has not ended yet.
    Pass(Tomorrow() - DateTime::UtcNow());
    // PassTo would run one more second and step over the boundary, so the clock is moved by Pass
    // alone.
    EXPECT_FALSE(StampShown());
    // The clock now stands at the start of a new day, so Tomorrow(-24, 0, 1) is one second past
    // the midnight just reached.
    PassTo(Tomorrow(-24, 0, 1));
    EXPECT_TRUE(StampShown());

    // The last stamp leaves them all marked until the next day starts a new cycle.
    Progress().LastStampCard = Stamps().Count() - 1;
    // With the count set to one less than the number of stamps, a single claim takes the last one
    // and no day has to be played for each of the others.
    ClaimStamp();
    EXPECT_EQ(Claimed(), Stamps().Count());
    EXPECT_TRUE(Stamps().All([](const auto& stamp) { return stamp->IsCollected; }));
    PassTo(Tomorrow(0, 0, 1));
    EXPECT_TRUE(StampShown());
    // The count falls back to 0 when the card returns, before the first stamp of the new cycle is
    // claimed.
    EXPECT_EQ(Claimed(), 0);
    EXPECT_TRUE(Stamps().All([](const auto& stamp) { return !stamp->IsCollected; }));
}

// A player who claims today and comes back after midnight is offered the next stamp at once: the
// card said "Come back tomorrow" until the next game hour.
TEST_F(DailyRewardsTest, ThePlayerBackAfterMidnightFindsTheNextStampAtOnce) {
    ClaimStamp();
    ASSERT_EQ(Claimed(), 1);
    ASSERT_FALSE(Get::ViewVars().StampCardAvailable.Value());
    // Aims a minute past midnight, so the fraction of a second lost in the cast below cannot leave
    // the player short of it. From 12:00:00 this is 43260 seconds.
    const TimeSpan away = Tomorrow(0, 1) - DateTime::UtcNow();
    Play(Format("away {0}", static_cast<int>(away.TotalSeconds())));
    // Read without StampShown, whose forced check would hide a card that had not returned by
    // itself.
    EXPECT_TRUE(Get::ViewVars().StampCardAvailable.Value());
}

// The bonus value of 5 must not count: 50 gems pay 100, not 250. The stamp itself must still say
// 50 afterwards, or the doubling would have changed the balance and grown with the next claim.
TEST_F(DailyRewardsTest, ASubscriptionDoublesAStampWhateverItsValue) {
    BonusOf(SubscriptionBonusType::StampCardBonus).Value = 5;
    Subscribe();
    Stamps()[0]->RewardArray->HardCurrency->SetAmount(50);
    ClaimStamp();
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 100);
    EXPECT_EQ(Stamps()[0]->RewardArray->HardCurrency->Amount(), 50);
}

TEST_F(DailyRewardsTest, ACardChestStampOpensAtOnceAndOtherStampsGoToTheInventory) {
    Progress().LastStampCard = 1;
    ClaimStamp();
    EXPECT_EQ(Progress().InventoryItems.Count(), 1);

    // Allows a second claim on the same day. It takes the fourth stamp, the card chest, and the
    // inventory must stay at the one item that the second stamp put there.
    Progress().ActionEventUnixTime.Remove("StampCardTime");
    Progress().LastStampCard = 3;
    ClaimStamp();
    EXPECT_EQ(Progress().InventoryItems.Count(), 1);
    EXPECT_EQ(Claimed(), 4);
}

TEST_F(DailyRewardsTest, TheStampWindowHighlightsTheNextStampAndClaimsIt) {
    Play("wait 0.1");
    PopupManager::Instance()->ShowPopup(PopupType::StampCardWindow);
    Play("until-window StampCardWindow \n expect-text Collect \n tap StampCardWindow/Day1 \n wait "
         "0.5 \n"
         "expect-text Come back tomorrow");
    EXPECT_EQ(Claimed(), 1);
}

// The seventh day was cut off at the bottom of the stamps with nothing to say that they scroll:
// all seven show whole, and the window stays on the screen.
TEST_F(DailyRewardsTest, TheStampWindowShowsAllSevenDaysWhole) {
    PopupManager::Instance()->ShowPopup(PopupType::StampCardWindow);
    Play("until-window StampCardWindow \n wait 0.5");
    const Node& window =
        PopupManager::Instance()->GetPopupByType(PopupType::StampCardWindow)->Root();
    // Each stamp is measured against the list that shows it, since one can be on the screen and
    // still be cut off by the list's edge. Half a unit is allowed for rounding.
    const Rect list = RectTransform::Of(*window.Find("Stamps")).ScreenRect();
    const Rect panel = RectTransform::Of(*window.Find("Panel")).ScreenRect();
    EXPECT_GE(panel.Min().y, 0);
    EXPECT_LE(panel.Max().y, Screen::Size().y);
    for (int day = 1; day <= 7; ++day) {
        const Rect stamp = RectTransform::Of(*window.Find(Format("Day{0}", day))).ScreenRect();
        EXPECT_GE(stamp.Min().y, list.Min().y - 0.5f) << "day " << day << " is cut off";
        EXPECT_LE(stamp.Max().y, list.Max().y + 0.5f) << "day " << day << " is cut off";
    }
}

// "x5" beside a card's name read as five cards; the stamp gives five shards of it.
TEST_F(DailyRewardsTest, AStampOfCardShardsSaysThatItGivesShards) {
    // Finds the first stamp whose first reward is card shards, wherever the balance puts it, and
    // null if there is none. The check for an empty array must stay ahead of the index.
    const Shared<CardRewardData>* shards = Stamps().Find([](const Shared<CardRewardData>& stamp) {
        const auto rewards = stamp->RewardArray->GetArray();
        return !rewards.IsEmpty() && rewards[0].As<PetRewardEntity>();
    });
    ASSERT_TRUE(shards) << "no stamp gives card shards";
    PopupManager::Instance()->ShowPopup(PopupType::StampCardWindow);
    Play("until-window StampCardWindow");
    const Handle<Node> label = PopupManager::Instance()
                                   ->GetPopupByType(PopupType::StampCardWindow)
                                   ->Root()
                                   .Find(Format("Day{0}/Shards", (*shards)->Day));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<Text>()->GetText(),
              Format("Shards: +{0}", (*shards)->RewardArray->GetArray()[0]->Amount()));
}

// A stamp's amount stands where the language puts a count: before the gems in English, after
// them in Japanese and Korean, where "5x ジェム" and "2x 1時間の収入" read as English word order,
// and in Polish and Russian, where a number before the title asks a form of the noun that the
// title does not have ("5x Klejnoty", "5x Кристаллы" for "5 klejnotów", "5 кристаллов").
TEST_F(DailyRewardsTest, AStampsAmountStandsWhereTheLanguagePutsIt) {
    const Shared<RewardDataEntity> gems = Stamps()[0]->RewardArray->GetArray()[0];
    ASSERT_EQ(gems->GetRewardType(), RewardType::HardCurrency) << "the first stamp gives gems";
    const std::pair<LanguageCode, const char*> languages[] = {{LanguageCode::EN, "{0}x Gems"},
                                                              {LanguageCode::JA, "ジェム×{0}"},
                                                              {LanguageCode::KO, "보석 ×{0}"},
                                                              {LanguageCode::PL, "Klejnoty ×{0}"},
                                                              {LanguageCode::RU, "Кристаллы ×{0}"}};
    // The window is opened anew for each language and given a second to close, so the label read
    // is one filled in after the switch. A stamp of 5 gems reads "5x Gems" in English and
    // "Klejnoty ×5" in Polish.
    for (const auto& [language, expected] : languages) {
        Get::LocalizationUtils().SetLanguage(language);
        PopupManager::Instance()->ShowPopup(PopupType::StampCardWindow);
        Play("until-window StampCardWindow");
        const Handle<Node> label = PopupManager::Instance()
                                       ->GetPopupByType(PopupType::StampCardWindow)
                                       ->Root()
                                       .Find("Day1/Description");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetComponent<Text>()->GetText(), Format(expected, gems->Amount()))
            << NameOf(language);
        PopupManager::Instance()->HidePopupByType(PopupType::StampCardWindow);
        RunFor(1);
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(DailyRewardsTest, ABalanceWithoutStampsShowsTheCardButClaimsNothing) {
    // Claiming a stamp first makes the later 0 mean something: the count has to drop from 1 when
    // the progress is loaded with no stamps.
    ClaimStamp();
    PassTo(Tomorrow(0, 0, 1));
    Hold(CurrencyType::Hard, 0);
    // The copy shares the stamp records, which keeps them for putting back at the end after the
    // live list is cleared.
    const List<Shared<CardRewardData>> stamps = Stamps();
    Stamps().Clear();
    ServiceEventBus::Publish(
        EventProgressLoaded{.Progress = Get::Service<ProgressStorageService>()->ProgressData()});

    EXPECT_TRUE(StampShown());
    ClaimStamp();
    EXPECT_EQ(Claimed(), 0);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 0);
    Stamps() = stamps;
}

// Before the first answer of a time source the offers go by the device's clock, but pay nothing.
TEST_F(GameTest, WithoutTheTrustedTimeADailyClaimShowsTheTimeErrorAndAsksForTheTime) {
    // Uses the plain GameTest, since the fixture above waits for the trusted time before a test
    // begins.
    StartGame();
    ASSERT_FALSE(NetworkTimeHelper::IsHaveNotCheatedTime());
    GameState::Hold(CurrencyType::Hard, 0);

    EXPECT_TRUE(Get::ViewVars().DailyBonusOfferAvailable.Value());
    EXPECT_TRUE(Get::ViewVars().StampCardAvailable.Value());
    ViewEventBus::Publish(EventRequestShopFreeOffer{});
    EXPECT_TRUE(GameState::IsShown(PopupType::InfoWindow));
    // The first error is closed so that the window seen next can only come from the stamp's claim.
    PopupManager::Instance()->HidePopupByType(PopupType::InfoWindow);
    ViewEventBus::Publish(EventClaimStampCard{});
    EXPECT_TRUE(GameState::IsShown(PopupType::InfoWindow));

    EXPECT_FLOAT_EQ(GameState::Held(CurrencyType::Hard), 0);
    EXPECT_EQ(GameState::Progress().LastStampCard, 0);
    EXPECT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
}

} // namespace Testing
