/*
 * Tests the window in which a player names a school or a resort. A typed name has its rude words
 * masked in the field, is then checked for length and symbols, and is either published on the view
 * bus as the window closes or explained in a confirm window while the naming window stays. The
 * last tests call the quit handler directly, which publishes the name of a window that is still
 * open. Events are recorded only from the moment of subscribing, so where each test starts its
 * recording matters.
 */
#include "engine/widgets/controls/text_field.h"
#include "events/model/live_events.h"
#include "screens/model/user_location_name_window_args.h"
#include "screens/screen_test.h"
#include "screens/windows/naming/user_location_name_window_base.h"
#include "services/bridges/profanity_filter.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

// The name is the one the field starts with; the limits are inclusive, as the cases below show.
UserLocationNameWindowArgs ArgsOf(std::string name, int min = 3, int max = 15) {
    return {.PregeneratedSchoolName = std::move(name),
            .MinSchoolNameLength = min,
            .MaxSchoolNameLength = max};
}

const WindowSample School(PopupType::WizardrySchoolNameWindow,
                          [] { return ArgsOf("Starfall Academy"); });
const WindowSample Resort(PopupType::FishingResortNameWindow,
                          [] { return ArgsOf("Silver Hooks"); });

class NamingWindowTest : public ScreenTest {
protected:
    NamingWindowTest() { StartGame(); }

    static Handle<UserLocationNameWindowBase> Window(PopupType type) {
        return WindowOf<UserLocationNameWindowBase>(type);
    }
    static Handle<TextField> Field(PopupType type) {
        return PartOf(type, "Name")->GetComponent<TextField>();
    }
    // Types `name` over what the field holds, and taps Ready.
    void Submit(PopupType type, const std::string& name) {
        Field(type)->SetText(name);
        // The half second lets the window close, or the explanation appear, before the caller
        // looks.
        Play(Format("tap {0}/Ready \n wait 0.5", type));
    }
};

TEST_F(NamingWindowTest, ANameIsCheckedAfterItsBlanksAreFolded) {
    Open(PopupType::WizardrySchoolNameWindow, ArgsOf("Starfall", 3, 8));
    const auto window = Window(PopupType::WizardrySchoolNameWindow);
    // An empty error means the name is accepted. With limits of 3 and 8, "  ab  " folds to two
    // characters and is too short, "  Oak   Hall  " folds to exactly eight and passes, and "Nine
    // Oaks" has nine. Length counts characters, not bytes: "Ωμέγα 7" takes twelve bytes in UTF-8
    // but is seven characters long.
    const std::pair<std::string, std::string> cases[] = {
        {"", "UserEventName.Empty"},
        {"   \t ", "UserEventName.Empty"},
        {"  ab  ", "UserEventName.TooShort"},
        {"a b", ""},
        {"Nine Oaks", "UserEventName.TooLong"},
        {"  Oak   Hall  ", ""},
        {"O'Brien", "UserEventName.IncorrectSymbol"},
        {"Oak-Hall", "UserEventName.IncorrectSymbol"},
        {"Ωμέγα 7", ""},
        {"魔法学校", ""},
    };
    for (const auto& [name, error] : cases) EXPECT_EQ(window->CheckName(name), error) << name;
    EXPECT_EQ(UserLocationNameWindowBase::NormalizeName("  Oak \t\n Hall "), "Oak Hall");
}

TEST_F(NamingWindowTest, AGoodNameIsPublishedAsTypedAndTheWindowCloses) {
    const auto saved = RecordOnView<EventSaveSchoolName>();
    int shown = 0;
    auto args = ArgsOf("Pier77");
    // Counts the calls, to show that opening the window runs the callback once.
    args.ShowCallback = {this, [&shown] { ++shown; }};
    Open(PopupType::FishingResortNameWindow, args);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Field(PopupType::FishingResortNameWindow)->GetText(), "Pier77");

    Submit(PopupType::FishingResortNameWindow, "Silver  Hooks ");
    ASSERT_EQ(saved->Count(), 1);
    // The double blank and the trailing one are still there: folding serves the check and does not
    // change what is published.
    EXPECT_EQ(saved->First().SchoolName, "Silver  Hooks ");
    EXPECT_FALSE(GameState::IsShown(PopupType::FishingResortNameWindow));
}

