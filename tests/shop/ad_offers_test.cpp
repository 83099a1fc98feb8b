/*
 * Checks the rewarded-video offers of the game through their services, their windows and the HUD.
 * Most tests run in a started game on AdOffers: they publish a bus event, move the clock or tap a
 * button, then read the shared view variables, the saved progress or the texts on screen. OriginOf
 * supplies the bonus data with which a window is opened, both for the window samples and for tests
 * that open a window themselves. VipCampaign extends the same fixture and sets the campaign's
 * remaining time through Leave before checking it. The inn type and the language are shared state,
 * so a test that changes them must do so before it looks up a bonus or reads a text.
 */
#include <cstdlib>

#include "characters/model/character_events.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "core/utilities/float_extensions.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "features/bonuses/ads_bonus_service.h"
#include "features/model/feature_save_records.h"
#include "presentation/model/view_common_vars.h"
#include "screens/model/screen_events.h"
#include "screens/screen_test.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offer_service_rich_guy.h"
#include "services/offers/ads_offers.h"
#include "shop/ad_offers/watch_ads_windows.h"
#include "shop/model/shop_events.h"
#include "state/model/balance/global_economy.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/offline/offline_income_system.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "world/buildings/room_building.h"
#include "world/clock/game_time_service.h"
#include "world/model/game_day_time.h"
#include "world/rooms/room_buildings_system.h"
#include "world/rooms/room_dirtiness_service.h"
#include "world/rooms/rooms_capacity_calculation_service.h"

namespace Testing {
namespace {

// The bonus is looked up at each call, and the result is used without a null check. The game must
// therefore be running, and the current inn type must have a ladder for this offer.
Shared<AdsBonusViewOrigin> OriginOf(AdsOfferType offer) {
    return Get::Service<AdsBonusService>()->GetAdsBonus(offer)->ViewOrigin;
}

// The origin is given as a function because this constant is built during static initialisation,
// when no game runs and there is no service to ask. The lookup happens when the sample is used.
const WindowSample RichGuy(PopupType::WatchAdsForRichGuyWindow,
                           [] { return OriginOf(AdsOfferType::RichGuy); });
const WindowSample CleanRooms(PopupType::WatchAdsForCleanRoomsWindow,
                              [] { return OriginOf(AdsOfferType::CleanRooms); });
const WindowSample SkipNight(PopupType::WatchAdsForSkipNightWindow,
                             [] { return OriginOf(AdsOfferType::SkipNight); });

// Levels 1 (three videos), 2 (five) and the record for after them (ten).
Shared<AdsBonusEconomy> ThreeStepBonus() {
    const auto economy = Make<AdsBonusEconomy>();
    economy->AdsBonusType = AdsBonusType::Regular_SkipNight;
    economy->OfferTypes = {AdsOfferType::SkipNight};
    // Naming std::tuple once is enough: the element type of the list is deduced from the first
    // entry, and the braced ones convert to it.
    for (const auto [level, count, gems] : {std::tuple{1, 3, 5}, {2, 5, 10}, {-1, 10, 20}}) {
        const auto record = Make<AdsBonusLevelEconomy>();
        record->Level = level;
        record->AdsCount = count;
        record->Reward->HardCurrency = Make<HardCurrencyRewardEntity>(gems);
        economy->Levels.Add(record);
    }
    return economy;
}

// Gives each test a freshly started game with the store in test mode, one second into play.
class AdOffers : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The offer to stop the ads is sold through the store, which shows its price.
        Settings.StoreTestMode = true;
        // The store mode is set before this call so that the game already starts with it.
        StartGame();
        RunFor(1);
    }
    // The house advertisement, watched to its end and closed.
    void WatchTheVideo() { Play("wait 6 \n tap Close \n wait 1"); }
};

