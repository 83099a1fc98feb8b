/*
 * Checks that balance data is found only for a location that exists, and that opening the shop
 * through its link helpers publishes an event naming the origin.
 */
#include "core/events/buses.h"
#include "core/utilities/location_info_util.h"
#include "core/utilities/ui_shop_link_util.h"
#include "presentation/model/location_info.h"
#include "shop/model/shop_events.h"
#include "support/game_test.h"

namespace Testing {

using GameLinksTest = GameTest;

TEST_F(GameLinksTest, OnlyAnInstalledLocationHasBalanceData) {
    StartGame();
    const auto economy = LocationInfoUtil::GetLocationEconomy({.Id = "Location0"});

    ASSERT_TRUE(economy);
    EXPECT_TRUE(LocationInfoUtil::GetLocationEconomy({.Id = "Location0"}) == economy);
    EXPECT_FALSE(LocationInfoUtil::GetLocationEconomy({.Id = "Nowhere"}));
}

TEST_F(GameLinksTest, AShopLinkNamesWhereThePlayerCameFrom) {
    StartGame();
    List<std::string> origins;
    ViewEventBus::Subscribe<EventOpenShop>(
        {this, [&](const EventOpenShop& e) { origins.Add(e.OpensFrom); }});

    // The 2 comes back inside its origin, Manager2, while the 1 given to OpenShopBar leaves no
    // trace in PetCollection; the gems link passes its text through unchanged.
    UIShopLinkUtil::OpenShopManager(2);
    UIShopLinkUtil::OpenShopBar(1);
    UIShopLinkUtil::OpenShopGems("NotEnoughCoins");
    RunFor(0.5f);

    EXPECT_EQ(Join(origins, " "), "Manager2 PetCollection NotEnoughCoins");
}

} // namespace Testing
