/*
 * Plays the wizardry school through its windows and checks its points and its income estimate. The
 * first fixture writes a purchased school into the save, restarts the game and walks the player
 * in; its tests cover naming, the tutorial, lessons and rewards. The second builds on it with a
 * fixed number of pupils and teachers, so that the hourly estimate and the pay for an absence can
 * be worked out by hand. Both read results mostly from the saved location, its resources and the
 * key-value map. A restart takes its state from the save, so changes meant to outlast it are
 * forced out first.
 */
#include "characters/guests/guest_characters_spawn_system.h"
#include "content/loading_content_service.h"
#include "engine/widgets/controls/text_field.h"
#include "events/locations/wizardry_location_special_logic.h"
#include "screens/screen_test.h"
#include "state/income/average_economics_service.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_special_logic_service.h"

namespace Testing {
namespace {

using Logic = WizardryLocationSpecialLogic;

constexpr const char* School = "EventWizardry";

// The school, loaded from a save in which the player stands in it.
class WizardrySchoolTest : public ScreenTest {
protected:
    // In the week of the event, which began at midnight on 18 January 2027.
    static constexpr int EventStart = 1'800'230'400;

    // The clock is set before the game starts, to 34 hours after the event began. The school has
    // to be in the progress before the forced save, because the restart at the end loads it from
    // there.
    void SetUp() override {
        SetUtcNow(DateTime(2027, 1, 19, 10, 0, 0, DateTimeKind::Utc));
        StartGame();
        GameState::Progress().UserID = "a1b2-c3";
        auto school = Make<LocationModel>();
        school->Id = School;
        school->IsPurchased = true;
        school->LocationType = LocationType::WizardryEvent;
        school->TimeLimitedData->StartEventTime = EventStart;
        GameState::Progress().Locations.Set(School, school);
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
        RestartInSchool();
    }

    // A game starts in a regular inn until the clock is trusted, so the player walks in.
    void RestartInSchool() {
        Restart();
        Await(Get::Service<CDN::LoadingContentService>()->UpdateContent({"Economy", School}));
        const auto loader = Get::Service<LocationLoadService>();
        loader->UnloadLocation();
        GameState::Progress().ActiveLocation = School;
        loader->LoadLocation(School, {},
                             Get::Service<ProgressSurfingService>()->GetOrCreateLocation(School));
        // The id alone is not enough, as the location may be current before its buildings stand.
        // Throwing ends the test at once, whereas a fatal assertion in a helper would only return
        // from the helper.
        if (!RunUntil(
                [&] { return loader->CurrentLocationId() == School && loader->IsLocationBuilt(); }))
            throw StateError("The school did not open");
        Play("wait 1");
    }