// Builds the bonus from its own small economy instead of the game's balance, so the expected
// numbers stay right when the balance changes.
TEST_F(AdOffers, ABonusClimbsItsLevelsAndThenRepeatsTheLastRecord) {
    const auto model = Make<AdsBonusModel>();
    model->BonusType = AdsBonusType::Regular_SkipNight;
    AdsConsecutiveBonus::Bonuses::AdsBonus bonus(ThreeStepBonus(), model);
    List<int> paid;
    // The gem amounts are collected in the order they are paid, so the comparisons below check the
    // number and the sequence of the rewards as well as their size.
    bonus.ClaimBonusLevelUpReward.Add(
        this, [&paid](Shared<RewardArray> reward) { paid.Add(reward->HardCurrency->Amount()); });

    const auto watch = [&bonus](int videos) {
        for (int video = 0; video < videos; ++video) bonus.AddWatchedAds();
    };
    // Two of the three videos of level 1 only move the counter. The third pays 5 gems, raises the
    // level to 2 and sets the counter back to 0.
    watch(2);
    EXPECT_EQ(bonus.ViewOrigin->AdsWatched.Value(), 2);
    watch(1);
    EXPECT_EQ(paid, List<int>{5});
    EXPECT_EQ(model->BonusLevel, 2);
    EXPECT_EQ(bonus.ViewOrigin->AdsWatched.Value(), 0);
    watch(5);
    EXPECT_EQ(paid, (List<int>{5, 10}));
    EXPECT_EQ(model->BonusLevel, 3) << "one above the highest level";
    // The model and the view differ on purpose: the saved level goes to 3 to mark the ladder as
    // finished, while the window keeps showing level 2.
    EXPECT_EQ(bonus.ViewOrigin->Level, 2) << "shown as the highest level";
    // Past the ladder the record with level -1 applies again and again: 20 videos at 10 apiece pay
    // 20 gems twice, and the saved level stays at 3 instead of climbing.
    watch(20);
    EXPECT_EQ(paid, (List<int>{5, 10, 20, 20}));
    EXPECT_EQ(model->BonusLevel, 3);
}

TEST_F(AdOffers, AVideoCountsForTheOffersBonusAndIsSaved) {
    ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::CleanRooms});
    // A second offer's video is sent to show that it adds nothing to the ladders checked here:
    // CleanRooms stays at 1 and RichGuy at 0.
    ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::OfflineIncomeX2});
    EXPECT_EQ(GameState::Progress().AdsBonuses.At(AdsBonusType::Regular_CleanRooms)->AdsWatched, 1);
    EXPECT_EQ(GameState::Progress().AdsBonuses.At(AdsBonusType::Regular_RichGuy)->AdsWatched, 0);
    Restart();
    // The origin is asked for again after the restart, so the count comes from the loaded save and
    // not from an object kept from the earlier run.
    EXPECT_EQ(OriginOf(AdsOfferType::CleanRooms)->AdsWatched.Value(), 1);
}

// The offers that each kind of inn can show. Each window shows the ladder of videos that belongs to
// its offer in that inn, and the videos watched there count for the same ladder, so each needs its
// entry in the balance, a mentor and its texts.
TEST_F(AdOffers, EveryOfferThatAnInnCanShowHasItsLadderOfVideosAndItsTexts) {
    using enum AdsOfferType;
    // An offer added to an inn needs a line here too, since the loops check just the pairs listed.
    const std::pair<LocationType, List<AdsOfferType>> inns[] = {
        {LocationType::Regular, {RichGuy, CleanRooms, SkipNight, VipCampaign, Taxi}},
        {LocationType::BreweryEvent,
         {SkipNight, VipCampaign, TaxiEventGuest, TaxiEventCart, ImportResource}},
        {LocationType::ChocolateEvent,
         {SkipNight, VipCampaign, TaxiEventGuest, TaxiEventCart, ImportResource}},
        {LocationType::FishingEvent,
         {RichGuy, SkipNight, VipCampaign, TaxiEventGuest, ImportResource}},
        {LocationType::WizardryEvent,
         {RichGuy, CleanRooms, SkipNight, VipCampaign, TaxiEventGuest}},
    };
    // A text counts as present as soon as Lang::Get returns a value. What it says is not compared.
    const auto hasText = [](const LocalizationPair& text) {
        return Lang::Get(text.Key, text.ESheet, true).has_value();
    };
    auto& here = Get::ViewVars().CurrentLocationType;
    for (const auto& [kind, offers] : inns) {
        // The inn has to be set before the service is asked, because GetAdsBonus takes only the
        // offer and picks the ladder by the current inn.
        here.SetValue(kind);
        for (const AdsOfferType offer : offers) {
            SCOPED_TRACE(NameOf(kind) + " " + NameOf(offer));
            // The ladder is found in two ways that must agree: by the mapping from offer and inn,
            // and by the service that counts the videos. For SkipNight in the Regular inn both
            // give Regular_SkipNight.
            const AdsBonusType shown = EnumUtils::GetAdsBonusType(offer, kind);
            const auto counted = Get::Service<AdsBonusService>()->GetAdsBonus(offer);
            // A fatal check, since the lines below dereference the bonus.
            ASSERT_TRUE(counted) << "no ladder counts the videos of " << NameOf(shown);
            EXPECT_EQ(counted->AdsBonusType(), shown) << "the window shows another ladder";
            const AdsBonusViewOrigin& origin = *counted->ViewOrigin;
            for (const LocalizationPair* text :
                 {&origin.LocPair_Title, &origin.LocPair_Benefit, &origin.LocPair_AdButton})
                EXPECT_TRUE(hasText(*text)) << text->Key;
            // The night offer has one more text whose key is put together from the inn's name,
            // such as Description_BreweryEvent_SkipNight. A new inn with this offer therefore
            // needs its own entry in the AdsBonus sheet.
            if (offer == SkipNight) {
                const std::string night = "Description_" + NameOf(kind) + "_SkipNight";
                EXPECT_TRUE(hasText({night, ESheet::AdsBonus})) << night;
            }
            const auto economy = Get::GlobalEconomy().AdsConsecutiveBonuses.FirstOrDefault(
                [shown](const auto& bonus) { return bonus->AdsBonusType == shown; });
            for (const Shared<AdsBonusLevelEconomy>& level : economy->Levels) {
                EXPECT_NE(level->MentorType, MentorType::Default) << level->Level;
                EXPECT_TRUE(hasText({level->LocKey_Speech, ESheet::AdsBonus}))
                    << level->LocKey_Speech;
                EXPECT_TRUE(hasText({level->LocKey_Level, ESheet::AdsBonus}))
                    << level->LocKey_Level;
                // A reward object alone is not enough: it must also hold at least one entry, or
                // the level would promise nothing.
                EXPECT_TRUE(level->Reward && level->Reward->FirstOrNone()) << level->Level;
            }
        }
    }
    // The variable belongs to the shared view state, so the inn is put back to Regular once the
    // loops have gone through the others.
    here.SetValue(LocationType::Regular);
}

