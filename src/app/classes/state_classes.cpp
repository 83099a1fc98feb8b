/*
 * Adds the balance data types, for the economies, the events and their schedule, to the ClassTable
 * that the caller passes by reference, and keeps nothing itself. Each type goes in as a template
 * argument, so a class renamed in its header stops the build here, while a class left off the list
 * still compiles.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/economy_file.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/prestige_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"

namespace Source {

void RegisterStateClasses(ClassTable& classes) {
    // The lines run in alphabetical order, so a doubled class would sit beside its twin.
    classes.Add<BreweryLocationEventEconomy>();
    classes.Add<CardChestData>();
    classes.Add<ChocolateLocationEventEconomy>();
    classes.Add<EconomyFile>();
    classes.Add<FishingLocationEventEconomy>();
    classes.Add<GlobalEconomy>();
    classes.Add<InterstitialEconomy>();
    classes.Add<LocationEconomy>();
    classes.Add<PiggyBankEconomyData>();
    classes.Add<PrestigeEconomy>();
    classes.Add<RoomChestEconomy>();
    classes.Add<RoomChestEconomyData>();
    classes.Add<ShopEconomy>();
    classes.Add<SpecialEventEconomy>();
    classes.Add<SpinWheelEconomy>();
    classes.Add<SubscriptionsEconomy>();
    classes.Add<TimeLimitedEventsSchedule>();
    classes.Add<TokenEventEconomy>();
    classes.Add<WeeklyOffersEconomy>();
    classes.Add<WizardryLocationEventEconomy>();
}

} // namespace Source
