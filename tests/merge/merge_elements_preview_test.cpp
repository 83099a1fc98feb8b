#include "core/settings/settings_linker.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_icons_settings.h"
#include "merge/windows/extras/merge_elements_preview.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

#include <cstdlib>

namespace Testing {
namespace {

class MergeElementsPreviewTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }
};

} // namespace

TEST_F(MergeElementsPreviewTest, EveryChainGetsARowOfItsPictures) {
    const Handle<Node> sheet = Instantiate(Resources().LoadTemplate("Merge/IconsPreview"),
                                           &PopupManager::Instance()->ScreenCanvas->GetNode());
    RunFor(0.1f);
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/MergeElementsPreview.png", shots));
    const Handle<Node> rows = sheet->Find("Rows/Items");
    const MergeIconsSettings& icons = *Get::Settings().MergeIconsSettings;
    List<std::string> titles;
    List<int> cells;
    for (int i = 0; i < rows->ChildCount(); ++i) {
        const Node& row = rows->Child(i);
        if (!row.IsActiveSelf()) continue;
        titles.Add(row.GetComponentBelow<Text>()->GetText());
        cells.Add(row.Find("Layout")->ChildCount());
    }
    ASSERT_FALSE(titles.IsEmpty());
    EXPECT_EQ(titles[0], NameOf(icons.ItemIcons[0].ItemType));
    EXPECT_EQ(cells[0], icons.ItemIcons[0].LevelIcons.Count());
    EXPECT_EQ(titles.Last(), NameOf(icons.ChestIcons.Last().ChestType));
    EXPECT_EQ(titles.Count(), icons.ItemIcons.Count() + icons.SpawnerIcons.Count() +
                                  icons.IncomeBoosterIcons.Count() + icons.BoxIcons.Count() +
                                  icons.ChestIcons.Count());
}

TEST(MergeIconsTest, AChainKeepsItsLastPictureForHigherLevels) {
    MergeElementsIcons chain;
    for (int i = 0; i < 8; ++i) chain.LevelIcons.Add(Sprite{.Name = Format("emoji:{0}", i)});
    for (const int level : {8, 9, 12}) EXPECT_EQ(chain.GetIconForLevel(level), chain.LevelIcons[7]);
    EXPECT_EQ(chain.GetIconForLevel(1), chain.LevelIcons[0]);
}

} // namespace Testing
