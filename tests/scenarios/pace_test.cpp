// The pace of the regular inns, for a player who always buys the cheapest thing they can pay for.
// The minutes are virtual, and each test prints the ones it measured. The tests stop at the second
// or third star of an inn; all five take minutes, so they are measured only when asked for:
//
//     HARTHOLD_FULL_PACE=1 scripts/test --gtest_filter='*Pace*'
#include "app/game.h"
#include "drive/sight.h"
#include "engine/platform/files.h"
#include "engine/widgets/input/screen.h"
#include "features/gating/feature_service.h"
#include "features/model/landmark_events.h"
#include "presentation/model/landmark_building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/energy_system.h"
#include "support/saved_progress.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"
#include "world/world_test.h"

namespace Testing {

class PaceTest : public WorldTest {
protected:
    static constexpr int SecondsPerTurn = 10;
    // A player who finds nothing to buy for this long has reached a dead end.
    static constexpr int LongestWaitMinutes = 30;
    static constexpr int MostMinutes = 600;

    static int StarsToMeasure(int usually) {
        return std::getenv("HARTHOLD_FULL_PACE") ? LocationModel::MaxStars : usually;
    }

    // Gives the minutes of play so far once `isReached` holds, or the limit.
    int PlayUntil(const std::function<bool()>& isReached, int limitMinutes) {
        while (!isReached() && Seconds() < limitMinutes * 60) {
            bool bought = false;
            while (BuyCheapest()) {
                bought = true;
                Step(1);
            }
            if (bought) _lastPurchase = Seconds();
            _longestWait = std::max(_longestWait, Seconds() - _lastPurchase);
            if (ClaimsQuests) ClaimQuests();
            Play(Format("wait {0}", SecondsPerTurn));
        }
        return Seconds() / 60;
    }
    int PlayUntilStars(int stars, int limitMinutes) {
        return PlayUntil([&] { return Get::ViewVars().GlobalLocationStars.Value() >= stars; },
                         limitMinutes);
    }
    int PlayUntilStarsHere(int stars, int limitMinutes) {
        return PlayUntil(
            [&] { return Get::ViewVars().CurrentLocationStarsAmount.Value() >= stars; },
            limitMinutes);
    }
    int LongestWaitSoFar() const { return _longestWait / 60; }
    int MinutesSoFar() const { return Seconds() / 60; }

    // The landmark's next step is one more thing to buy, once the stars allow it.
    int PlayUntilTheLandmarkIsBuilt(const std::string& locationId, int limitMinutes) {
        _landmarkOf = locationId;
        const auto landmark = Get::Service<ProgressSurfingService>()->GetLandmark(locationId);
        return PlayUntil([&] { return landmark->IsCompleted; }, limitMinutes);
    }

    bool BuyCheapest() const {
        float best = Coins();
        std::function<void()> buy;
        const auto consider = [&](float price, const auto& request) {
            if (price >= best) return;
            best = price;
            buy = [request] { ViewEventBus::Publish(request); };
        };
        if (!_landmarkOf.empty()) {
            const auto& origin = Get::ViewVars().AllLandmarksOrigin.At(_landmarkOf);
            const int step = origin->CurrentLevel.Value();
            if (!origin->IsBildInProgress.Value() && step < origin->Upgrades.Count() &&
                Get::ViewVars().GlobalLocationStars.Value() >= origin->RequiredStars)
                consider(static_cast<float>(origin->Upgrades.At(step).PurchasePrice),
                         EventUpgradeLandmark{});
        }
        for (const Shared<Building>& building : Buildings().Buildings()) {
            if (!building->IsOpen()) {
                if (!Get::Service<EnergySystem>()->IsEnoughEnergy(
                        ToInt(building->PurchaseEnergy())))
                    continue;
                consider(building->PurchasePrice(),
                         EventRequestPurchaseBuilding{.EconomyId = building->EconomyId()});
                continue;
            }
            const auto service = building.As<ServiceBuilding>();
            if (service && service->CurrentTargetEmployeeCount() == 0) {
                consider(service->BuildingEconomy().EmployeeHirePrice,
                         EventRequestHireEmployee{.BuildingId = building->BuildingId()});
            }
            for (const auto& [id, level] : building->Upgrades()) {
                if (!building->CanUpgrade(id) || !building->IsEnoughEnergy(id) ||
                    building->IsHardCurrencyUpgrade(id))
                    continue;
                consider(static_cast<float>(
                             building->GetUpgradeEconomy(id)->Levels[level].PurchasePrice),
                         EventRequestTryingBuildingUpgrade{.BuildingId = building->BuildingId(),
                                                           .UpgradeId = id});
            }
        }
        const float before = Coins();
        if (buy) buy();
        return Coins() < before;
    }

