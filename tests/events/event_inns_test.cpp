#include "state/model/balance/location_economy.h"
#include "support/game_state.h"
#include "world/locations/location_load_service.h"

namespace Testing {
namespace {

// An event's inn as the player finds it on the first visit, loaded as the travel would load it
// (without asking the backend for the event's board).
class EventInnStart : public GameTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        StartGame();
        VisitEventInn(Id);
    }

    // The price of the cheapest next level that coins buy, of the buildings open from the start.
    static int CheapestUpgrade() {
        const auto economy = Get::Service<LocationLoadService>()->CurrentLocationEconomy();
        int cheapest = std::numeric_limits<int>::max();
        for (const auto& open : economy->OpenBuildingInfo) {
            if (!open.IsOpenOnStart) continue;
            for (const auto& upgrade : economy->GetLocationBuilding(open.Name)->Economy->Upgrades) {
                if (upgrade->StartLevel >= upgrade->Levels.Count()) continue;
                const auto& next = upgrade->Levels[upgrade->StartLevel];
                if (!next.HardCurrency) cheapest = std::min(cheapest, next.PurchasePrice);
            }
        }
        return cheapest;
    }

    const std::string Id = GetParam();
};

TEST_P(EventInnStart, EarnsAnotherUpgradeInItsFirstTwoHoursWithoutHelp) {
    const float start = GameState::Held(CurrencyType::Soft);
    RunGameMinutes(120);
    EXPECT_GE(GameState::Held(CurrencyType::Soft) - start, static_cast<float>(CheapestUpgrade()));
    const auto economics = Get::ViewVars().AverageEconomics.Value();
    ASSERT_TRUE(economics);
    EXPECT_GT(economics->DailyBalance, 0);

    if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
        Play(Format("screenshot {0}/{1}.png \n zoom -20 \n wait 1 \n screenshot {0}/{1}_Far.png",
                    folder, Id));
    }
}

INSTANTIATE_TEST_SUITE_P(Inns, EventInnStart,
                         testing::Values("EventBrewery", "EventChocolate", "EventFishing",
                                         "EventWizardry"));

} // namespace
} // namespace Testing
