#include "engine/platform/files.h"
#include "screens/screen_test.h"
#include "support/saved_progress.h"
#include "ui/windows/abstract_popup_base.h"

namespace Testing {
namespace {

class QuestLogWindowTest : public ScreenTest {};

// The log of the last inn, whose chapter pays seven digits and whose first tasks are done, holds
// its texts at the small size or above in every language: beside "1 200 000" the chapter's reward
// drew "Kapitelbelohnung" at 20 and broke "Récompen-se du chapitre", and the tasks' "Récupérer"
// shrank to 28.5.
TEST_F(QuestLogWindowTest, ALaterInnsChapterAndClaimsHoldTheirTextsInEveryLanguage) {
    WritePreparedSave(
        Files::Combine(Files::FolderOf(__FILE__), "../../scenarios/later_landmarks.json"));
    StartGame();
    TravelTo("Location6");
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    for (const auto& [language, locale] : DeviceLanguages) {
        PlayOnDeviceOf(language, locale);
        Open(PopupType::QuestLogWindow);
        RunFor(1);
        EXPECT_GE(Reading(PopupType::QuestLogWindow, "BookAmount").size(), 9u);
        EXPECT_TRUE(IsVisible(PopupType::QuestLogWindow, "Tasks/Items/TaskLine/Claim"));
        for (const char* part : {"BookReward", "Tasks"}) {
            for (const Handle<Text>& label : PartOf(PopupType::QuestLogWindow, part)
                                                 ->GetComponentsBelow<Text>(Inactive::Skip)) {
                const std::string what = Format("{0} {1}: {2}", NameOf(language),
                                                label->GetNode().Path(), label->PlainText());
                EXPECT_GE(DrawnSize(*label) + 0.01f, smallest) << what;
                EXPECT_TRUE(label->Fits()) << what;
            }
        }
        PopupManager::Instance()->HidePopupByType(PopupType::QuestLogWindow);
        RunFor(0.5f);
    }
    PlayOnDeviceOf(LanguageCode::EN, "en-US");
}

} // namespace
} // namespace Testing
