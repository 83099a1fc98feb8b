/*
 * Drives the window that lists the inns and events, mostly by scripted taps, and reads each shown
 * entry back as one line of text. The tests follow an inn from locked to open to travelled to, tap
 * a locked one for its missing stars, and mix running and coming events into the list. Stars are
 * set by publishing an event, in some tests together with the view's own value, before the window
 * is opened to read them.
 */
#include <cstdlib>

#include "screens/screen_test.h"
#include "screens/windows/locations/locations_window.h"
#include "support/window_samples.h"
#include "world/locations/location_load_service.h"

namespace Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

// With the stars that open the second inn.
const WindowSample Unlocked(PopupType::LocationsWindow, "Unlocked", [] {
    // Three is the number the second inn asks for, as "Needs|3" in the first test below shows.
    ServiceEventBus::Publish(EventGlobalStarsChanged{.Stars = 3});
    Get::ViewVars().GlobalLocationStars.SetValue(3);
    return PopupArgument();
});

class LocationsWindowTest : public ScreenTest {
protected:
    static constexpr PopupType Window = PopupType::LocationsWindow;

    LocationsWindowTest() { StartGame(); }

    // One string for each shown entry, its texts joined by "|". Entries that are switched off or
    // show no text are left out, so an index counts what a player sees. Below an inactive window
    // the list is empty.
    static List<std::string> Entries() {
        return PartOf(Window, "Items")
            ->Children()
            .Where([](const auto& entry) {
                return entry->IsActiveSelf() && !TextsIn(entry).IsEmpty();
            })
            .Select([](const auto& entry) { return Join(TextsIn(entry), "|"); });
    }
    bool ArrivesAt(const std::string& id) {
        const auto locations = Get::Service<LocationLoadService>();
        // Both conditions are needed: the inn being left may still count as loaded when the wait
        // begins, so the id has to match as well.
        return RunUntil(
            [&] { return locations->IsLocationLoaded() && locations->CurrentLocationId() == id; });
    }
};

TEST_F(LocationsWindowTest, AnInnIsOpenedOnceItsStarsAreThereAndThenTravelledTo) {
    Play("tap LocationsButton \n until-window LocationsWindow");
    EXPECT_EQ(Reading(Window, "StarsCount"), "0/5");
    // Seven inns and a closing entry that asks for no stars. Each locked inn needs two stars more
    // than the one before it, from 3 up to 13.
    EXPECT_THAT(Entries(), testing::ElementsAre(
                               testing::EndsWith("|You are here"), testing::EndsWith("|Needs|3"),
                               testing::EndsWith("|Needs|5"), testing::EndsWith("|Needs|7"),
                               testing::EndsWith("|Needs|9"), testing::EndsWith("|Needs|11"),
                               testing::EndsWith("|Needs|13"), HasSubstr("More inns")));

    // The window is closed before the stars arrive and opened again after, so the entries are read
    // from a new showing.
    Play("back \n wait 0.5");
    ServiceEventBus::Publish(EventGlobalStarsChanged{.Stars = 3});
    Play("tap LocationsButton \n until-window LocationsWindow \n tap LocationsWindow/Open \n wait "
         "0.2");
    EXPECT_THAT(Entries()[1],
                testing::AllOf(testing::EndsWith("|Travel"), Not(HasSubstr("Needs"))));
    // Never entered, it has earned nothing: no offline time has run out, nor is it red and locked.
    EXPECT_THAT(Entries()[1], Not(HasSubstr("00:00:00")));
    Play("tap LocationsWindow/Travel");
    // The rest of the test needs the player away from Location0, so a failed journey ends it here.
    ASSERT_TRUE(ArrivesAt("Location1"));
    RunFor(2);
    EXPECT_FALSE(GameState::IsShown(Window));

    Open(Window, OpenType::LastOpen);
    // The inn just left now shows a running time, with one or two hours on the clock:
    // "|01:59:58|Travel" would match, "|00:00:00|Travel" would not.
    EXPECT_THAT(Entries()[0], testing::ContainsRegex("\\|0[12]:[0-9][0-9]:[0-9][0-9]\\|Travel$"));
    WindowOf<LocationsWindow>(Window)->Tutor_TravelToLocationId("Location0");
    EXPECT_TRUE(ArrivesAt("Location0"));
}

