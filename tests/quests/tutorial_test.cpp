#include "presentation/input/input_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/tutorial_action_data.h"
#include "quests/model/tutorial_common_vars.h"
#include "quests/tutorial/tutorial_action.h"
#include "quests/tutorial/tutorial_system.h"
#include "state/model/events/progress_events.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "world/buildings/building.h"
#include "world/buildings/buildings_system.h"
#include "world/clock/game_time_service.h"

namespace Testing {

class TutorialTest : public GameTest {
protected:
    TutorialTest() { HasPassedTutorial = false; }

    static TutorialSystem& Tutorial() { return *Get::Service<TutorialSystem>(); }
    static bool IsAsking() {
        return GameState::IsShown(PopupType::TutorialWindow) ||
               GameState::IsShown(PopupType::TutorialAskClickWindow);
    }
    // Does the next thing that the tutorial asks for, after trying to get out of it.
    void Obey() {
        ASSERT_TRUE(RunUntil(IsAsking, 60));
        Play("wait 0.6 \n back");
        if (GameState::IsShown(PopupType::TutorialWindow)) {
            PopupManager::Instance()
                ->GetPopupByType(PopupType::TutorialWindow)
                ->HandleCloseButton();
            Play("tap TutorialWindow/Continue");
        } else {
            Play("tap 1070 10 \n tap 10 700 \n tap Target");
        }
    }
    int ObeyToTheEnd() {
        int requests = 0;
        for (; Tutorial().IsAnyTutorialActive() && !HasFatalFailure(); ++requests) Obey();
        return requests;
    }
    void ExpectNoLocks() {
        PopupManager::Instance()->HidePopupByType(PopupType::MentorWindow);
        PopupManager::Instance()->CloseAllEscapables();
        Play("wait 1.5");
        EXPECT_FALSE(Get::TutorialVars().IsTutorialActive.Value());
        EXPECT_FALSE(IsAsking());
        EXPECT_FALSE(Get::Service<InputService>()->IsInputLocked());
        EXPECT_TRUE(Get::Service<GameTimeService>()->IsTicking());
        EXPECT_TRUE(Get::Service<ProgressStorageService>()->SavingEnabled());
    }
};

TEST_F(TutorialTest, StrayTapsDoNoHarmAndItIsPlayedOnce) {
    StartGame();
    ObeyToTheEnd();
    ExpectNoLocks();
    Restart();
    EXPECT_TRUE(Tutorial().IsStartTutorialPassed());
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    EXPECT_EQ(Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->GetUpgradeLevel("Bed"), 2);

    // Until the first book is done, a hand keeps pointing at the quest button.
    Play("until-window HintClickWindow 9");
}

TEST_F(TutorialTest, QuittingAtAnyStepLeavesItPlayable) {
    StartGame();
    for (int requests = 1; Tutorial().IsAnyTutorialActive() && !HasFatalFailure(); ++requests) {
        for (int i = 0; i < requests && Tutorial().IsAnyTutorialActive(); ++i) Obey();
        if (Tutorial().IsAnyTutorialActive()) Restart();
    }
    ExpectNoLocks();
    EXPECT_TRUE(Tutorial().IsStartTutorialPassed());
}

TEST_F(TutorialTest, AnotherProgressStopsItAndReleasesEveryLock) {
    StartGame();
    Obey();
    ASSERT_TRUE(RunUntil(IsAsking, 60));
    ServiceEventBus::Publish(
        EventProgressLoaded{.Progress = Get::Service<ProgressStorageService>()->ProgressData()});
    ExpectNoLocks();
    EXPECT_FALSE(Tutorial().IsStartTutorialPassed());
}

TEST_F(TutorialTest, RunningShortOfEnergyLeadsToTheWindmill) {
    Launch();
    Tutorial().SetTutorialCompleted("Tutor_Start");
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::IngameHud); }));
    RunGameMinutes(3);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());

    Get::ViewVars().TotalConsumption.SetValue(Get::ViewVars().TotalEnergy.Value());
    RunGameMinutes(2);
    EXPECT_EQ(Tutorial().CurrentModuleId(), "Tutor_Energy");
    ObeyToTheEnd();
    EXPECT_TRUE(GameState::IsShown(PopupType::EnergyBuildingMenu));
    ExpectNoLocks();
}

TEST_F(TutorialTest, GoldIsGivenOnlyForALevelThatExists) {
    HasPassedTutorial = true;
    StartGame();
    const auto record = Make<TutorialActionData_AddGoldForPurchase>();
    record->BuildingId = "Room1";
    record->UpgradeId = "Bed";
    const auto action = TutorialActionsFactory::CreateTutorialAction(record);
    const auto gift = [&] {
        GameState::Hold(CurrencyType::Soft, 0);
        action->Execute({});
        return GameState::Held(CurrencyType::Soft);
    };
    EXPECT_EQ(gift(), 25);
    Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->SetUpgradesFullById("Bed");
    EXPECT_EQ(gift(), 0);
}

} // namespace Testing