TEST_F(NamingWindowTest, ABadNameIsExplainedByTheSadCatAndTheWindowStays) {
    const auto saved = RecordOnView<EventSaveSchoolName>();
    Open(PopupType::WizardrySchoolNameWindow, ArgsOf("Starfall"));
    // Ten characters are within the default limits, so only the apostrophe and the exclamation
    // mark can refuse it.
    Submit(PopupType::WizardrySchoolNameWindow, "It's mine!");
    EXPECT_TRUE(saved->IsEmpty());
    EXPECT_TRUE(GameState::IsShown(PopupType::WizardrySchoolNameWindow));
    // The checks after this read the confirm window, so the test stops if it isn't shown.
    ASSERT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(Reading(PopupType::ConfirmWindow, "Description"),
              "Use only letters, digits and spaces.");
    EXPECT_FALSE(IsVisible(PopupType::ConfirmWindow, "No"));
    EXPECT_TRUE(IsVisible(PopupType::ConfirmWindow, "Cat"));

    Play("tap ConfirmWindow/Yes \n wait 0.5");
    EXPECT_TRUE(GameState::IsShown(PopupType::WizardrySchoolNameWindow));
}

TEST_F(NamingWindowTest, RudeWordsAreMaskedInTheFieldBeforeTheCheck) {
    const auto filter = ProfanityFilter::LoadAllWordLists();
    ASSERT_TRUE(filter);
    // Case doesn't matter, each masked letter becomes one asterisk, and "Crapton" is kept whole.
    EXPECT_EQ(filter->ReplaceBadWords("Shitty Crapton SHIT hall"), "****** Crapton **** hall");
    // Seven asterisks for seven letters, although "ß" takes two bytes in UTF-8.
    EXPECT_EQ(filter->ReplaceBadWords("Scheiße!"), "*******!");

    const auto saved = RecordOnView<EventSaveSchoolName>();
    Open(PopupType::WizardrySchoolNameWindow, ArgsOf("Starfall", 3, 10));
    // Masking keeps the length at fifteen, over the limit of ten. The asterisks would be refused
    // too, but the length is what gets reported.
    Submit(PopupType::WizardrySchoolNameWindow, "Damn Great Hall");
    EXPECT_EQ(Field(PopupType::WizardrySchoolNameWindow)->GetText(), "**** Great Hall")
        << "the player sees the cleaned name even though it is refused";
    EXPECT_TRUE(saved->IsEmpty());
    EXPECT_EQ(Reading(PopupType::ConfirmWindow, "Description"), "The name is too long.");

    Play("tap ConfirmWindow/Yes \n wait 0.5");
    // Nine characters fit the limit this time, so the refusal comes from the asterisks.
    Submit(PopupType::WizardrySchoolNameWindow, "Fuck Hall");
    EXPECT_TRUE(saved->IsEmpty());
    EXPECT_EQ(Reading(PopupType::ConfirmWindow, "Description"),
              "Use only letters, digits and spaces.")
        << "the asterisks are not letters";
}

TEST_F(NamingWindowTest, QuittingWithTheWindowOpenPublishesItsName) {
    Open(PopupType::WizardrySchoolNameWindow, ArgsOf("Starfall"));
    const auto saved = RecordOnView<EventSaveSchoolName>();
    // Nothing was typed or submitted, so the name published is the one the window was opened with.
    Window(PopupType::WizardrySchoolNameWindow)->OnApplicationQuit();
    RunFor(0.5f);
    ASSERT_EQ(saved->Count(), 1);
    EXPECT_EQ(saved->First().SchoolName, "Starfall");
    EXPECT_FALSE(GameState::IsShown(PopupType::WizardrySchoolNameWindow));
}

// The school's window, named and closed earlier in the run, must not hand its name to the resort
// that is being named when the game quits.
TEST_F(NamingWindowTest, QuittingSpeaksOnlyForTheWindowThatIsOpen) {
    Open(PopupType::WizardrySchoolNameWindow, ArgsOf("Starfall"));
    Submit(PopupType::WizardrySchoolNameWindow, "Moonlit Hall");
    Open(PopupType::FishingResortNameWindow, ArgsOf("Silver Hooks"));
    // Recording starts after the school's name was submitted, so that event isn't counted and the
    // one expected below must come from the quit calls.
    const auto saved = RecordOnView<EventSaveSchoolName>();
    // The closed window is told first: if it spoke up, there would be two events and the first
    // would carry the school's name.
    Window(PopupType::WizardrySchoolNameWindow)->OnApplicationQuit();
    Window(PopupType::FishingResortNameWindow)->OnApplicationQuit();
    RunFor(0.5f);
    ASSERT_EQ(saved->Count(), 1);
    EXPECT_EQ(saved->First().SchoolName, "Silver Hooks");
}

} // namespace
} // namespace Testing