// The donation: ((P^A x B + P x C) x X + H) x (1 + K), with P the star progress in percent.
TEST(RichGuyDonation, FollowsProgressCampaignAndCards) {
    // X multiplies only while the campaign is on. In the cases with IsVipOn false the factor
    // counts as 1.
    const AdsOfferService_RichGuy::Parameters parameters{
        .A = 1.5f, .B = 2, .C = 10, .H = 100, .X = 2};
    struct Case {
        float Progress;
        bool IsVipOn;
        float CardBonus;
        float Rounded;
    };
    // At progress 0.5, P is 50: 50^1.5 x 2 + 50 x 10 is about 1207. Adding H gives 1307, rounded
    // to 1310. With the campaign it is 2414 + 100, rounded to 2510, and with a card bonus of 0.25
    // it is 1307 x 1.25, about 1634, rounded to 1630. With no progress only H is left: 100 x 1.25
    // is 125.
    for (const Case& c : {Case{0.5f, false, 0, 1310}, Case{0.5f, true, 0, 2510},
                          Case{0.5f, false, 0.25f, 1630}, Case{0, false, 0.25f, 120}}) {
        const float donation =
            AdsOfferService_RichGuy::Donation(parameters, c.Progress, c.IsVipOn, c.CardBonus);
        // The comparison is made after rounding to tens, which hides float noise in the power. The
        // tie at 125 comes out as 120, so a change of the rounding rule shows up in the last case.
        EXPECT_EQ(FloatExtensions::RoundTo(donation, 10), c.Rounded)
            << c.Progress << " " << c.IsVipOn << " " << c.CardBonus;
    }
}

