/*
 * Checks the widgets that stand over characters in the world: which line or bubble they show at a
 * given moment, and whether the widget is at its character. The fixture stops the clock and
 * removes the guests already there, so each test begins with guests of its own making. A test
 * feeds a character's view origin or publishes an event, lets time pass with RunFor, and reads the
 * result below WorldWidgets. The two walking tests share one helper, which moves the character in
 * small steps and compares its place with the widget's.
 */
#include "characters/employees/employee_character.h"
#include "characters/employees/employee_characters_system.h"
#include "characters/guests/guest_character.h"
#include "characters/guests/guest_character_ai.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/model/character_view_origin.h"
#include "characters/views/guest_character_view.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/camera.h"
#include "engine/widgets/image.h"
#include "presentation/model/speech_bubble_events.h"
#include "screens/screen_test.h"
#include "screens/world/character_world_widgets.h"
#include "support/window_samples.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/clock/game_time_service.h"

namespace Testing {
namespace {

SpeechBubbleSettings BubbleOf(SpeechBubbleType type) {
    return Get::Settings().SpeechBubblesSettings->SpeechBubbleIcons.FirstOrDefault(
        [&](const SpeechBubbleSettings& bubble) { return bubble.SpeechBubbleType == type; });
}

// A namespace-scope object is constructed before any test runs, so the arguments are given as a
// lambda and not read from the settings here.
const WindowSample BubbleInfo(PopupType::SpeechBubbleInfoWindow, [] {
    return SpeechBubbleInfoWindowArgs{.GuestView = Make<GuestCharacterViewOrigin>(),
                                      .SpeechBubbleSettings =
                                          BubbleOf(SpeechBubbleType::NotEnoughWorkers)};
});

class CharacterWidgetsTest : public ScreenTest {
protected:
    CharacterWidgetsTest() {
        StartGame();
        // No other guests arrive while the clock stands.
        Get::Service<GameTimeService>()->BlockTime(this);
        // Guests left from the start of the game would add their own texts to Lines and their own
        // widgets to Bubbles.
        Get::Service<GuestCharactersSystem>()->DestroyAllGuests();
        RunFor(1);
    }

