#include "engine/widgets/text.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"

#include <filesystem>

namespace Testing {
namespace {

// A window, and which of its named samples it shows; empty for the plain one.
struct WindowFace {
    PopupType Type;
    std::string Face;

    std::string Name() const { return Face.empty() ? NameOf(Type) : NameOf(Type) + "_" + Face; }
};

void PrintTo(const WindowFace& face, std::ostream* out) { *out << face.Name(); }

std::vector<WindowFace> WindowsWithTemplates() {
    std::vector<WindowFace> faces;
    for (const PopupType type : ValuesOf<PopupType>()) {
        if (!std::filesystem::exists(
                Format("{0}/assets/resources/Popups/{1}.json", HARTHOLD_SOURCE_DIR, type))) {
            continue;
        }
        faces.push_back({type, ""});
        for (const std::string& face : WindowSample::FacesOf(type)) faces.push_back({type, face});
    }
    return faces;
}

class EveryWindow : public GameTest, public testing::WithParamInterface<WindowFace> {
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
        Play(Format("screenshot {0}/{1}.png", folder, GetParam().Name()));
    }
};

TEST_P(EveryWindow, OpensAndCloses) {
    StartGame();
    const PopupType type = GetParam().Type;
    const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
    ASSERT_TRUE(window) << "the template's root has no window";
    ASSERT_EQ(window->Type(), type);
    const PopupArgument argument = WindowSample::ArgumentFor(type, GetParam().Face);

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
                         [](const auto& window) { return window.param.Name(); });

} // namespace
} // namespace Testing
