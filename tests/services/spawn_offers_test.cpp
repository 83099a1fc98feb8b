#include "features/bonuses/ads_bonus_service.h"
#include "presentation/model/view_common_vars.h"
#include "screens/screen_test.h"
#include "services/model/ads_events.h"
#include "state/model/save/player_progress_data.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"

namespace Testing {
namespace {

using namespace GameState;

// The brewery's traders, with their ladder of videos.
const WindowSample BreweryCarts(PopupType::WatchAdsForSpawnCartsWindow, [] {
    auto& here = Get::ViewVars().CurrentLocationType;
    const LocationType was = here.Value();
    here.SetValue(LocationType::BreweryEvent);
    const auto bonus = Get::Service<AdsConsecutiveBonus::AdsBonusService>()->GetAdsBonus(
        AdsOfferType::TaxiEventCart);
    here.SetValue(was);
    Get::ViewVars().SpawnGuestsOfferAmount_EventCarts.SetValue(4);
    return PopupArgument(bonus->ViewOrigin);
});

class EventSpawnOffersTest : public ScreenTest {
protected:
    void SetUp() override {
        StartGame();
        TravelTo("EventBrewery");
        CloseEventWindows();
        JumpTo(12);
        Used = Record<EventAdsOfferUsed>();
    }
    static std::string Text(const std::string& key) { return Lang::Get(key, ESheet::AdsBonus); }
    static int Watched(AdsBonusType type) { return Progress().AdsBonuses.At(type)->AdsWatched; }
    // Plays the video that the window's watch button asked for, to its end.
    void WatchTheVideo(PopupType window) {
        Play(Format("tap {0}/Watch \n wait 5 \n tap Close \n wait 1", window));
    }

    Shared<List<EventAdsOfferUsed>> Used;
};

// The taxi and the traders' carts of the brewery: each has its button, a window that tells of its
// own ladder of videos, and the videos count for that ladder.
TEST_F(EventSpawnOffersTest, TheBreweryCallsGuestsAndTradersForAVideoEachOnItsOwnLadder) {
    RunGameMinutes(2);
    ASSERT_TRUE(Get::ViewVars().SpawnGuestsOfferAvailable.Value());
    Play("tap SpawnGuestsButton \n until-window WatchAdsForSpawnGuestsWindow");
    const PopupType guests = PopupType::WatchAdsForSpawnGuestsWindow;
    EXPECT_EQ(Reading(guests, "Plaque/Title"), Text("Title_Brewery_Taxi"));
    EXPECT_EQ(Reading(guests, "Benefit"), Text("Benefit_Brewery_Taxi"));
    EXPECT_EQ(Reading(guests, "Watch"), Text("WatchButton_Brewery_Taxi"))
        << "the button's own text covers the offer's on the first showing";
    EXPECT_EQ(Reading(guests, "Amount/Count"), "+5");
    WatchTheVideo(guests);
    ASSERT_EQ(Used->Count(), 1);
    EXPECT_EQ((*Used)[0].AdsOfferType, AdsOfferType::TaxiEventGuest);
    EXPECT_EQ(Watched(AdsBonusType::Brewery_Taxi), 1);
    EXPECT_EQ(Watched(AdsBonusType::Regular_Taxi), 0);

    // The traders come once the loading bay is open.
    EXPECT_FALSE(IsVisible(PopupType::IngameHud, "SpawnCartsButton"));
    SetCoins(1e7f);
    ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = "Export"});
    ASSERT_TRUE(
        RunUntil([] { return Get::ViewVars().SpawnGuestsOfferAvailable_EventCarts.Value(); }, 300));
    Play("wait 0.5 \n tap SpawnCartsButton \n until-window WatchAdsForSpawnCartsWindow");
    const PopupType carts = PopupType::WatchAdsForSpawnCartsWindow;
    EXPECT_EQ(Reading(carts, "Plaque/Title"), Text("Title_Brewery_TaxiCarts"));
    EXPECT_EQ(Reading(carts, "Watch"), Text("WatchButton_Brewery_TaxiCarts"));
    EXPECT_EQ(Reading(carts, "Amount/Count"), "+4");
    WatchTheVideo(carts);
    ASSERT_EQ(Used->Count(), 2);
    EXPECT_EQ((*Used)[1].AdsOfferType, AdsOfferType::TaxiEventCart);
    EXPECT_EQ(Watched(AdsBonusType::Brewery_TaxiCarts), 1);
    EXPECT_FALSE(Get::ViewVars().SpawnGuestsOfferAvailable_EventCarts.Value());
}

// The campaign's time shows in an event inn as in a regular one.
TEST_F(EventSpawnOffersTest, TheCampaignWindowOfAnEventInnShowsItsLadderAndTheTimeLeft) {
    Play("tap VipButton \n until-window VipCampaignWindow");
    EXPECT_EQ(Reading(PopupType::VipCampaignWindow, "Plaque/Title"),
              Text("Title_Brewery_VipCampaign"));
    EXPECT_TRUE(IsVisible(PopupType::VipCampaignWindow, "TimeLeft"));
}

} // namespace
} // namespace Testing
