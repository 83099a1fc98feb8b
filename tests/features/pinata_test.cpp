/*
 * Hits the pinata through its view and checks the coins paid, the hit counter kept for each inn,
 * and whether the pinata is available and looks broken. The balance data holds one entry for each
 * hit of a day, so the length of that list is the daily limit and its values set the pay. Counters
 * are reset by a periodic check in game time that compares UTC dates, so the tests move the two
 * clocks separately. The last test does the hitting by taps on the screen.
 */
#include "engine/scene/world.h"
#include "engine/stage/animator.h"
#include "features/gating/feature_service.h"
#include "features/pinata/pinata_service.h"
#include "features/pinata/pinata_view.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/global_economy.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"

namespace Testing {
namespace {

class PinataTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // The tests need the feature unlocked whatever the progress of a new game allows.
        Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::Pinata,
                                                                   FeatureStatusType::Unlocked);
    }

    static Handle<PinataView> Pinata() { return Get::ViewVars().PinataView; }
    static bool IsAvailable() { return Get::ViewVars().IsPinataAvailable.Value(); }
    // An inn that was never hit has no entry and counts as 0.
    static int Hits(const std::string& locationId) {
        return GameState::Progress().PinataData.GetOr(locationId);
    }
    static const std::string& Here() { return Get::ViewVars().CurrentLocationId.Value(); }
    static bool LooksBroken() {
        return Pinata()->GetNode().GetComponent<Animator>()->GetBool("IsBroken");
    }
    static std::int64_t LastHit() {
        return GameState::Progress().ActionEventUnixTime.GetOr(PinataService::PinataFreeCoins);
    }
};

} // namespace

TEST_F(PinataTest, EachHitPaysItsDaysOfBaseIncomeUntilTheDayIsUsed) {
    ASSERT_TRUE(Pinata());
    EXPECT_TRUE(Pinata()->GetNode().IsActiveSelf());
    EXPECT_TRUE(IsAvailable());
    EXPECT_FALSE(LooksBroken());

    const List<float>& days = Get::GlobalEconomy().PinataData;
    ASSERT_FALSE(days.IsEmpty());
    const float hourly =
        Get::Service<AverageEconomicsService>()->CurrentBaseAverageIncomePerGameHour();
    ASSERT_GT(hourly, 0);
    // Entry i is a number of days, paid as days times 24 times the hourly income: 0.5 days at
    // 1,000 an hour would pay 12,000. The tolerance of 1 allows for rounding.
    for (int i = 0; i < days.Count(); ++i) {
        const float before = GameState::Held(CurrencyType::Soft);
        Pinata()->ProcessClick();
        EXPECT_NEAR(GameState::Held(CurrencyType::Soft) - before, days[i] * hourly * 24, 1) << i;
        EXPECT_EQ(Hits(Here()), i + 1);
    }
    EXPECT_FALSE(IsAvailable());
    EXPECT_TRUE(LooksBroken());
    EXPECT_EQ(LastHit(), DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()));

    // One tap more than the day allows must neither pay nor raise the counter.
    const float spent = GameState::Held(CurrencyType::Soft);
    Pinata()->ProcessClick();
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), spent);
    EXPECT_EQ(Hits(Here()), days.Count());

    // Copied as a number, because the list is a reference into the data of a session that the
    // restart ends.
    const int perDay = days.Count();
    RunFor(6);
    Restart();
    Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::Pinata,
                                                               FeatureStatusType::Unlocked);
    EXPECT_EQ(Hits(Here()), perDay);
    EXPECT_FALSE(IsAvailable());
    EXPECT_TRUE(LooksBroken());
}

TEST_F(PinataTest, EveryCounterStartsAgainOnTheFirstCheckAfterMidnight) {
    const int perDay = Get::GlobalEconomy().PinataData.Count();
    // A used-up counter for another inn shows that the reset reaches every entry, not just the
    // current inn's.
    GameState::Progress().PinataData.Set("Elsewhere", perDay);
    // Set before the hits, so that the last hit is dated 3 March.
    SetUtcNow(DateTime(2025, 3, 3, 23, 50, 0, DateTimeKind::Utc));
    for (int i = 0; i < perDay; ++i) Pinata()->ProcessClick();
    EXPECT_EQ(Hits("Elsewhere"), perDay);
    // Sixty game minutes bring on a check while the UTC clock still shows the same day, so nothing
    // is reset.
    RunGameMinutes(60);
    EXPECT_EQ(Hits(Here()), perDay); // not yet midnight

    // Only 15 minutes after the hits but on the next date: the change of day counts, not 24 hours
    // gone by.
    SetUtcNow(DateTime(2025, 3, 4, 0, 5, 0, DateTimeKind::Utc));
    RunGameMinutes(60);
    EXPECT_EQ(Hits(Here()), 0);
    EXPECT_EQ(Hits("Elsewhere"), 0);
    EXPECT_FALSE(IsAvailable()); // the check that reset the counters still saw them full
    // The second check finds the counters at 0 and makes the pinata available again.
    RunGameMinutes(60);
    EXPECT_TRUE(IsAvailable());
    EXPECT_FALSE(LooksBroken());
}

TEST_F(PinataTest, WithoutTheFeatureThePinataIsHiddenAndTapsDoNothing) {
    Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::Pinata,
                                                               FeatureStatusType::Locked);
    EXPECT_FALSE(Pinata()->GetNode().IsActiveSelf());
    EXPECT_FALSE(IsAvailable());
    const float before = GameState::Held(CurrencyType::Soft);
    // Clicks the view directly, which a hidden pinata would not get from a player, to show that
    // the click itself is refused.
    Pinata()->ProcessClick();
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), before);
    EXPECT_EQ(Hits(Here()), 0);
}

// The event inns have no pinata to hit, and none hangs there.
TEST_F(PinataTest, NoPinataHangsInAnEventInn) {
    // One pinata has to be found in the regular inn first, or finding none in the event inns would
    // prove nothing.
    ASSERT_EQ(World::Current().FindAll<PinataView>().Count(), 1);
    for (const char* inn : {"EventBrewery", "EventChocolate"}) {
        SCOPED_TRACE(inn);
        TravelTo(inn);
        EXPECT_TRUE(World::Current().FindAll<PinataView>().IsEmpty());
        EXPECT_FALSE(IsAvailable());
    }
}

} // namespace Testing

namespace Testing {

TEST_F(PinataTest, TheHudButtonShowsThePinataAndATapHitsIt) {
    Play("tap PinataButton \n wait 2");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/pinata.png", shots));
    Play("tap Pinata \n wait 1");
    EXPECT_EQ(Hits(Here()), 1);
    // Starts at 1 because the tap above was the first hit. The wait after each tap keeps the taps
    // apart.
    for (int i = 1; i < Get::GlobalEconomy().PinataData.Count(); ++i) Play("tap Pinata \n wait 1");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/pinata_broken.png", shots));
    EXPECT_FALSE(Get::ViewVars().IsPinataAvailable.Value());
    // The button is looked for in the printed tree only while a pinata view exists. With the day
    // used up it must not be listed.
    EXPECT_FALSE(Get::ViewVars().PinataView &&
                 Play("tree").find("PinataButton") != std::string::npos);
}

} // namespace Testing
