#include "engine/widgets/text.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"

#include <filesystem>

namespace Testing {
namespace {

std::vector<PopupType> WindowsWithTemplates() {
    const auto hasTemplate = [](PopupType type) {
        return std::filesystem::exists(
            Format("{0}/assets/resources/Popups/{1}.json", HARTHOLD_SOURCE_DIR, type));
    };
    return ValuesOf<PopupType>().Where(hasTemplate).Std();
}

class EveryWindow : public GameTest, public testing::WithParamInterface<PopupType> {
protected:
    static void ExpectNoMissingText(const Node& root) {
        for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Include)) {
            EXPECT_THAT(label->GetText(), testing::Not(testing::HasSubstr("#!#")))
                << label->GetNode().Path();
        }
    }

    void SavePictureWhenAsked() {
        const char* folder = std::getenv("HARTHOLD_SHOTS");
        if (!folder) return;
        std::filesystem::create_directories(folder);
        Play(Format("screenshot {0}/{1}.png", folder, GetParam()));
    }
};

TEST_P(EveryWindow, OpensAndCloses) {
    StartGame();
    const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(GetParam());
    ASSERT_TRUE(window) << "the template's root has no window";
    ASSERT_EQ(window->Type(), GetParam());
    const PopupArgument argument = WindowSample::ArgumentFor(GetParam());

    window->Show(argument);
    ASSERT_TRUE(window->IsShowed());
    RunFor(1);
    ExpectNoMissingText(window->Root());
    SavePictureWhenAsked();

    // Unlike `Hide`, this lets a failure through.
    window->Close();
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 5));
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, testing::ValuesIn(WindowsWithTemplates()),
                         [](const auto& window) { return NameOf(window.param); });

} // namespace
} // namespace Testing
