/*
 * Checks the offer that trades a video for a batch of the event inn's resource: when it appears,
 * how large the batch is, and what takes it away. The tests travel to the brewery, let game time
 * run until the offer stands, then use it, skip it or leave. Events on the view bus stand for the
 * player's choices, and the services and view variables show the result. Two window samples and a
 * check of the texts cover the inns' different ladders of videos.
 */
#include "features/bonuses/ads_bonus_service.h"
#include "presentation/model/view_common_vars.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offer_service_import_resources.h"
#include "state/income/average_economics_service.h"
#include "state/wallet/resource_system.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"

namespace Testing {
namespace {

using namespace GameState;

// The offer of that kind of inn, with its ladder of videos and `amount` on offer.
PopupArgument ImportOfferIn(LocationType kind, int amount) {
    auto& here = Get::ViewVars().CurrentLocationType;
    // The ladder is chosen by the current location type, so the type is swapped for the lookup and
    // put back at once. The amount set afterwards stays, because the window reads it from the view
    // variables. A bonus must exist for the kind; the last test checks that for the three
    // importing inns.
    const LocationType was = here.Value();
    here.SetValue(kind);
    const auto bonus = Get::Service<AdsConsecutiveBonus::AdsBonusService>()->GetAdsBonus(
        AdsOfferType::ImportResource);
    here.SetValue(was);
    Get::ViewVars().ImportResourceOfferAmount.SetValue(amount);
    return PopupArgument(bonus->ViewOrigin);
}

// The samples are built before any game runs, so each one takes a function that fetches its offer
// later. Both use the same popup type, and the second has a name of its own to tell them apart.
const WindowSample ImportBeer(PopupType::WatchAdsForImportResourceWindow,
                              [] { return ImportOfferIn(LocationType::BreweryEvent, 21); });
const WindowSample ImportBread(PopupType::WatchAdsForImportResourceWindow, "Fishing",
                               [] { return ImportOfferIn(LocationType::FishingEvent, 13); });

class ImportOffersTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // The subscription comes after the start, when the game's services are there, and notes
        // the type of each used offer in order.
        ServiceEventBus::Subscribe<EventAdsOfferUsed>(
            {this, [this](const EventAdsOfferUsed& e) { Used.Add(e.AdsOfferType); }});
    }
    static AdsOfferService_ImportResources_Base& Brewery() {
        return *Get::Service<AdsOfferService_ImportResources_Brewery>();
    }
    static AdsOfferService_ImportResources_Base& Chocolate() {
        return *Get::Service<AdsOfferService_ImportResources_Chocolate>();
    }
    static ResourceSystem& Resources() { return *Get::Service<ResourceSystem>(); }
    static float Produced() {
        return Get::Service<AverageEconomicsService>()->CurrentAverageResourcesPerGameHour().GetOr(
            ResourceType::Beer, 0);
    }

    List<AdsOfferType> Used;
};

} // namespace

TEST_F(ImportOffersTest, TheFirstMinuteInTheBreweryOffersFiveHoursOfItsBeer) {
    EXPECT_FALSE(Brewery().CanOffer());
    TravelTo("EventBrewery");
    RunGameMinutes(2);
    ASSERT_TRUE(Brewery().CanOffer());
    EXPECT_FALSE(Chocolate().CanOffer());
    // Without this check a production of 0 would let the next comparison pass as 0 = 0 * 5.
    ASSERT_GT(Produced(), 0);
    EXPECT_FLOAT_EQ(Brewery().CurrentAdsReward(), Produced() * 5);
    EXPECT_TRUE(Get::ViewVars().ImportResourceOfferAvailable.Value());
    // The shown amount drops the fraction while the reward keeps it: 4.3 an hour gives a batch of
    // 21.5 and shows 21.
    EXPECT_EQ(Get::ViewVars().ImportResourceOfferAmount.Value(), static_cast<int>(Produced() * 5));

    // The batch comes in whole, also into a full store.
    Resources().SetResources(ResourceType::Beer,
                             Resources().GetResourceCapacity(ResourceType::Beer));
    // Stock and batch are read before the video, since using the offer ends it. The store is full
    // at this point, so the sum lies above the capacity and a batch cut to fit would fail the
    // check.
    const float before = Resources().GetResource(ResourceType::Beer);
    const float batch = Brewery().CurrentAdsReward();
    Play("tap ImportResourceButton \n until-window WatchAdsForImportResourceWindow");
    Play("tap WatchAdsForImportResourceWindow/Watch \n wait 5 \n tap Close \n wait 1");
    EXPECT_NEAR(Resources().GetResource(ResourceType::Beer), before + batch, 0.01f);
    EXPECT_EQ(Used, List{AdsOfferType::ImportResource});
    EXPECT_FALSE(Brewery().CanOffer());
    EXPECT_FALSE(IsShown(PopupType::WatchAdsForImportResourceWindow));
}