    static Logic& Wizardry() {
        return *Get::Service<LocationSpecialLogicService>()
                    ->GetSpecialLogic(LocationType::WizardryEvent)
                    .As<Logic>();
    }
    static std::string Saved(const std::string& key) {
        return GameState::Progress().UserKeyValueProperty.GetOr(key);
    }
    // The school must be in the save, but a resource it has never earned reads as 0.
    static float PointsOf(ResourceType type) {
        return GameState::Progress().Locations.At(School)->TimeLimitedData->ResourcesCurrent.GetOr(
            type);
    }
    // Waits for the window, replaces the offered text and confirms it. It needs a visit in which
    // the window does open, or the first wait has nothing to find.
    void Name(const std::string& name) {
        Play("until-window WizardrySchoolNameWindow");
        PartOf(PopupType::WizardrySchoolNameWindow, "Name")
            ->GetComponent<TextField>()
            ->SetText(name);
        Play("tap WizardrySchoolNameWindow/Ready \n wait 0.5");
    }
};

TEST_F(WizardrySchoolTest, TheSchoolIsNamedOnceForEachStartOfTheEvent) {
    Play("until-window WizardrySchoolNameWindow");
    // The offer is built from the digits of the player's id, 123. The window counts as shown as
    // soon as it opens, before any name is confirmed.
    EXPECT_EQ(Reading(PopupType::WizardrySchoolNameWindow, "Name"), "School123");
    EXPECT_EQ(Saved("IsUserWizardrySchoolNameShowed"), "1");
    Name("Starfall Hall");
    EXPECT_EQ(Saved("UserWizardrySchoolName"), "Starfall Hall");
    EXPECT_EQ(Wizardry().GetEventName(), "Starfall Hall");

    // The flag is still "1" on this second visit, so the window must stay away.
    RestartInSchool();
    Play("wait 2");
    EXPECT_FALSE(GameState::IsShown(PopupType::WizardrySchoolNameWindow));

    // A new start of the event resets the flag but keeps the name, which is why the next visit
    // opens the window with the old name in it.
    Wizardry().OnLocationStart(School);
    EXPECT_EQ(Saved("IsUserWizardrySchoolNameShowed"), "0");
    RestartInSchool();
    Play("until-window WizardrySchoolNameWindow");
    EXPECT_EQ(Reading(PopupType::WizardrySchoolNameWindow, "Name"), "Starfall Hall")
        << "the saved name is offered again";
}

TEST_F(WizardrySchoolTest, TheFirstVisitExplainsTheTeamsAndAsksForTheName) {
    // The module must be missing from the save as well, or the restart would bring it back as
    // completed.
    GameState::Progress().CompletedTutorModules.Remove("Tutor_Wizardry");
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
    HasPassedTutorial = false;
    RestartInSchool();
    Play("until-window TutorialWindow \n expect-text four houses \n tap TutorialWindow/Continue \n"
         "until-window TutorialWindow \n expect-text earns points \n tap TutorialWindow/Continue \n"
         "until-window TutorialWindow \n expect-text needs a name \n tap TutorialWindow/Continue");
    // The name window follows the three tutorial pages, so naming the school belongs to this first
    // visit.
    Name("Starfall Hall");
    Play("wait 1");
    EXPECT_EQ(Saved("UserWizardrySchoolName"), "Starfall Hall");
    EXPECT_TRUE(GameState::Progress().CompletedTutorModules.Contains("Tutor_Wizardry"));
}

// The window keeps what it offered, or the last name that it cleaned, rather than what is being
// typed.
TEST_F(WizardrySchoolTest, QuittingWhileTheSchoolIsNamedKeepsTheOfferedName) {
    Play("until-window WizardrySchoolNameWindow");
    // The text is changed but Ready is never tapped, so "Moonlit Hall" must not reach the save.
    PartOf(PopupType::WizardrySchoolNameWindow, "Name")
        ->GetComponent<TextField>()
        ->SetText("Moonlit Hall");
    RestartInSchool();
    EXPECT_EQ(Saved("UserWizardrySchoolName"), "School123");
}

TEST_F(WizardrySchoolTest, LessonsEarnPointsForThePupilsTeamsAndForTheSchool) {
    Name("Starfall Hall");
    Buildings().BuyAllBuildings();
    Buildings().HireAllEmployees();
    // Ten game hours, long enough for pupils of at least two teams to attend lessons.
    RunGameMinutes(600);

    const float total = PointsOf(ResourceType::WizardryPoints);
    float teams = 0;
    int scoringTeams = 0;
    for (const ResourceType team : {ResourceType::VarnholdPoints, ResourceType::TembrookPoints,
                                    ResourceType::QuillrunPoints, ResourceType::OssendalePoints}) {
        teams += PointsOf(team);
        // The comparison counts as 1 or 0, so this is the number of teams with points.
        scoringTeams += PointsOf(team) > 0;
    }
    EXPECT_GT(total, 0);
    // The floats are compared exactly, which works as long as points come in whole numbers.
    EXPECT_EQ(teams, total) << "every point of the school is a point of a team";
    EXPECT_GE(scoringTeams, 2);
    EXPECT_EQ(Wizardry().GetProgressValue(), total);
    auto& completed = GameState::Progress().CompletedTutorModules;
    // The points stay as they are while the module is removed and added back, so the tutorial
    // alone decides whether the reward is available.
    completed.Remove("Tutor_Wizardry");
    EXPECT_FALSE(Wizardry().IsRewardAvailable(School)) << "its start tutorial is not completed";
    completed.Add("Tutor_Wizardry");
    EXPECT_TRUE(Wizardry().IsRewardAvailable(School));
}

// The estimate of the school, with seven pupils in the dormitories, three teachers in the spells
// classroom, which has one desk, and none in the alchemy classroom.
class WizardryIncomeTest : public WizardrySchoolTest {
protected:
    void SetUp() override {
        WizardrySchoolTest::SetUp();
        // Without this, arriving guests would change the occupancy that Fill sets, and the
        // expected figures would no longer hold.
        Get::Service<GuestCharactersSpawnSystem>()->BlockGuestAutoSpawn(this);
        // The name window is dealt with before the buildings are bought, so that it is not left
        // open over the tests.
        Name("Starfall Hall");
        Buildings().BuyAllBuildings();
        // A classroom comes with a teacher, whom this one lets go.
        BuildingNamed<ServiceBuilding>("AlchemyClassroom")->SetTargetEmployeesCount(0, true);
    }