// Follows the offer from the guest's arrival to the refusal: the event brings the button, the
// button opens the window, and Skip takes both away.
TEST_F(AdOffers, TheRichGuestsButtonOpensHisWindowWithTheDonationAndTheBonus) {
    EXPECT_FALSE(IsVisible(PopupType::IngameHud, "RichGuyButton"));
    ServiceEventBus::Publish(EventRichGuyCharacterGotToTarget{});
    RunFor(0.5f);
    Play("tap RichGuyButton \n until-window WatchAdsForRichGuyWindow");
    // The amount is read from the view variable and compared with the label, so the test holds for
    // whatever sum the balance yields, as long as it is above zero.
    const int donation = Get::ViewVars().RichGuyRewardAmount.Value();
    EXPECT_GT(donation, 0);
    EXPECT_EQ(Reading(PopupType::WatchAdsForRichGuyWindow, "Donation/Amount"), ToText(donation));
    // No video has been counted yet, and the first level of this ladder asks for three.
    EXPECT_EQ(Reading(PopupType::WatchAdsForRichGuyWindow, "Progress/Label"), "0/3");

    Play("tap Skip \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(PopupType::WatchAdsForRichGuyWindow));
    // Closing the window is not enough: the offer itself must be withdrawn, or the HUD button
    // would stay and lead back to it.
    EXPECT_FALSE(Get::ViewVars().RichGuyOfferAvailable.Value()) << "refused";
    EXPECT_FALSE(IsVisible(PopupType::IngameHud, "RichGuyButton"));
}

// A window shown again in the new language when the player switches it keeps one answer to a
// tap: the skip is heard once, and the shop's closing no longer reaches the hidden window.
TEST_F(AdOffers, TheRichGuestsWindowAnswersATapOnceAfterALanguageSwitch) {
    ServiceEventBus::Publish(EventRichGuyCharacterGotToTarget{});
    RunFor(0.5f);
    Play("tap RichGuyButton \n until-window WatchAdsForRichGuyWindow");
    // Two switches in a row show the window again twice. If each showing left its own listener
    // behind, the single tap below would be counted up to three times.
    Get::LocalizationUtils().SetLanguage(LanguageCode::RU);
    Get::LocalizationUtils().SetLanguage(LanguageCode::DE);
    RunFor(1);
    // The handler owns a share of the counter, so the counter lives as long as the bus keeps the
    // handler, even after the body of this test has ended.
    const auto skips = std::make_shared<int>(0);
    ViewEventBus::Subscribe<EventRichGuySkippedByUser>({this, [skips] { ++*skips; }});

    Play("tap Skip \n wait 0.5");
    EXPECT_EQ(*skips, 1);
    EXPECT_FALSE(GameState::IsShown(PopupType::WatchAdsForRichGuyWindow));
}

// Every video offer's window, minimised, tells the analytics which offer was put away and goes.
// Those whose offer can end while the shop stands over them go as the shop closes once it has
// ended, and stay while it is open; the others stay, as their offer closes them.
TEST_F(AdOffers, AMinimisedWindowNamesItsOfferAndOneWhoseOfferEndedGoesWithTheShop) {
    ViewCommonVars& vars = Get::ViewVars();
    // One window together with the offer and the inn it is opened for. The spawn-guests window
    // appears twice because its offer and its analytics name change with the inn.
    struct Case {
        PopupType Window;
        AdsOfferType Offer;
        LocationType Here;
        // The exact ID sent to the analytics. In the event inns it ends with the name of the inn.
        const char* Minimised;
        // The variable telling whether the offer still stands, or null for a window that must stay
        // open whenever the shop closes over it.
        EventVariable<bool>* IsOfferOpen;
    };
    const Case cases[] = {
        {PopupType::WatchAdsForRichGuyWindow, AdsOfferType::RichGuy, LocationType::Regular,
         "RichGuy", nullptr},
        {PopupType::WatchAdsForCleanRoomsWindow, AdsOfferType::CleanRooms, LocationType::Regular,
         "CleanRooms", &vars.CleanRoomsOfferAvailable},
        {PopupType::WatchAdsForSkipNightWindow, AdsOfferType::SkipNight, LocationType::Regular,
         "SkipNight", &vars.SkipNightOfferAvailable},
        {PopupType::WatchAdsForSpawnGuestsWindow, AdsOfferType::Taxi, LocationType::Regular, "Taxi",
         &vars.SpawnGuestsOfferAvailable},
        {PopupType::WatchAdsForSpawnGuestsWindow, AdsOfferType::TaxiEventGuest,
         LocationType::BreweryEvent, "TaxiEventGuestBreweryEvent", &vars.SpawnGuestsOfferAvailable},
        {PopupType::WatchAdsForSpawnCartsWindow, AdsOfferType::TaxiEventCart,
         LocationType::BreweryEvent, "TaxiEventCartBreweryEvent",
         &vars.SpawnGuestsOfferAvailable_EventCarts},
        {PopupType::WatchAdsForImportResourceWindow, AdsOfferType::ImportResource,
         LocationType::BreweryEvent, "ImportResourceBreweryEvent", nullptr},
        {PopupType::VipCampaignWindow, AdsOfferType::VipCampaign, LocationType::Regular,
         "VipCampaign", nullptr},
    };
    // The offers' services tell again whether theirs is open as the game runs: the shop closes
    // right after the offer is said to be open or not.
    const auto closeTheShopOver = [this](const Case& one, bool isOpen) {
        ASSERT_TRUE(GameState::IsShown(one.Window));
        Open(PopupType::ShopWindow);
        if (one.IsOfferOpen) one.IsOfferOpen->SetValue(isOpen);
        PopupManager::Instance()->HidePopupByType(PopupType::ShopWindow);
        RunFor(0.5f);
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(NameOf(one.Window) + " in " + NameOf(one.Here));
        vars.CurrentLocationType.SetValue(one.Here);
        Open(one.Window, OriginOf(one.Offer));
        // The open case has to come first: the window survives it and is still there for the
        // second pass. In the other order the window would be gone and the check at the start of
        // the helper would fail.
        for (const bool isOpen : {true, false}) {
            // A fatal failure inside the lambda leaves only the lambda. The wrapper makes it end
            // the test as well.
            ASSERT_NO_FATAL_FAILURE(closeTheShopOver(one, isOpen));
            // For CleanRooms, with a variable, this expects the window to stay at true and to go
            // at false. For RichGuy, with null, it expects it to stay both times.
            EXPECT_EQ(GameState::IsShown(one.Window), isOpen || !one.IsOfferOpen) << isOpen;
        }
        // Windows that went with the shop are opened again, so minimising is tested for all the
        // cases.
        if (!GameState::IsShown(one.Window)) Open(one.Window, OriginOf(one.Offer));
        ASSERT_TRUE(GameState::IsShown(one.Window));
        (void)GameState::Kit().TakeCalls();

        Play("tap Close \n wait 0.5");
        EXPECT_FALSE(GameState::IsShown(one.Window));
        // The calls made up to the tap were taken and dropped just above, so this list holds what
        // the tap and the half second after it brought.
        const auto sent = GameState::Kit().TakeCalls();
        // The prefix ends with the closing quote of the ID. Without it, Taxi would also match
        // TaxiEventGuestBreweryEvent. The parameters that follow the ID are left unchecked.
        const std::string minimised =
            R"(LogAnalyticsEvent("RVMinimized", {ID: ")" + std::string(one.Minimised) + '"';
        EXPECT_EQ(sent.Where([&](const std::string& line) { return line.starts_with(minimised); })
                      .Count(),
                  1)
            << Join(sent, "\n");
    }
}