    // Claims what the quest log holds, through its buttons, and listens to the stories on the way.
    void ClaimQuests() {
        const bool isAnyClaimable = SavedQuestBooks().QuestStates.Entries().Any(
            [](const auto& entry) { return entry.Value == RewardItemState::CanClaim; });
        if (!isAnyClaimable) return;
        if (GameState::IsShown(PopupType::NewStarWindow))
            Play("wait 3 \n tap NewStarWindow/Claim \n wait 1");
        // A star can bring a bundle offer, which the player passes by.
        if (GameState::IsShown(PopupType::NewBundlesWindow))
            Play("wait 2 \n tap NewBundlesWindow/Skip \n wait 1");
        Play("tap QuestButton \n until-window QuestLogWindow");
        constexpr int MostTaps = 30;
        for (int taps = 0; taps < MostTaps; ++taps) {
            const std::string button = NextQuestButton();
            if (button.empty()) break;
            Play("tap " + button + " \n wait 1");
        }
        ++ClaimVisits;
        if (GameState::IsShown(PopupType::QuestLogWindow)) Play("tap QuestLogWindow/Close");
        Play("wait 1");
    }

    // A story's next line first, then a task's reward, then the book's.
    static std::string NextQuestButton() {
        std::string found;
        int rank = 0;
        for (const Drive::Sighting& seen : Drive::VisibleWidgets()) {
            if (seen.Kind == "Text" || seen.IsCovered || seen.IsDisabled) continue;
            const std::string name = seen.Where->Name();
            const int value = name == "Continue" ? 3 : name == "Claim" ? 2 : name == "ClaimBook";
            if (value <= rank) continue;
            rank = value;
            found = Format("{0} {1}", RoundToInt(Screen::ToDisplay(seen.Point).x),
                           RoundToInt(Screen::ToDisplay(seen.Point).y));
        }
        return found;
    }

    // The player opens the second inn from the locations window, and travels there.
    void OpenAndTravelTo(const std::string& locationId) {
        ViewEventBus::Publish(EventRequestLocationPurchase{.LocationId = locationId});
        ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = locationId});
        const auto loader = Get::Service<LocationLoadService>();
        ASSERT_TRUE(RunUntil([&] { return loader->CurrentLocationId() == locationId; }));
        ASSERT_TRUE(RunUntil(HasGameLoaded));
        Step(2);
        _start = DateTime::Now();
        _lastPurchase = 0;
    }

    bool ClaimsQuests = false;
    int ClaimVisits = 0;
    std::string _landmarkOf;

private:
    // Of play, on the virtual clock, which also runs while the quest log is open.
    int Seconds() const { return static_cast<int>((DateTime::Now() - _start).TotalSeconds()); }

    DateTime _start = DateTime::Now();
    int _lastPurchase = 0;
    int _longestWait = 0;
};

TEST_F(PaceTest, TheFirstStarTakesMinutesAndTheSecondInnAboutAnHour) {
    StartGame();
    EXPECT_TRUE(BuyCheapest());
    const int first = PlayUntilStars(1, 10);
    EXPECT_LT(first, 10);
    List<std::string> minutes = {std::to_string(first)};
    for (int stars = 2; stars <= StarsToMeasure(3); ++stars) {
        minutes.Add(std::to_string(PlayUntilStars(stars, MostMinutes)));
        if (stars == 3) EXPECT_LT(ParseInt(minutes.Last()).value(), 80);
    }
    std::cout << Format("First inn: stars after {0} minutes; at most {1} minutes without a "
                        "purchase\n",
                        Join(minutes, ", "), LongestWaitSoFar());
    EXPECT_EQ(Get::ViewVars().GlobalLocationStars.Value(), StarsToMeasure(3));
    EXPECT_LE(LongestWaitSoFar(), LongestWaitMinutes);
}

// The rewards are small beside an inn's income, so they change the pace by a minute at most.
TEST_F(PaceTest, ClaimingTheQuestRewardsKeepsThePaceOfTheFirstInn) {
    ClaimsQuests = true;
    StartGame();
    List<std::string> minutes;
    for (int stars = 1; stars <= StarsToMeasure(2); ++stars)
        minutes.Add(std::to_string(PlayUntilStars(stars, MostMinutes)));
    std::cout << Format("First inn, quests claimed: stars after {0} minutes\n",
                        Join(minutes, ", "));
    EXPECT_GT(ClaimVisits, 0);
    EXPECT_LT(ParseInt(minutes[0]).value(), 10);
    EXPECT_LT(ParseInt(minutes[1]).value(), 30);
}

