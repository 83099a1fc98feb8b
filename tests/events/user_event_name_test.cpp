/*
 * Tests how a player's school gets its name and how the event logic reports points. The name tests
 * build their own name logic from hand-made location constants and read its effects in the
 * key-value map of the saved progress, which is the state both share. The later tests take the
 * logic that the running game registers for the wizardry event. The fixture starts the game first,
 * since the services and the progress come from it.
 */
#include "events/locations/user_event_name_logic.h"
#include "events/locations/wizardry_location_special_logic.h"
#include "events/model/live_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/location_model.h"
#include "support/game_state.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_special_logic_service.h"

namespace Testing {
namespace {

using Logic = WizardryLocationSpecialLogic;

Shared<LocationEconomy> EconomyWith(List<GameConstantEconomy> constants) {
    auto economy = Make<LocationEconomy>();
    economy->LocationConstants = std::move(constants);
    return economy;
}

class UserEventNameTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // The null economy passes through here too, so the limits must then come from the logic's own
    // defaults. The key "Name" also yields the key of the shown flag, which the tests read as
    // "IsNameShowed".
    static Shared<UserEventNameLogic> NameLogic(Shared<LocationEconomy> economy) {
        return Make<UserEventNameLogic>(Get::Service<ProgressStorageService>(), std::move(economy),
                                        UserEventNameLogic::Keys{.UserEventNameKey = "Name",
                                                                 .PregeneratedNameKey = "Prefix",
                                                                 .MinLengthKey = "Min",
                                                                 .MaxLengthKey = "Max"});
    }

    // Returned by reference, so that a test can plant entries and see what the logic writes.
    static Map<std::string, std::string>& Saved() {
        return GameState::Progress().UserKeyValueProperty;
    }