TEST_F(AdOffers, CleaningIsOfferedForThreeDirtyRoomsOrAllOpenOnesAndARefusalLasts) {
    List<Shared<RoomBuilding>> open;
    for (const auto& room : Get::Service<RoomBuildingsSystem>()->Rooms())
        if (room->IsOpen()) open.Add(room);
    // The steps below use open[0], so an inn without an open room must stop the test at this
    // point.
    ASSERT_GT(open.Count(), 0);
    // Rooms may be dirty when the game starts. Cleaning them first makes the count in the loop
    // exact.
    Get::Service<RoomDirtinessService>()->CleanAllRooms();
    const auto offered = [] { return Get::ViewVars().CleanRoomsOfferAvailable.Value(); };
    EXPECT_FALSE(offered());
    for (int dirty = 1; dirty <= open.Count(); ++dirty) {
        open[dirty - 1]->SetDirtyState(true);
        // With five open rooms the offer appears at the third dirty one. With two open rooms it
        // appears at the second, since three could never be reached.
        EXPECT_EQ(offered(), dirty > 2 || dirty >= open.Count())
            << dirty << " dirty of " << open.Count();
    }

    ViewEventBus::Publish(EventRequestCleanNumbersOffer{.Refused = true});
    EXPECT_FALSE(offered()) << "withdrawn at once";
    // Cleaning and dirtying one room makes the service judge the offer again. The open rooms are
    // all dirty at that moment, so the refusal is the one thing that can keep the offer away.
    open[0]->SetDirtyState(false);
    open[0]->SetDirtyState(true);
    EXPECT_FALSE(offered()) << "still refused";
    // One second more than the cooldown, so that the refusal has surely run out when the room
    // changes next.
    RunFor(AdsOfferService_CleanRooms::RefuseCooldown + 1);
    EXPECT_FALSE(offered()) << "back only with the next change of a room";
    open[0]->SetDirtyState(false);
    open[0]->SetDirtyState(true);
    EXPECT_TRUE(offered());

    // Without Refused the same event accepts the offer: the video starts, and once it is watched
    // the rooms are clean and the ladder has counted one video.
    ViewEventBus::Publish(EventRequestCleanNumbersOffer{});
    WatchTheVideo();
    EXPECT_EQ(Get::Service<RoomDirtinessService>()->DirtyRoomsCount(), 0);
    EXPECT_FALSE(offered());
    EXPECT_EQ(GameState::Progress().AdsBonuses.At(AdsBonusType::Regular_CleanRooms)->AdsWatched, 1);
}