TEST_F(PaceTest, TheSecondInnGivesItsStarsWithoutADeadEnd) {
    WritePreparedSave(Files::Combine(Files::FolderOf(__FILE__), "second_inn.json"));
    StartGame();
    OpenAndTravelTo("Location1");
    List<std::string> minutes;
    for (int stars = 1; stars <= StarsToMeasure(2); ++stars)
        minutes.Add(std::to_string(PlayUntilStarsHere(stars, MostMinutes)));
    std::cout << Format("Second inn: stars after {0} minutes; at most {1} minutes without a "
                        "purchase\n",
                        Join(minutes, ", "), LongestWaitSoFar());
    EXPECT_EQ(Get::ViewVars().CurrentLocationStarsAmount.Value(), StarsToMeasure(2));
    EXPECT_LT(ParseInt(minutes[0]).value(), 10);
    EXPECT_LE(LongestWaitSoFar(), LongestWaitMinutes);
}

// Each later inn opens when the global stars reach its own, about an hour after the one before,
// for a player who always plays in the newest inn. A usual run stops at the third inn's first
// star; the full one goes on to the seventh.
TEST_F(PaceTest, TheLaterInnsOpenAboutAnHourApart) {
    WritePreparedSave(Files::Combine(Files::FolderOf(__FILE__), "second_inn.json"));
    StartGame();
    OpenAndTravelTo("Location1");
    const int last = std::getenv("HARTHOLD_FULL_PACE") ? 6 : 2;
    List<std::string> minutes;
    for (int next = 2; next <= last; ++next) {
        const std::string id = Format("Location{0}", next);
        SCOPED_TRACE(id);
        const int stars = Get::Service<LocationsCacheSystem>()->GetData(id)->RequiredStars;
        const int opened = PlayUntilStars(stars, MostMinutes);
        EXPECT_LT(opened, 90);
        EXPECT_LE(LongestWaitSoFar(), LongestWaitMinutes);
        minutes.Add(std::to_string(opened));
        OpenAndTravelTo(id);
    }
    EXPECT_LT(PlayUntilStarsHere(1, MostMinutes), 10);
    std::cout << Format("Later inns: each opens {0} minutes after the one before; at most {1} "
                        "minutes without a purchase\n",
                        Join(minutes, ", "), LongestWaitSoFar());
}

// Each later inn's landmark, built by a player who stays in that inn from its opening and buys
// its steps as they come within reach; its feature is unlocked at the end. Only the full run
// measures them: each takes some hours of play.
class LandmarkPaceTest : public PaceTest, public testing::WithParamInterface<int> {};

TEST_P(LandmarkPaceTest, TheLandmarkOfALaterInnIsBuiltAndUnlocksItsFeature) {
    if (!std::getenv("HARTHOLD_FULL_PACE")) GTEST_SKIP() << "measured with HARTHOLD_FULL_PACE";
    WritePreparedSave(Files::Combine(Files::FolderOf(__FILE__), "second_inn.json"));
    StartGame();
    OpenAndTravelTo("Location1");
    const std::string id = Format("Location{0}", GetParam());
    for (int next = 2; next <= GetParam(); ++next) {
        const std::string inn = Format("Location{0}", next);
        PlayUntilStars(Get::Service<LocationsCacheSystem>()->GetData(inn)->RequiredStars,
                       MostMinutes);
        OpenAndTravelTo(inn);
    }
    const auto bonus = Get::ViewVars().AllLandmarksOrigin.At(id)->RewardBonus;
    EXPECT_FALSE(Get::Service<FeatureService>()->IsFeatureEnable(bonus));
    const int minutes = PlayUntilTheLandmarkIsBuilt(id, 3 * MostMinutes);
    std::cout << Format("{0}: its landmark is built {1} minutes after the inn opens, with {2} "
                        "stars; at most {3} minutes without a purchase\n",
                        id, minutes, Get::ViewVars().CurrentLocationStarsAmount.Value(),
                        LongestWaitSoFar());
    EXPECT_LT(minutes, 3 * MostMinutes);
    EXPECT_TRUE(Get::Service<FeatureService>()->IsFeatureEnable(bonus));
}

INSTANTIATE_TEST_SUITE_P(Inns, LandmarkPaceTest, testing::Range(2, 7));

} // namespace Testing