    // On the ground in the middle of the screen.
    static Shared<GuestCharacter> NewGuest() {
        const Node& eye = Camera::Main()->GetNode();
        // Follows the camera's line of sight down to height 0. With the eye at height 10 and
        // Forward().y at -0.5 the quotient is -20, so the place is 20 forward vectors ahead, at 10
        // - 20 * 0.5 = 0. The camera must not look level, or the division is by zero.
        const Vec3 place = eye.Position() - eye.Forward() * (eye.Position().y / eye.Forward().y);
        return Get::Service<GuestCharactersSystem>()->CreateGuest(
            place, InteractableObjectActorType::Guest);
    }
    static GuestCharacterViewOrigin& OriginOf(const Shared<GuestCharacter>& guest) {
        return *guest->CurrentView()->Origin();
    }
    // The event carries the guest's AI, which is what ties the bubble to this guest and not to a
    // bystander.
    static void Say(const Shared<GuestCharacter>& guest, SpeechBubbleType type) {
        ViewEventBus::Publish(EventSpeechBubbleTriggered{.GuestCharacterAi = &guest->GetAI(),
                                                         .Settings = BubbleOf(type)});
    }
    // Joining the texts lets one comparison check both what is shown and how much: two lines at
    // once would read "+1234|+7". An empty result means that no text is up.
    static std::string Lines() { return Join(TextsIn(WorldWidgets()), "|"); }
    static int Bubbles() {
        return WorldWidgets()->GetComponentsBelow<CharacterSpeechBubbleWidget>().Count();
    }
};

TEST_F(CharacterWidgetsTest, AGuestPaysAndSpeaksStrictlyInTurn) {
    // Nothing is ever sent to the bystander, so a widget that reacted to another guest's news
    // would show up as a second text or bubble.
    const auto guest = NewGuest(), bystander = NewGuest();
    // The fraction is cut off, not rounded, hence "+1234" below and not "+1235".
    OriginOf(guest).AnimateIncome(1234.9f, false);
    OriginOf(guest).AnimateIncome(7, true);
    Say(guest, SpeechBubbleType::EnjoyingService);
    RunFor(1);
    EXPECT_EQ(Lines(), "+1234");
    RunFor(1);
    EXPECT_EQ(Lines(), "+7");
    // Two seconds in, the bubble asked for at the start is still waiting behind the two incomes.
    EXPECT_EQ(Bubbles(), 0);

    // Queued behind the waiting bubble. Three seconds later the bubble is up alone, and the
    // resource's line, which has no plus sign, follows only once the bubble has gone.
    OriginOf(guest).AnimateResource(ResourceType::Beer, 3);
    RunFor(3);
    EXPECT_EQ(Bubbles(), 1);
    EXPECT_EQ(Lines(), "");
    RunFor(1.7f);
    EXPECT_EQ(Bubbles(), 0);
    EXPECT_EQ(Lines(), "3");
}

TEST_F(CharacterWidgetsTest, NothingCarriesOverToTheNextGuest) {
    const auto leaver = NewGuest();
    Say(leaver, SpeechBubbleType::NoFreeRooms);
    RunFor(1.5f);
    // The bubble is already open, so this income is still waiting when the guest is destroyed. The
    // test therefore leaves both a visible and a queued item behind.
    OriginOf(leaver).AnimateIncome(1, false);
    leaver->Destroy();

    const auto newcomer = NewGuest();
    OriginOf(newcomer).AnimateIncome(2, false);
    // Seeing "+2" alone after half a second means that the newcomer did not have to wait for the
    // leaver's bubble or its "+1". The longer run after it would bring out anything still queued.
    RunFor(0.5f);
    EXPECT_EQ(Lines(), "+2");
    RunFor(3.5f);
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Bubbles(), 0);
}

TEST_F(CharacterWidgetsTest, ATapExplainsABubbleAndTheFirstThreeComplaintsAreCounted) {
    using enum SpeechBubbleType;
    const auto guest = NewGuest();
    // The second number is the counter expected after the tap. The dirty room makes it 1, the
    // praise leaves it at 1, the next two complaints make it 2 and 3, and the last one finds it at
    // its limit of 3.
    for (const auto& [type, count] : {std::pair{RoomIsDirty, 1},
                                      {EnjoyingService, 1},
                                      {NoFreeRooms, 2},
                                      {NoFreeRooms, 3},
                                      {NoFreeRooms, 3}}) {
        Say(guest, type);
        // The first wait lets the balloon come up. The window is still open 3.2 seconds after the
        // tap and gone 0.7 seconds later, although nothing is pressed to close it.
        Play("wait 1.5 \n tap WorldWidgets/Balloon \n wait 3.2");
        EXPECT_TRUE(GameState::IsShown(PopupType::SpeechBubbleInfoWindow));
        EXPECT_EQ(Get::ViewVars().SpeechBubblesInteractable.Value(), count);
        RunFor(0.7f);
        EXPECT_FALSE(GameState::IsShown(PopupType::SpeechBubbleInfoWindow));
    }
}

// What makes a widget show for a while, and what ends it.
struct Showing {
    const char* What;
    // End may simply let time pass until the showing runs out, as it does for a line or the ring.
    std::function<void()> Show, End;
};

// A widget that shows nothing stays behind its walking character, and is beside them again
// whenever something of it shows, for as long as it shows.
void ExpectBesideOnlyWhileShowing(const Node& widget, const CharacterViewOrigin& origin,
                                  const std::function<void()>& walk,
                                  std::initializer_list<Showing> cases) {
    // The tolerance is tiny beside the half unit of each step, so a widget that misses a single
    // step is noticed.
    const auto isBeside = [&] {
        return Distance(widget.Position(), origin.Position.Value()) < 1e-4f;
    };
    // The character moves away first, because an idle widget could happen to stand at the right
    // place before any step was taken.
    walk();
    EXPECT_FALSE(isBeside());
    for (const Showing& test : cases) {
        test.Show();
        // Several steps are needed to tell a widget that follows from one that was placed once
        // when the showing began.
        for (int step = 0; step < 3; ++step) {
            walk();
            EXPECT_TRUE(isBeside()) << test.What << " after " << step;
        }
        test.End();
        // The widget is checked only after the second step, so it may still follow the first one
        // after the end.
        walk();
        walk();
        EXPECT_FALSE(isBeside()) << test.What;
    }
}

TEST_F(CharacterWidgetsTest, AWidgetIsAtItsWalkingGuestWheneverItShows) {
    const auto guest = NewGuest();
    const auto widget = WorldWidgets()->GetComponentBelow<GuestCharacterWorldWidget>();
    GuestCharacterViewOrigin& origin = OriginOf(guest);
    const auto walk = [&] {
        guest->Movement->TeleportWithoutInvoke(guest->Position() + Vec3{0.5f, 0, 0});
        // Gives the widget time to react. Three steps take only 0.15 seconds, well within the
        // one-second action that drives the ring.
        RunFor(0.05f);
    };
    ExpectBesideOnlyWhileShowing(
        widget->GetNode(), origin, walk,
        {{"a line", [&] { origin.AnimateIncome(5, false); }, [&] { RunFor(3); }},
         {"the ring", [&] { guest->ActionProcessor().StartAction(1, [] {}); },
          [&] { RunFor(1.5f); }},
         {"the developers' text", [&] { origin.DebugText.SetValue("walking"); },
          [&] { origin.DebugText.SetValue(""); }}});
}

// Staff at work hardly stand still, so a widget of theirs that follows them while it shows nothing
// would change the world's widgets in every frame.
TEST_F(CharacterWidgetsTest, AnEmployeesWidgetIsAtThemOnlyWhileItShows) {
    const auto reception = Get::Service<BuildingsSystem>()->GetBuildingById("Reception");
    const List<Shared<EmployeeCharacter>> staff =
        Get::Service<EmployeeCharactersSystem>()->GetWorkersFromService(
            reception.As<ServiceBuilding>());
    ASSERT_FALSE(staff.IsEmpty());
    const Shared<EmployeeCharacter>& employee = staff[0];
    EmployeeCharacterViewOrigin& origin = *employee->ViewOrigin;
    // The employee's widget is recognised by the id it displays, and inactive widgets are passed
    // over.
    const Handle<EmployeeCharacterWorldWidget> widget =
        World::Current().FindAll<EmployeeCharacterWorldWidget>().FirstOrDefault(
            [&](const Handle<EmployeeCharacterWorldWidget>& each) {
                return each->GetNode().IsActiveInHierarchy() &&
                       each->IdText->GetText() == ToText(origin.Id);
            });
    // FirstOrDefault gives an empty handle when nothing matches, and the code below dereferences
    // it.
    ASSERT_TRUE(widget);
    const auto walk = [&] {
        employee->Movement->TeleportWithoutInvoke(employee->Position() + Vec3{0.5f, 0, 0});
        RunFor(0.05f);
    };
    ExpectBesideOnlyWhileShowing(
        widget->GetNode(), origin, walk,
        {{"a talk", [&] { origin.TriggerTalkBubble("Greeting"); }, [&] { RunFor(3); }},
         {"the ring", [&] { employee->ActionProcessor().StartAction(1, [] {}); },
          [&] { RunFor(1.5f); }}});
}

TEST_F(CharacterWidgetsTest, TheRingShowsOnlyBetweenStartAndEnd) {
    const auto guest = NewGuest();
    const auto widget = WorldWidgets()->GetComponentBelow<GuestCharacterWorldWidget>();
    // The ring is hidden at both ends of the range, yet its fill is set for these values too. No
    // time passes between setting and checking, so the widget must react to the change itself.
    for (const auto& [progress, isShown] : {std::pair{0.f, false}, {0.4f, true}, {1.f, false}}) {
        OriginOf(guest).InteractionProgress.SetValue(progress);
        EXPECT_EQ(widget->InteractionProgressObject->IsActiveSelf(), isShown);
        EXPECT_EQ(widget->InteractionProgressImage->FillAmount(), progress);
    }
}

} // namespace
} // namespace Testing
