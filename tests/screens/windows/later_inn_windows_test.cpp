#include "engine/platform/files.h"
#include "screens/screen_test.h"
#include "support/saved_progress.h"
#include "ui/windows/abstract_popup_base.h"

namespace Testing {
namespace {

// The last inn of a player who has bought all seven, whose figures run to seven and nine digits,
// and whose landmark's last step is being built.
class LaterInnWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        WritePreparedSave(
            Files::Combine(Files::FolderOf(__FILE__), "../../scenarios/later_landmarks.json"));
        StartGame();
        TravelTo("Location6");
    }

    // Every text of those parts of the window, opened in each language, is drawn at the small
    // size or above and fits; `check` looks at the window first.
    void ExpectEveryTextHolds(PopupType window, PopupArgument argument,
                              const List<std::string>& parts, const std::function<void()>& check) {
        const float smallest =
            static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
        for (const auto& [language, locale] : DeviceLanguages) {
            SCOPED_TRACE(NameOf(language));
            PlayOnDeviceOf(language, locale);
            Open(window, argument);
            RunFor(1);
            check();
            for (const std::string& part : parts) {
                for (const Handle<Text>& label :
                     PartOf(window, part)->GetComponentsBelow<Text>(Inactive::Skip)) {
                    const std::string what =
                        Format("{0}: {1}", label->GetNode().Path(), label->PlainText());
                    EXPECT_GE(DrawnSize(*label) + 0.01f, smallest) << what;
                    EXPECT_TRUE(label->Fits()) << what;
                }
            }
            PopupManager::Instance()->HidePopupByType(window);
            RunFor(0.5f);
        }
        PlayOnDeviceOf(LanguageCode::EN, "en-US");
    }
};

// Beside "1 200 000" the chapter's reward drew "Kapitelbelohnung" at 20 and broke
// "Récompen-se du chapitre", and the tasks' "Récupérer" shrank to 28.5.
TEST_F(LaterInnWindowsTest, TheQuestLogsChapterAndClaimsHoldTheirTextsInEveryLanguage) {
    ExpectEveryTextHolds(PopupType::QuestLogWindow, {}, {"BookReward", "Tasks"}, [] {
        EXPECT_GE(Reading(PopupType::QuestLogWindow, "BookAmount").size(), 9u);
        EXPECT_TRUE(IsVisible(PopupType::QuestLogWindow, "Tasks/Items/TaskLine/Claim"));
    });
}

// Beside the running step's progress and its two ways to hurry, "Bauabschnitt" and
// " 100 000 000" drew at 23.
TEST_F(LaterInnWindowsTest, TheLandmarksRunningStepHoldsItsCostInEveryLanguage) {
    ExpectEveryTextHolds(PopupType::ManagementWindow, std::string("Landmark"), {"Steps"}, [] {
        EXPECT_TRUE(IsVisible(PopupType::ManagementWindow, "Steps/LandmarkStep/Running"));
        EXPECT_GE(Reading(PopupType::ManagementWindow, "Steps/LandmarkStep/Price").size(), 12u);
    });
}

// Beside its coin, the best building's day "8 008 001,00" drew at 29.4.
TEST_F(LaterInnWindowsTest, TheAccountsHoldTheDaysIncomeInEveryLanguage) {
    ExpectEveryTextHolds(PopupType::ManagementWindow, std::string("ShowStats"), {"StatsPage"}, [] {
        std::size_t longest = 0;
        for (const Handle<Text>& income : PartOf(PopupType::ManagementWindow, "StatsPage")
                                              ->GetComponentsBelow<Text>(Inactive::Skip)) {
            if (income->GetNode().ParentOrNull()->Name() == "Income")
                longest = std::max(longest, income->PlainText().size());
        }
        EXPECT_GE(longest, 12u);
    });
}

// Beside the head count and the total, a wage's "420.000,00 ciascuno, al giorno" drew at 27.
TEST_F(LaterInnWindowsTest, TheStaffsWagesHoldInEveryLanguage) {
    ExpectEveryTextHolds(PopupType::ManagementWindow, std::string("Workers"), {"WorkersPage"}, [] {
        EXPECT_GE(Reading(PopupType::ManagementWindow, "WorkersPage/List").size(), 10u);
    });
}

} // namespace
} // namespace Testing