// Once its stars are there, an inn shows the button that opens it, and no longer the lock with the
// stars it needed; the next inn still shows its own.
TEST_F(LocationsWindowTest, AnInnWhoseStarsAreThereShowsNoLockBesideItsOpenButton) {
    ServiceEventBus::Publish(EventGlobalStarsChanged{.Stars = 3});
    Get::ViewVars().GlobalLocationStars.SetValue(3);
    Play("tap LocationsButton \n until-window LocationsWindow");
    EXPECT_THAT(Entries()[1], testing::AllOf(testing::EndsWith("|Open"), Not(HasSubstr("Needs"))));
    EXPECT_THAT(Entries()[2], testing::EndsWith("|Needs|5"));
}

// A locked inn answers a tap with the stars still missing; an open one keeps quiet.
TEST_F(LocationsWindowTest, TappingALockedInnSaysHowManyStarsAreMissing) {
    // One star held of the three needed leaves 3 - 1 = 2, the "2 more" expected below.
    ServiceEventBus::Publish(EventGlobalStarsChanged{.Stars = 1});
    Get::ViewVars().GlobalLocationStars.SetValue(1);
    Play("tap LocationsButton \n until-window LocationsWindow");
    EXPECT_FALSE(IsVisible(Window, "StarsToGo"));
    Play("tap LocationsWindow/BackInactive \n wait 0.5 \n expect-text 2 more");
    // The picture is taken only when the environment variable names a folder for it; the checks
    // don't depend on it.
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/LocationsWindow_LockedTap.png", shots));
    EXPECT_THAT(Entries()[1], HasSubstr("2 more"));
    EXPECT_THAT(Entries()[2], Not(HasSubstr("more")));
    EXPECT_TRUE(IsVisible(Window, "StarsExplained"));
}

TEST_F(LocationsWindowTest, EventsComeFirstAndCanBeVisitedOnlyWhileTheyRun) {
    // Adds one event to the view's list. All of them borrow the id of Location1 and count as
    // bought and visited, so they differ only in type, in whether they run and in the seconds
    // left.
    const auto announce = [](LocationType type, bool isRunning, float secondsLeft) {
        const auto origin = Make<EventLocationItemViewOrigin>("Location1");
        origin->LocationType = type;
        origin->IsPurchased.SetValue(true);
        origin->HasBeenVisited.SetValue(true);
        origin->IsEventLocationVisible = true;
        origin->IsEventLocationRunning = isRunning;
        origin->EventLocationLeftSeconds = secondsLeft;
        Get::ViewVars().EventLocations.Edit().Add(origin);
    };
    // 7200 seconds are the two hours read as "02h" below. The third event runs but has no time
    // left, and it gets no entry.
    announce(LocationType::BreweryEvent, true, 7200);
    announce(LocationType::FishingEvent, false, 7200);
    announce(LocationType::WizardryEvent, true, 0);
    // The second showing proves that opening the window again neither repeats nor loses entries.
    for (int showing = 0; showing < 2; ++showing) {
        Open(Window);
        const List<std::string> entries = Entries();
        // Two events, seven inns and the road on.
        ASSERT_EQ(entries.Count(), 10);
        // Only the running event ends in "Travel"; the coming one stops at its time.
        EXPECT_THAT(entries[0], testing::ContainsRegex("Ends in 02h.*00:00:00\\|Travel$"));
        EXPECT_THAT(entries[1], testing::ContainsRegex("Starts in 02h.*00:00:00$"));
        EXPECT_THAT(entries[2], HasSubstr("Meadow Inn"));
        Play("tap LocationsWindow/Close \n wait 0.5");
    }
}

} // namespace
} // namespace Testing