TEST_F(AdOffers, SkippingTheNightIsOfferedAfterADrawnDelayInsideTheNightOnly) {
    const float factor = Get::Settings().Gameplay->GameTimeFactor;
    // Turns the delay into game minutes: with a factor of 10, a delay of 120 would be 120 / 60 x
    // 10 = 20 game minutes. The cast drops any fraction, which the margins below allow for.
    const auto least = static_cast<int>(
        static_cast<float>(AdsOfferService_SkipNight::SpawnRateFrom) / 60 * factor);
    // The upper bound of the draw is itself never drawn, so the longest delay is one less.
    const auto most = static_cast<int>(
        static_cast<float>(AdsOfferService_SkipNight::SpawnRateUpTo - 1) / 60 * factor);
    const auto offered = [] { return Get::ViewVars().SkipNightOfferAvailable.Value(); };
    const auto& clock = *Get::Service<GameTimeService>();

    JumpTo(22);
    // Waits longer than the longest delay, so the offer's absence is due to the hour and not to a
    // delay that is still running.
    RunGameMinutes(most + 2);
    EXPECT_FALSE(offered()) << "not in the evening";
    // The second round shows that the offer comes back with a delay of its own after having been
    // withdrawn in the morning.
    for (int night = 0; night < 2; ++night) {
        JumpTo(0);
        RunGameMinutes(least - 1);
        EXPECT_FALSE(offered()) << "too early in night " << night;
        // Together with the first wait this makes most + 2 minutes since midnight: with 10 and 20
        // it is 9 + 13 = 22, just past the longest delay.
        RunGameMinutes(most - least + 3);
        EXPECT_TRUE(offered()) << "night " << night;
        JumpTo(7, 30);
        RunGameMinutes(2);
        EXPECT_FALSE(offered()) << "withdrawn after the night";
    }

    JumpTo(0);
    RunGameMinutes(most + 2);
    ASSERT_TRUE(offered());
    ViewEventBus::Publish(EventRequestSkipNightOffer{});
    WatchTheVideo();
    // Accepting the offer moves the clock itself to eight in the morning or later, which also ends
    // the night and with it the offer.
    EXPECT_GE(WithinDay(clock.GameTime()).TotalHours(), 8);
    EXPECT_FALSE(offered());
    EXPECT_EQ(GameState::Progress().AdsBonuses.At(AdsBonusType::Regular_SkipNight)->AdsWatched, 1);
}