    static Logic& Wizardry() {
        return *Get::Service<LocationSpecialLogicService>()
                    ->GetSpecialLogic(LocationType::WizardryEvent)
                    .As<Logic>();
    }
};

TEST_F(UserEventNameTest, TheDefaultNameIsThePrefixAndTheDigitsOfThePlayerCutToTheLongest) {
    struct Case {
        std::string UserId, Prefix, Max;
        std::string Expected;
    };
    // "a1b2-c3" has the digits 123, so "School" becomes "School123", and a limit of 7 leaves
    // "School1". A limit that is no number, or empty, counts as 15: "Zauberschule" has 12 letters
    // and keeps three digits. The accented prefix shows that characters are counted rather than
    // bytes: its six letters take eight bytes in UTF-8, yet one digit still fits within 7.
    for (const auto& [userId, prefix, max, expected] : std::vector<Case>{
             {"a1b2-c3", "School", "15", "School123"},
             {"a1b2-c3", "School", "7", "School1"},
             {"a1b2-c3", "School", "many", "School123"},
             {"9876543210", "Zauberschule", "", "Zauberschule987"},
             {"a1b2-c3", "Écoleé", "7", "Écoleé1"},
         }) {
        GameState::Progress().UserID = userId;
        const auto logic = NameLogic(EconomyWith({{"Prefix", prefix}, {"Max", max}, {"Min", "2"}}));
        EXPECT_EQ(logic->GetPregeneratedSchoolName(), expected) << userId << " " << max;
    }
}

TEST_F(UserEventNameTest, WithoutConstantsTheLimitsAreThreeAndFifteenAndThereIsNoPrefix) {
    GameState::Progress().UserID = "id-12345678901234567890";
    // A missing economy and one whose only constant is not a number must end in the same defaults.
    // The twenty digits of the player are then cut to 15.
    for (const auto& economy : {Shared<LocationEconomy>(), EconomyWith({{"Min", "x"}})}) {
        const auto args = NameLogic(economy)->GetUserLocationNameWindowArgs();
        EXPECT_EQ(args.MinSchoolNameLength, 3);
        EXPECT_EQ(args.MaxSchoolNameLength, 15);
        EXPECT_EQ(args.PregeneratedSchoolName, "123456789012345");
    }
}

TEST_F(UserEventNameTest, ASavedNameIsOfferedAndShowingTheWindowMarksItShown) {
    GameState::Progress().UserID = "77";
    const auto logic = NameLogic(EconomyWith({{"Prefix", "Pier"}, {"Min", "4"}, {"Max", "12"}}));
    EXPECT_FALSE(logic->IsUserEventNameWindowShowed()) << "nothing is saved yet";
    // The entry exists but is empty, which must read the same as no entry.
    Saved().Set("IsNameShowed", "");
    EXPECT_FALSE(logic->IsUserEventNameWindowShowed()) << "an empty entry";

    auto args = logic->GetUserLocationNameWindowArgs();
    EXPECT_EQ(args.PregeneratedSchoolName, "Pier77");
    EXPECT_EQ(args.MinSchoolNameLength, 4);
    EXPECT_EQ(args.MaxSchoolNameLength, 12);
    // Asking for the arguments does not mark the window as shown; running their callback does.
    args.ShowCallback();
    EXPECT_EQ(Saved().GetOr("IsNameShowed"), "1");
    EXPECT_TRUE(logic->IsUserEventNameWindowShowed());

    logic->SaveName("Silver Hooks");
    EXPECT_EQ(logic->GetUserLocationNameWindowArgs().PregeneratedSchoolName, "Silver Hooks");
    logic->SaveIsUserEventNameWindowShowed(false);
    EXPECT_EQ(Saved().GetOr("IsNameShowed"), "0");
}

// None and a number outside the enum both fall back to Varnhold, so no pupil's points are lost.
TEST_F(UserEventNameTest, TheTeamsEarnTheirOwnPointsAndAPupilOfNoTeamCountsForVarnhold) {
    using enum TeamType;
    const std::pair<TeamType, ResourceType> table[] = {
        {Varnhold, ResourceType::VarnholdPoints},
        {None, ResourceType::VarnholdPoints},
        {Tembrook, ResourceType::TembrookPoints},
        {Quillrun, ResourceType::QuillrunPoints},
        {Ossendale, ResourceType::OssendalePoints},
        {static_cast<TeamType>(42), ResourceType::VarnholdPoints},
    };
    for (const auto& [team, points] : table)
        EXPECT_EQ(Logic::GetResourcesTypeByTeam(team), points) << static_cast<int>(team);
}

TEST_F(UserEventNameTest, TheSchoolsProgressIsItsTotalOfPointsInTheSave) {
    EXPECT_EQ(Wizardry().GetProgressValue(), 0) << "no school is saved";
    const auto school = Make<LocationModel>();
    school->LocationType = LocationType::WizardryEvent;
    GameState::Progress().Locations.Set("SchoolTest", school);
    EXPECT_EQ(Wizardry().GetProgressValue(), 0) << "it has no points yet";
    // The points of a team must not be added to the progress: with 9 and 42.5 saved, the result is
    // 42.5.
    school->TimeLimitedData->ResourcesCurrent.Set(ResourceType::TembrookPoints, 9);
    school->TimeLimitedData->ResourcesCurrent.Set(ResourceType::WizardryPoints, 42.5f);
    EXPECT_EQ(Wizardry().GetProgressValue(), 42.5f);
    EXPECT_TRUE(Wizardry().CheckStartPreCondition());
    EXPECT_EQ(Wizardry().GetStartStep(), -1);
}

TEST_F(UserEventNameTest, TheSchoolsNameIsSavedFromTheWindowAndAStartAsksForItAgain) {
    GameState::Progress().UserID = "a1b2-c3";
    Logic& logic = Wizardry();
    // GetEventName is what brings the name logic into being, so the order of these calls matters:
    // before it the random name is empty, after it both give the same name.
    EXPECT_EQ(logic.GetRandomUserEventName(), "") << "no name logic yet";
    const std::string made = logic.GetEventName().value_or("");
    EXPECT_TRUE(made.ends_with("123")) << made;
    EXPECT_EQ(logic.GetRandomUserEventName(), made);

    logic.GetSchoolNameWindowArgs().ShowCallback();
    EXPECT_EQ(Saved().GetOr("IsUserWizardrySchoolNameShowed"), "1");
    // The flag is cleared even for a location that is not in the save.
    logic.OnLocationStart("NoSuchLocation");
    EXPECT_EQ(Saved().GetOr("IsUserWizardrySchoolNameShowed"), "0");

    logic.OpenSchoolNameWindow();
    // The window may still wait in the queue or be open already, and either will do.
    EXPECT_TRUE(
        Get::Service<PopupQueueService>()->IsPopupInQueue(PopupType::WizardrySchoolNameWindow) ||
        GameState::IsShown(PopupType::WizardrySchoolNameWindow));
}

} // namespace
} // namespace Testing
