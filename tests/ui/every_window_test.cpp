#include "engine/widgets/text.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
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
    static void ExpectNoMissingText(const Node& root, LanguageCode language) {
        for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Include)) {
            EXPECT_THAT(label->GetText(), testing::Not(testing::HasSubstr("#!#")))
                << NameOf(language) << ": " << label->GetNode().Path();
        }
    }

    // A label that the player can see must hold its text, shrunk at most as far as it may, and
    // break only between words.
    static void ExpectEveryTextFits(const Node& root, LanguageCode language) {
        for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
            const Vec2 size = label->GetRect().Size();
            if (label->PlainText().empty() || size.x <= 0 || size.y <= 0) continue;
            EXPECT_TRUE(label->Fits())
                << NameOf(language) << ": " << label->GetNode().Path() << " holds \""
                << label->PlainText() << "\" in " << size.x << " x " << size.y << ", but needs "
                << label->Block().Size.x << " x " << label->Block().Size.y
                << (label->Block().HasCutWord ? " and cuts a word" : "");
        }
    }

    void SavePictureWhenAsked(LanguageCode language) {
        const char* folder = std::getenv("HARTHOLD_SHOTS");
        if (!folder) return;
        const char* only = std::getenv("HARTHOLD_SHOTS_LANGUAGES");
        if (only && !std::string_view(only).find(NameOf(language)) != std::string_view::npos)
            return;
        std::filesystem::create_directories(folder);
        Play(Format("screenshot {0}/{1}_{2}.png", folder, GetParam().Name(), language));
    }
};

// In each language, switched while the window is open.
TEST_P(EveryWindow, OpensHoldsItsTextsAndCloses) {
    StartGame();
    const PopupType type = GetParam().Type;
    const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
    ASSERT_TRUE(window) << "the template's root has no window";
    ASSERT_EQ(window->Type(), type);
    const PopupArgument argument = WindowSample::ArgumentFor(type, GetParam().Face);

    window->Show(argument);
    ASSERT_TRUE(window->IsShowed());
    RunFor(1);
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(0.2f);
        ExpectNoMissingText(window->Root(), language);
        ExpectEveryTextFits(window->Root(), language);
        SavePictureWhenAsked(language);
    }

    // Unlike `Hide`, this lets a failure through.
    window->Close();
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 5));
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, testing::ValuesIn(WindowsWithTemplates()),
                         [](const auto& window) { return window.param.Name(); });

} // namespace
} // namespace Testing
