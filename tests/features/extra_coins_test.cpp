/*
 * Plays the extra-coins chests of an inn through the running game: how many appear, what a
 * collected one pays and which bonus a second feature brings. The chest tests set the economy,
 * unlock the feature, move the UTC clock and then run a game hour so that the service can react.
 * Results are read from two places, the saved record of Location0 and the map of live chest views,
 * and the two have to agree while the player stands in that inn.
 */
#include <cstdlib>

#include "features/extra_coins/additiona_extra_coins_chest_service.h"
#include "features/extra_coins/extra_coins_chest_view.h"
#include "features/extra_coins/extra_coins_service.h"
#include "features/gating/feature_service.h"
#include "features/model/feature_save_records.h"
#include "presentation/map_test.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/save/player_progress_data.h"
#include "support/game_state.h"

namespace Testing {
namespace {

constexpr auto Here = "Location0";

class ExtraCoinsTest : public MapTest {
protected:
    // One chest an hour, three at once and five a day; each pays half a day of income.
    void UseTestEconomy() {
        Get::GlobalEconomy().ExtraCoinsData = {
            .SpawnRate = 3600, .MaximumAppearances = 3, .Profit = 0.5f, .MaxPerDay = 5};
        // The numbers are replaced while Location0 already stands, so the trip away and back loads
        // the inn again with them in place.
        TravelTo("Location1");
        TravelTo(Here);
    }
    static void Unlock(FeatureType type = FeatureType::ExtraCoins) {
        Get::Service<FeatureService>()->SetFeatureStatusByProgress(type,
                                                                   FeatureStatusType::Unlocked);
    }
    static const Map<int, Handle<ExtraCoinsChestView>>& Chests() {
        return Get::Service<ExtraCoinsService>()->LiveChests();
    }
    // Gives nothing as long as the inn has no record yet, which is how the first test tells that
    // no chest has been scheduled.
    static Shared<ExtraCoinsLocationData> Saved() {
        return GameState::Progress().ExtraCoins.GetOr(Here);
    }
    // Into the folder of HARTHOLD_SHOTS, when it is set.
    void Shoot(const std::string& name) {
        if (const char* folder = std::getenv("HARTHOLD_SHOTS"))
            Play("screenshot " + std::string(folder) + "/" + name);
    }
    // Steps to the next game hour.
    void NextHour() { RunGameMinutes(60); }
};

} // namespace

TEST_F(ExtraCoinsTest, ChestsComeEveryHourUpToTheCapsAndCatchUpTimeAway) {
    UseTestEconomy();
    SetUtcNow(DateTime(2025, 3, 4, 2, 0, 0, DateTimeKind::Utc));
    NextHour();
    EXPECT_FALSE(Saved()) << "nothing is scheduled before the landmark unlocks it";
    EXPECT_TRUE(Chests().IsEmpty());

    Unlock();
    NextHour();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->Count, 1);
    EXPECT_EQ(Chests().Count(), 1);
    const DateTime first = Saved()->NextSpawnTime;
    EXPECT_NEAR((first - DateTime::UtcNow()).TotalSeconds(), 3600, 60);

    // Ten hours away on the same day: the cap of three, and the clock starts again from now.
    SetUtcNow(DateTime(2025, 3, 4, 12, 0, 0, DateTimeKind::Utc));
    // By the clock far more than two chests have fallen due, but one stands already and the cap is
    // three, so two are added. The day's tally is then 3 of 5.
    NextHour();
    EXPECT_EQ(Saved()->Count, 3);
    EXPECT_EQ(Saved()->SpawnCountPerDay, 3);
    EXPECT_EQ(Chests().Count(), 3);
    EXPECT_NEAR((Saved()->NextSpawnTime - DateTime::UtcNow()).TotalSeconds(), 3600, 60);
    Set<int> points;
    for (const auto& [index, chest] : Chests()) {
        // The map is keyed by spawn point, so three entries also mean that no two chests share a
        // point.
        EXPECT_EQ(chest->SpawnPointIndex, index);
        EXPECT_TRUE(chest->GetNode().IsActiveInHierarchy());
        points.Add(index);
    }
    EXPECT_EQ(points.Count(), 3);

    // Collected at once, two more come that day and then no more, until midnight.
    for (int round = 0; round < 3; ++round) {
        List<Handle<ExtraCoinsChestView>> live;
        // The handles are copied first because claimed chests leave the map, which must not change
        // under a loop that walks it.
        for (const auto& [index, chest] : Chests()) live.Add(chest);
        for (const auto& chest : live) chest->Claim();
        // Long enough for the digging to end: a chest still counts 2.2 seconds after the claim and
        // is gone by 3.4.
        RunFor(3.5f);
        // Three rounds of three hours lead from noon to about 21:00, still the same UTC day, so
        // the daily tally is not reset in between.
        SetUtcNow(DateTime::UtcNow().AddSeconds(3 * 3600));
        NextHour();
    }
    // The first round clears three chests and brings the last two, 3 + 2 = 5. The later rounds
    // clear those and bring none, although hours pass.
    EXPECT_EQ(Saved()->SpawnCountPerDay, 5);
    EXPECT_EQ(Saved()->Count, 0);
    EXPECT_TRUE(Chests().IsEmpty());