TEST_F(ImportOffersTest, APeriodIsLongerOverAFullStoreAndASkipWithdrawsTheOffer) {
    TravelTo("EventBrewery");
    RunGameMinutes(2);
    ASSERT_TRUE(Brewery().CanOffer());
    const float capacity = Resources().GetResourceCapacity(ResourceType::Beer);
    // A store that is exactly full still counts as normal; one unit more makes the period four
    // times as long, 80 * 4 = 320 to 159 * 4 = 636. The period is random, so twenty draws are held
    // against the bounds.
    for (const auto& [stock, low, high] :
         {std::tuple{capacity, 80, 159}, {capacity + 1, 320, 636}}) {
        Resources().SetResources(ResourceType::Beer, stock);
        for (int i = 0; i < 20; ++i) {
            // Opening the window draws a new period, and keeps the offer.
            ViewEventBus::Publish(EventRequestImportResourceOffer{.Execute = false});
            EXPECT_GE(Brewery().NextCheckFrequency(), low);
            EXPECT_LE(Brewery().NextCheckFrequency(), high);
        }
        EXPECT_TRUE(Brewery().CanOffer());
    }

    // With the stock back at 0 the skip draws its period from the short range, 80 to 159.
    Resources().SetResources(ResourceType::Beer, 0);
    ViewEventBus::Publish(EventRequestSkipImportBeer{});
    EXPECT_FALSE(Brewery().CanOffer());
    EXPECT_FALSE(Get::ViewVars().ImportResourceOfferAvailable.Value());
    // It comes back once the fresh period has run out, counted from the skip.
    RunGameMinutes(30);
    EXPECT_FALSE(Brewery().CanOffer());
    // Part of the period has already run, so waiting for the whole of it and 2 more is sure to
    // pass its end.
    Play(Format("wait {0}", Brewery().NextCheckFrequency() + 2));
    EXPECT_TRUE(Brewery().CanOffer());

    // Another kind of location takes it away.
    TravelTo("Location0");
    EXPECT_FALSE(Brewery().CanOffer());
    RunGameMinutes(5);
    EXPECT_FALSE(Brewery().CanOffer());
}

// Each inn that imports has its own ladder of videos, and so its window has a title, a speech and
// a benefit to show.
TEST_F(ImportOffersTest, EveryInnThatImportsHasTheTextsOfItsLadderOfVideos) {
    auto& here = Get::ViewVars().CurrentLocationType;
    const auto bonuses = Get::Service<AdsConsecutiveBonus::AdsBonusService>();
    for (const LocationType kind :
         {LocationType::BreweryEvent, LocationType::ChocolateEvent, LocationType::FishingEvent}) {
        SCOPED_TRACE(NameOf(kind));
        // Setting the type by hand stands in for a trip, because the bonus lookup follows this
        // variable.
        here.SetValue(kind);
        const auto bonus = bonuses->GetAdsBonus(AdsOfferType::ImportResource);
        ASSERT_TRUE(bonus);
        const AdsBonusViewOrigin& origin = *bonus->ViewOrigin;
        for (const LocalizationPair* text : {&origin.LocPair_Title, &origin.LocPair_Benefit,
                                             &origin.LocPair_AdButton, &origin.LocPair_Speech}) {
            EXPECT_TRUE(Lang::Get(text->Key, text->ESheet, true)) << text->Key;
        }
    }
    // No trip was made, so the type is set back by hand.
    here.SetValue(LocationType::Regular);
}

} // namespace Testing
