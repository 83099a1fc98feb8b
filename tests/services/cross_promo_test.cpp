/*
 * Checks when the button for another game's promotion appears and what ends the promotion. A test
 * stores a promotion record, starts the game with it, and meets a condition by buying double rooms
 * or by opening a second inn. It then reads the button's view variable, the opened links and the
 * analytics calls.
 */
#include "app/game.h"
#include "engine/async/threads.h"
#include "engine/platform/deployment_settings.h"
#include "host/headless/recording_device.h"
#include "presentation/model/view_common_vars.h"
#include "services/cross_promo/cross_promo_events.h"
#include "services/cross_promo/cross_promo_service.h"
#include "services/kit/fennow_kit.h"
#include "support/game_state.h"
#include "world/buildings/buildings_system.h"

namespace Testing {
namespace {

constexpr auto Link = "https://store.example/tavern";

class CrossPromoTest : public GameTest {
protected:
    void StartWith(const std::string& record) {
        // The record has to be in the settings before the start, so that the starting game finds
        // it.
        Settings.CrossPromoData = record;
        StartGame();
    }
    void StartPromoted() {
        // The raw string stops inside the open quote of AndroidLink; the tail after the link
        // closes the quote and the object.
        StartWith(std::string(R"({"IsActive": true, "CrossPromoId": "tavern", "AndroidLink": ")") +
                  Link + "\"}");
    }

    static bool IsButtonOn() { return Get::ViewVars().IsActiveCrossPromo.Value(); }

    static void BuySuite() {
        Get::Service<BuildingsSystem>()->BuyBuilding(CrossPromoService::TargetBuildingEconomyId);
    }

    // How often the kit was told of that event since the last time.
    static int Sent(const std::string& title) {
        // Pumping first lets calls queued for the main thread reach the kit. Taking the calls
        // drops those with other titles as well, so ask for one event before causing the next.
        MainThread::Current().Pump();
        int count = 0;
        for (const std::string& line : GameState::Kit().TakeCalls()) {
            if (line.starts_with("LogAnalyticsEvent(\"" + title + "\"")) ++count;
        }
        return count;
    }
};

TEST_F(CrossPromoTest, TheSecondOpenDoubleRoomShowsTheButtonAndAcceptingEndsThePromotion) {
    StartPromoted();
    EXPECT_FALSE(IsButtonOn());
    BuySuite();
    EXPECT_FALSE(IsButtonOn()) << "one double room is not enough";
    BuySuite();
    ASSERT_TRUE(IsButtonOn());

    // The count is thrown away; the call empties the record so that the next one counts from here.
    Sent("CrossPromoImpression");
    Play("wait 3 \n tap CrossPromoButton \n until-window CrossPromoWindow \n expect-text Install");
    ViewEventBus::Publish(CrossPromo::EventOpenCrossPromoWindow{});
    EXPECT_EQ(Sent("CrossPromoImpression"), 1) << "an open window counts once";

    Play("tap InstallButton");
    EXPECT_EQ(Device().OpenedUrls, List<std::string>{Link});
    EXPECT_EQ(Sent("CrossPromoAccept"), 1);
    EXPECT_FALSE(IsButtonOn());
    EXPECT_TRUE(GameState::IsShown(PopupType::CrossPromoWindow)) << "the window stays open";
    Play("back \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::CrossPromoWindow));

    Restart();
    EXPECT_TRUE(GameState::Progress().IsCrossPromoPassed);
    BuySuite();
    EXPECT_FALSE(IsButtonOn());
}

TEST_F(CrossPromoTest, TwoInnsShowTheButtonInEither) {
    StartPromoted();
    // No double room is bought here: the second inn alone is enough.
    TravelTo("Location1");
    EXPECT_TRUE(IsButtonOn());
    TravelTo("Location0");
    EXPECT_TRUE(IsButtonOn());
}

class InactivePromoTest : public CrossPromoTest, public testing::WithParamInterface<std::string> {};

TEST_P(InactivePromoTest, NothingIsPromoted) {
    StartWith(GetParam());
    TravelTo("Location1");
    EXPECT_FALSE(IsButtonOn());
}

// Neither a missing record nor an inactive one may show the button, although the trip to Location1
// would do so with an active record.
INSTANTIATE_TEST_SUITE_P(Records, InactivePromoTest,
                         testing::Values("", R"({"IsActive": false, "AndroidLink": "x"})"));

} // namespace
} // namespace Testing