    // The new day starts the tally again from zero, and the hours since the last round fill the
    // cap of three, so both numbers are 3.
    SetUtcNow(DateTime(2025, 3, 5, 0, 30, 0, DateTimeKind::Utc));
    NextHour();
    EXPECT_EQ(Saved()->SpawnCountPerDay, 3);
    EXPECT_EQ(Saved()->Count, 3);

    // Away and back: the chests stay counted and stand at points again.
    // The second inn has chests of its own, which its first game hour may already bring.
    TravelTo("Location1");
    const auto there = GameState::Progress().ExtraCoins.GetOr("Location1");
    EXPECT_EQ(Chests().Count(), there ? there->Count : 0);
    EXPECT_EQ(Saved()->Count, 3);
    TravelTo(Here);
    EXPECT_EQ(Chests().Count(), 3);
}

TEST_F(ExtraCoinsTest, ATapDigsTheChestOutAndPaysHalfADayOfIncome) {
    UseTestEconomy();
    Unlock();
    // The first chest does not wait out the spawn rate of 3600 seconds: ten seconds on the clock
    // and one game hour are enough for it.
    SetUtcNow(DateTime::UtcNow().AddSeconds(10));
    NextHour();
    ASSERT_EQ(Chests().Count(), 1);
    const Handle<ExtraCoinsChestView> chest = Chests().Values()[0];
    const Vec3 at = chest->GetNode().Position();
    LookAt(at);
    Shoot("extra_coins_chest.png");

    const float hourly = Get::Service<AverageEconomicsService>()->CurrentAverageIncomePerGameHour();
    // A payout below one coin would be dropped, so the test needs an income that gives more. At 10
    // coins an hour the chest is worth 10 * 0.5 * 24 = 120.
    ASSERT_GT(hourly * 0.5f * 24, 1);
    const float before = GameState::Held(CurrencyType::Soft);
    TapAt(OnScreen(at + Vec3{0, 0.6f, 0}));
    EXPECT_TRUE(chest->IsClaimed());
    // A second tap on a chest that is already claimed must not pay again; the sum checked at the
    // end has room for one payout.
    TapAt(OnScreen(at + Vec3{0, 0.6f, 0}));
    RunFor(2.2f);
    Shoot("extra_coins_dug.png");
    EXPECT_EQ(Saved()->Count, 1) << "it pays as it leaves";
    RunFor(1.2f);
    EXPECT_EQ(Saved()->Count, 0);
    EXPECT_TRUE(Chests().IsEmpty());
    EXPECT_FALSE(chest->GetNode().IsActiveInHierarchy());
    // The income moves a little while the animation plays.
    EXPECT_NEAR(GameState::Held(CurrencyType::Soft) - before, hourly * 0.5f * 24,
                hourly * 0.5f * 24 * 0.05f + 1);
}

TEST_F(ExtraCoinsTest, AChestWorthLessThanACoinPaysNothing) {
    // With no profit the chest is worth 0 at whatever income the inn has, yet it still has to
    // appear, be claimed and leave the count.
    Get::GlobalEconomy().ExtraCoinsData.Profit = 0;
    TravelTo("Location1");
    TravelTo(Here);
    Unlock();
    SetUtcNow(DateTime::UtcNow().AddSeconds(10));
    NextHour();
    ASSERT_EQ(Chests().Count(), 1);
    const float before = GameState::Held(CurrencyType::Soft);
    Chests().Values()[0]->Claim();
    RunFor(3.5f);
    EXPECT_TRUE(Chests().IsEmpty());
    EXPECT_EQ(Saved()->Count, 0);
    // The inn keeps earning while the chest is dug out, so half a percent and one coin are
    // allowed: 51 coins on a balance of 10000.
    EXPECT_NEAR(GameState::Held(CurrencyType::Soft), before, 0.5f * before / 100 + 1);
}

TEST_F(ExtraCoinsTest, TheSecondLandmarkBonusMakesTipsChestsRicher) {
    // The same service object is asked before and after the unlock, so the bonus has to follow the
    // feature's status and cannot be fixed when the service is made.
    const auto& service = *Get::Service<AdditionaExtraCoinsChestService>();
    EXPECT_EQ(service.ExtraCoinsChestBonus(), 1);
    Unlock(FeatureType::AdditionalExtraChestIncome);
    EXPECT_FLOAT_EQ(service.ExtraCoinsChestBonus(), 1.25f);
}

} // namespace Testing
