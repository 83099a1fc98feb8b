// The pace of the first inn, for a player who always buys the cheapest thing they can pay for.
#include "presentation/model/view_common_vars.h"
#include "state/wallet/energy_system.h"
#include "world/buildings/service_building.h"
#include "world/world_test.h"

namespace Testing {

class PaceTest : public WorldTest {
protected:
    static constexpr int SecondsPerTurn = 10;

    // Gives the minutes of play so far, which pass in virtual time.
    int PlayUntilStars(int stars, int limitMinutes) {
        while (Get::ViewVars().GlobalLocationStars.Value() < stars &&
               _seconds < limitMinutes * 60) {
            while (BuyCheapest()) Step(1);
            Play(Format("wait {0}", SecondsPerTurn));
            _seconds += SecondsPerTurn;
        }
        return _seconds / 60;
    }

    static bool BuyCheapest() {
        float best = Coins();
        std::function<void()> buy;
        const auto consider = [&](float price, const auto& request) {
            if (price >= best) return;
            best = price;
            buy = [request] { ViewEventBus::Publish(request); };
        };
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

private:
    int _seconds = 0;
};

TEST_F(PaceTest, TheFirstStarTakesMinutesAndTheSecondInnAboutAnHour) {
    StartGame();
    EXPECT_TRUE(BuyCheapest());
    EXPECT_LT(PlayUntilStars(1, 10), 10);
    EXPECT_LT(PlayUntilStars(3, 80), 80);
}

} // namespace Testing