TEST_F(AdOffers, ARefundOfALossIsAskedOnlyWhileThePayoutWaits) {
    // The same event is sent twice in this test. The first time no offline payout is waiting, so
    // the amount must stay at 0.
    ViewEventBus::Publish(EventRequestRemoveNegativeProfit{.Income = 120, .Spending = 450.7f});
    EXPECT_EQ(Get::ViewVars().RemoveNegativeProfitAmount.Value(), 0) << "nothing to refund yet";

    // Two hours away give the game an offline payout. The check below makes sure that it is
    // waiting before the request is sent again.
    Restart(TimeSpan::FromHours(2));
    RunFor(3);
    ASSERT_TRUE(Get::Service<OfflineIncomeSystem>()->IsBonusMultiplierAvailable());
    ViewEventBus::Publish(EventRequestRemoveNegativeProfit{.Income = 120, .Spending = 450.7f});
    // The loss is 450.7 - 120 = 330.7, and the fraction is dropped: rounding to the nearest would
    // give 331.
    EXPECT_EQ(Get::ViewVars().RemoveNegativeProfitAmount.Value(), 330);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

const WindowSample Vip(PopupType::VipCampaignWindow,
                       [] { return OriginOf(AdsOfferType::VipCampaign); });
const WindowSample Taxi(PopupType::WatchAdsForSpawnGuestsWindow,
                        [] { return OriginOf(AdsOfferType::Taxi); });

// Adds direct access to the campaign's service, so tests can set the remaining time without
// watching videos.
class VipCampaign : public AdOffers {
protected:
    // Looks the service up at each call. A reference kept over Restart could still point at the
    // service of the earlier run.
    static AdsOfferService_VipCampaign& Campaign() {
        return *Get::Service<AdsOfferService_VipCampaign>();
    }
    // Leaves that much time, as a save would hold it.
    static void Leave(float seconds) {
        // ApplyBonus adds to the time that is left, so it is set to zero first. Otherwise
        // Leave(600) after Leave(3600) would leave 4200.
        Campaign().SetVipCampaignLeftTime(0);
        Campaign().ApplyBonus(seconds);
    }
};

TEST_F(VipCampaign, VideosAreOfferedUpToHalfAVideoBelowTheCeiling) {
    struct Case {
        float Left;
        bool IsOffered;
    };
    // The ceiling is 7200 seconds, and the boundary lies 600 below it: at exactly 6600 a further
    // video is no longer offered, one second less and it is.
    for (const Case c : {Case{6600, false}, Case{6599, true}, Case{0, true}}) {
        Leave(c.Left);
        EXPECT_EQ(Campaign().CanOffer(), c.IsOffered) << c.Left;
        // Read straight after Leave without running the game, so the service has to pass the
        // change on to the view at once.
        EXPECT_EQ(Get::ViewVars().VipCamplaignOfferAvailable.Value(), c.IsOffered) << c.Left;
    }
}

TEST_F(VipCampaign, TimeIsCappedAndRunsOnWhileTheGameIsClosed) {
    // 7100 + 300 would be 7400, which the ceiling cuts to 7200.
    Leave(7100);
    ViewEventBus::Publish(EventNewStarBonusClaimed{});
    EXPECT_EQ(Campaign().VipCampaignLeftTime(), 7200) << "a new star adds five minutes, capped";
    EXPECT_EQ(Campaign().CurrentExtraMultiplier(),
              Get::Settings().Economy->VipCampaignEarningsBonusMult);

    Leave(3600);
    Restart(TimeSpan::FromSeconds(1000));
    // 3600 less the 1000 seconds away is 2600. The tolerance of 3 covers the time the game itself
    // takes to start and run.
    EXPECT_NEAR(GameState::Progress().VipCampaignLeftTime, 2600, 3)
        << Get::ViewVars().VipCamplaignLeftSeconds.Value();
}

TEST_F(VipCampaign, ADamagedSaveGivesNoMoreThanTheTimeLeftUpToTheCeiling) {
    const int ceiling = static_cast<int>(Get::Settings().Economy->VipCampaignEarningsMaxSeconds);
    const int now = GameState::Progress().UnixTime;
    // What the save claims, when it says it was written, and the seconds that may be left after
    // loading it.
    struct Case {
        float Left;
        int SavedAt;
        int Restored;
    };
    // Far beyond the ceiling or no number, written at the lowest time a save holds, and written in
    // the future.
    for (const Case c : {Case{1e30f, now, ceiling}, Case{std::nanf(""), now, 0},
                         Case{3600, INT32_MIN, 0}, Case{3600, now + 100'000, 3600}}) {
        // The two fields are then written directly into the progress, past the service's own
        // methods, so the damaged values reach the load as they are. From INT32_MIN to now is more
        // than a 32-bit integer can hold, so a narrow subtraction would wrap. A save from the
        // future gives a negative absence, which must not add time: 3600 stays 3600.
        Leave(0);
        GameState::Progress().VipCampaignLeftTime = c.Left;
        GameState::Progress().UnixTime = c.SavedAt;
        Restart();
        EXPECT_NEAR(Campaign().VipCampaignLeftTime(), c.Restored, 3) << c.SavedAt;
        EXPECT_NEAR(Get::ViewVars().VipCamplaignLeftSeconds.Value(), c.Restored, 3) << c.SavedAt;
    }
}

TEST_F(VipCampaign, TheHudButtonShowsTheTimeOnlyWhileTheCampaignRuns) {
    const auto timer = [] { return IsVisible(PopupType::IngameHud, "VipButton/Timer"); };
    EXPECT_FALSE(timer());
    Leave(600);
    RunFor(1.1f);
    EXPECT_TRUE(timer());
    // The countdown reads whole and on one line in every language, in hours and in minutes: its
    // tag may reach past the button, but not past the screen's edge.
    for (const int left : {7200, 7199, 1199}) {
        // The time is set once for each value and runs on through the languages, so the label is a
        // little lower each time. 7200 is two full hours, 7199 is one second short of them, and
        // 1199 is just under twenty minutes.
        Leave(left);
        for (const LanguageCode language : Lang::LanguageFilter()) {
            Get::LocalizationUtils().SetLanguage(language);
            RunFor(1.1f);
            const Handle<Node> tag = PartOf(PopupType::IngameHud, "VipButton/Timer");
            const Text& label = *tag->Find("Label")->GetComponent<Text>();
            const Rect area = tag->GetComponent<RectTransform>()->ScreenRect();
            const std::string what = Format("{0}: {1}", NameOf(language), label.GetText());
            // Only the left and right edges are compared, as the tag grows sideways with the
            // length of the text.
            EXPECT_TRUE(area.Min().x >= 0 && area.Max().x <= Screen::Size().x) << what;
            EXPECT_TRUE(label.Fits()) << what;
            EXPECT_EQ(label.Block().LineCount, 1) << what;
            // Pictures are taken only when the environment variable names a folder. The checks do
            // not depend on them.
            if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
                Play(Format("screenshot {0}/IngameHud_Vip_{1}_{2}.png", shots, NameOf(language),
                            left));
        }
    }
    // The loop ends on whichever language came last, so English is set again before the window is
    // opened and read.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);

    Play("tap VipButton \n until-window VipCampaignWindow");
    EXPECT_EQ(Reading(PopupType::VipCampaignWindow, "Multiplier"), "x2");
}

// A window shown without a bonus of its own reads nothing of the one shown before it.
TEST_F(VipCampaign, AWindowShownWithoutABonusForgetsTheEarlierOne) {
    // The recorder has to exist before the first tap, as it holds just the events sent after it
    // was made.
    const auto shops = RecordOnView<EventOpenShop>();
    // Calls the panel's handler directly, so the test depends on what the button sends and not on
    // where it is drawn.
    const auto buyAdsOff = [] {
        PartOf(PopupType::VipCampaignWindow, "Buttons")
            ->GetComponent<WatchAdsWindowButtonsPanel>()
            ->Btn_PurchaseNoAds();
    };
    Open(PopupType::VipCampaignWindow, OriginOf(AdsOfferType::VipCampaign));
    EXPECT_EQ(Reading(PopupType::VipCampaignWindow, "Watch"), "Add time");
    buyAdsOff();
    // The purchase button leads to the shop, which is closed together with the campaign window.
    // The second opening then really shows the window anew.
    PopupManager::Instance()->HidePopupByType(PopupType::ShopWindow);
    PopupManager::Instance()->HidePopupByType(PopupType::VipCampaignWindow);
    RunFor(0.5f);

    // Opened without an origin this time. The label must fall back from Add time to Watch, and the
    // shop event must name no source instead of Regular_VipCampaign.
    Open(PopupType::VipCampaignWindow);
    EXPECT_EQ(Reading(PopupType::VipCampaignWindow, "Watch"), "Watch");
    buyAdsOff();
    ASSERT_EQ(shops->Count(), 2);
    EXPECT_EQ((*shops)[0].OpensFrom, "Regular_VipCampaign");
    EXPECT_EQ((*shops)[1].OpensFrom, "");
}

// The offer's button sells the catalogue's ads-off manager: it shows that product's price, and
// the paid offer buys that product.
TEST_F(AdOffers, TheNoAdsButtonShowsAndBuysTheProductThatTurnsTheAdsOff) {
    Open(PopupType::WatchAdsForSkipNightWindow, OriginOf(AdsOfferType::SkipNight));
    EXPECT_TRUE(IsVisible(PopupType::WatchAdsForSkipNightWindow, "NoAdsOffer/Buy/Label"));
    // The price has a no-break space between currency and amount, which does not compare equal to
    // an ordinary one.
    EXPECT_EQ(Reading(PopupType::WatchAdsForSkipNightWindow, "NoAdsOffer/Buy/Label"),
              "USD\u00A04.99");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/WatchAdsForSkipNightWindow_NoAds.png", shots));
    Open(PopupType::VipCampaignWindow, OriginOf(AdsOfferType::VipCampaign));
    EXPECT_EQ(Reading(PopupType::VipCampaignWindow, "NoAdsOffer/Buy/Label"), "USD\u00A04.99");

    const auto purchases = RecordOnView<EventRequestPurchaseIapItem>();
    // The component is put on a bare node, so no window has to be opened. The test ends at the
    // purchase request and its product ID.
    Node::Create("Offer")->AddComponent<PaidOfferWindow_AdsOff>()->Btn_Purchase();
    ASSERT_EQ(purchases->Count(), 1);
    EXPECT_EQ(purchases->First().ItemId, "manager_ads_off");
}

TEST_F(AdOffers, ATaxiIsOfferedOnlyWhileTheRoomsHaveSpaceForTheGroup) {
    auto& rooms = *Get::Service<RoomsCapacityCalculationService>();
    // Both numbers come from the running game and its settings, so the test accepts either outcome
    // as long as it fits: with 4 free places and a group of 5, the taxi must not be offered.
    const int free = rooms.RoomsTotalCapacity() - rooms.SettledGuestsCount();
    const int group = Get::Settings().Economy->GuestsSpawnedByTaxiAds_Regular;
    JumpTo(12);
    RunFor(40);
    EXPECT_EQ(Get::ViewVars().SpawnGuestsOfferAvailable.Value(), free >= group)
        << free << " free places";
    // The size of the group is published whether or not the taxi is offered at the moment.
    EXPECT_EQ(Get::ViewVars().SpawnGuestsOfferAmount.Value(), group);
}

} // namespace
} // namespace Testing