    static AverageEconomicsService& Economics() { return *Get::Service<AverageEconomicsService>(); }
    // Fills the dormitories in order, each up to its capacity, and sets those after the last pupil
    // to 0. With four places in each, 7 pupils would be spread as 4, 3, 0. Pupils beyond the total
    // capacity are dropped silently.
    static void Fill(int pupils) {
        for (const auto& dorm : Buildings().GetBuildingsOfType<DormitoryRoomBuilding>()) {
            const int taken = std::min(pupils, dorm->Capacity());
            dorm->SetOccupied(taken);
            pupils -= taken;
        }
    }
    // The progress of the stars feeds the estimate, so it is set first. The value is passed on
    // unclamped, which lets a test try -1 and 5.
    static void Recalculate(float progress) {
        Get::ViewVars().CurrentLocationStarsProgress.SetValue(progress);
        Economics().TryRecalculate();
    }
    // Gives -1 when the building has no estimate, so a missing one does not pass for an income of
    // zero.
    static float HourIncomeOf(const std::string& id) {
        return Economics().GetBuildingHourIncome(id).value_or(-1);
    }
};

TEST_F(WizardryIncomeTest, WithoutPupilsNothingIsTaughtOrEarnedByTheServices) {
    // Teachers are present, so the zeros below come from the lack of pupils and not of staff.
    BuildingNamed<ServiceBuilding>("SpellsClassroom")->SetTargetEmployeesCount(3, true);
    Recalculate(0.5f);
    EXPECT_EQ(Economics().CurrentAverageResourcesPerGameHour().GetOr(ResourceType::WizardryPoints),
              0);
    for (const char* id : {"Reception", "SpellsClassroom", "AlchemyClassroom", "DiningHall"}) {
        // The hourly income is net of running costs. Adding a 24th of the daily spending back
        // leaves the earnings alone, which must be 0.
        EXPECT_EQ(Economics().GetBuildingHourIncome(id).value_or(-1) +
                      BuildingNamed<ServiceBuilding>(id)->GetAverageSpendingPerGameDay() / 24,
                  0)
            << id;
    }
    EXPECT_EQ(Economics().GetBuildingResIncome("SpellsClassroom"), 0);
    EXPECT_EQ(Economics().GetOfflinePoints(), 0);
}

TEST_F(WizardryIncomeTest, PupilsWantMoreLessonsWithTheStarsUntilTheClassroomIsFull) {
    const auto spells = BuildingNamed<ServiceBuilding>("SpellsClassroom");
    spells->SetTargetEmployeesCount(3, true);
    Fill(7);
    // One desk, a lesson of 24 seconds and four between, from 8 to 21 o'clock: 40 / 28 * 13.
    const float capacity = 40.0f / 28 * 13;
    const float pointsPerLesson =
        spells->GetPrimaryStatValue(BuildingPrimaryStatType::ProductionAmount);
    ASSERT_EQ(pointsPerLesson, 3);
    // Two to four visits a pupil a day, as the stars grow; seven tenths of them are lessons.
    const std::pair<float, float> lessonsByProgress[] = {
        {0, 0.7f * 2 * 7}, {-1, 0.7f * 2 * 7}, {0.5f, 0.7f * 3 * 7}, {1, capacity}, {5, capacity}};
    for (const auto& [progress, lessons] : lessonsByProgress) {
        Recalculate(progress);
        const float points =
            Economics().CurrentAverageResourcesPerGameHour().GetOr(ResourceType::WizardryPoints);
        // At progress 0 this is 3 * 9.8 / 24 = 1.225 points an hour, and with a full classroom
        // about 2.32.
        EXPECT_NEAR(points, pointsPerLesson * lessons / 24, 1e-4) << progress;
        EXPECT_NEAR(HourIncomeOf("SpellsClassroom") + spells->GetAverageSpendingPerGameDay() / 24,
                    spells->GetActiveIncome(false) * lessons / 24, 1e-3)
            << progress;
    }
    // The alchemy classroom has no teacher, so it takes no share; the reception checks in three
    // pairs of pupils a day.
    EXPECT_EQ(Economics().GetBuildingResIncome("AlchemyClassroom"), 0);
    const auto reception = BuildingNamed<ServiceBuilding>("Reception");
    // Seven pupils make three full pairs and the odd one adds nothing, hence 3 / 24 of a check-in
    // an hour.
    EXPECT_NEAR(HourIncomeOf("Reception") + reception->GetAverageSpendingPerGameDay() / 24,
                reception->GetActiveIncome(false) * 3 / 24, 1e-3);
    // A recalculation also leaves the hourly points in the save, as text, under "Turnover".
    EXPECT_EQ(GameState::Progress().Locations.At(School)->TimeLimitedData->CustomEventKey.GetOr(
                  "Turnover"),
              ToText(Economics().CurrentAverageResourcesPerGameHour().GetOr(
                  ResourceType::WizardryPoints)));
}

TEST_F(WizardryIncomeTest, AnAbsencePaysThePointsOfAllItsHoursRoundedUp) {
    BuildingNamed<ServiceBuilding>("SpellsClassroom")->SetTargetEmployeesCount(3, true);
    BuildingNamed<ServiceBuilding>("DiningHall")->SetTargetEmployeesCount(3, true);
    Fill(7);
    Recalculate(0);
    const float hourIncome = Economics().CurrentBaseAverageIncomePerGameHour();
    EXPECT_GT(hourIncome, 0);

    // Despite its name the call returns the income of the whole absence, here 180 hours. It has to
    // come first, because the two reads after it give the points of that same absence.
    const float income = Economics().GetOfflineIncomePerGameHour(180);
    EXPECT_NEAR(income, hourIncome * 180, 1e-2f * hourIncome);
    // 3 points a lesson, 9.8 lessons a day: 1.225 points an hour, 220.5 in 180 hours.
    EXPECT_NEAR(Economics().GetBuildingResIncome("SpellsClassroom").value_or(0), 220.5f, 1e-3);
    // 220.5 is rounded up to 221, while the figure of the building keeps its fraction.
    EXPECT_EQ(Economics().GetOfflinePoints(), 221);
    EXPECT_EQ(Economics().GetOfflineIncomePerGameHourWizardry(0, true), 0);
}

TEST_F(WizardryIncomeTest, AnAbsencePaysItsPointsToTheSchoolAndSharesThemAmongTheTeams) {
    BuildingNamed<ServiceBuilding>("SpellsClassroom")->SetTargetEmployeesCount(3, true);
    BuildingNamed<ServiceBuilding>("DiningHall")->SetTargetEmployeesCount(3, true);
    Fill(7);
    // Each dormitory gives its team its pupils' share rounded down; one team gets what is left.
    const ResourceType teams[] = {ResourceType::VarnholdPoints, ResourceType::TembrookPoints,
                                  ResourceType::QuillrunPoints, ResourceType::OssendalePoints};
    Map<ResourceType, float> before;
    // The balances are taken before the absence, since only the differences show what it paid.
    for (const ResourceType team : teams) before.Set(team, PointsOf(team));
    const float schoolBefore = PointsOf(ResourceType::WizardryPoints);
    Play("away 7200 \n until-window WizardryOfflineIncomeWindow");
    const auto paid = static_cast<int>(PointsOf(ResourceType::WizardryPoints) - schoolBefore);
    ASSERT_GT(paid, 0);
    Map<ResourceType, int> shares;
    const auto dorms = Buildings().GetBuildingsOfType<DormitoryRoomBuilding>();
    // Dormitories of the same team add up. The 7 must match the number given to Fill. If 221
    // points were paid, a dormitory of three would get 94.71, cut to 94, and one of four 126.28,
    // cut to 126, which leaves 1 over.
    for (const auto& dorm : dorms) {
        shares.GetOrAdd(Logic::GetResourcesTypeByTeam(dorm->GetTeamType())) +=
            static_cast<int>(static_cast<float>(dorm->GuestsCount()) / 7 * paid);
    }
    int shared = 0, rest = 0;
    for (const ResourceType team : teams) {
        const auto got = static_cast<int>(PointsOf(team) - before.At(team));
        EXPECT_GE(got, shares.GetOr(team)) << static_cast<int>(team);
        rest += got - shares.GetOr(team);
        shared += got;
    }
    EXPECT_EQ(shared, paid) << "every point of the absence goes to a team, once";
    // Each dormitory loses less than one point to rounding, so the remainder stays below their
    // number.
    EXPECT_LT(rest, dorms.Count()) << "only what the rounding leaves";
}

} // namespace
} // namespace Testing
