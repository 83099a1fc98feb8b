// What a card's bonus raises or lowers. Texts are keyed by these numbers.
#pragma once

#include "core/prelude.h"

namespace Source {

// Names the effects a card can have, as one numbered set running from 0 to 62 without gaps.
// CardEconomyData stores one of them beside its BonusValue, and None is its default. Each number
// is written out, so moving a line changes nothing, while renumbering would point existing texts
// and stored numbers at another bonus; a new kind fits at the end, from 63. Related kinds are not
// kept together: the salary entries sit at 8, 53 and 60, so a test on a range of numbers cannot
// pick out a group.
ENGINE_ENUM(CardBonusType, None = 0, MovementSpeed = 1, CustomerArrivalSpeed = 2, BarmanSpeed = 3,
            KitchenSpeed = 4, CleaningSpeed = 5, ParkingSpeed = 6, RegistrationSpeed = 7,
            SalaryCost = 8, UpgradesIncome_Mail = 9, BuildingPriceCost = 10, SpaIncome = 11,
            FitnessIncome = 12, DrinkIncome = 13, ParkingIncome = 14, EntertainmentIncome = 15,
            FoodIncome = 16, RegistrationChestIncome = 17, OfflineIncome = 18, TotalIncome = 19,
            VipDonationIncome = 20, HireEmployeeCost = 21, VipPatronSpawnRate = 22,
            RoomUpgradesCost = 23, IncreasesBeerPerHour = 24, IncreasesExportLoadingSpeed = 25,
            BeerPriceIncrease = 26, IncreasesOfflineTime = 27, UpgradesIncome_RestaurantDrinks = 28,
            UpgradesIncome_RoomDecors = 29, UpgradesIncome_DoubleBeds = 30,
            UpgradesIncome_CuttingTables = 31, UpgradesIncome_Beds = 32,
            UpgradesIncome_Toilets = 33, UpgradesIncome_Fireplaces = 34, UpgradesIncome_Baths = 35,
            UpgradesIncome_Food = 36, UpgradesIncome_BarDrinks = 37, UpgradesIncome_Sinks = 38,
            UpgradesIncome_Stables = 39, UpgradesIncome_RestaurantFood = 40,
            Visitor_InteractionIncome = 41, UpgradesIncome_Premium = 42,
            MusicalInstrumentsIncome = 43, GuardsIncome = 44, MagicBallsTVIncome = 45,
            WallDecorIncome = 46, MinibarsIncome = 47, BarChairsIncome = 48,
            SofasArmchairsIncome = 49, BedsideTablesIncome = 50, SafesIncome = 51,
            WritingTablesIncome = 52, CooksSalaryReduction = 53, PrestigeCardBonus = 54,
            BarTablesIncome = 55, ServiceDecorIncome = 56, BarStandIncome = 57,
            RestaurantKitchenTablesIncome = 58, SupervisorServiceSpeed = 59,
            SupervisorSalaryCost = 60, SupervisorServiceProfit = 61, SpellClassIncome = 62);

} // namespace Source
