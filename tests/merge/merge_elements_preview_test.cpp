/*
 * Checks that the merge board is drawn with picture files instead of emoji, and that the icon
 * preview sheet lists the icon chains. Some tests launch the game and walk the shipped settings,
 * templates and popups, while others build small icon settings by hand and need no running game.
 * The shipped content is searched as raw JSON, so an emoji is found wherever it sits in a file.
 */
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/base/errors.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_icons_settings.h"
#include "merge/windows/extras/merge_elements_preview.h"
#include "state/balance/economy_utils.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

#include <cstdlib>

namespace Testing {
namespace {

class MergeElementsPreviewTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }
};

// Every text of a file that names an emoji, with the path to it.
void FindEmoji(const Json& json, const std::string& path, List<std::string>& found) {
    // Matches a text that starts with the prefix; an emoji name in the middle of a longer text is
    // not reported.
    if (json.IsString() && json.AsString().starts_with("emoji:")) found.Add(path);
    if (json.IsArray()) {
        // The path grows with the descent, so a hit can be located from the failure message: the
        // third entry of "Items" in file F is reported as "F.Items[2]".
        for (int i = 0; i < json.Items().Count(); ++i)
            FindEmoji(json.Items()[i], Format("{0}[{1}]", path, i), found);
    }
    if (json.IsObject()) {
        for (const auto& [key, value] : json.GetMembers())
            FindEmoji(value, Format("{0}.{1}", path, key), found);
    }
}

} // namespace

// The pieces, the guests who order them and the board's own controls are drawn like the inn.
TEST_F(MergeElementsPreviewTest, TheBoardAndItsOrdersShowPicturesNotEmoji) {
    const MergeIconsSettings& icons = *Get::Settings().MergeIconsSettings;
    List<Sprite> pictures{icons.MergeEnergyIcon};
    // Generic because the icon lists hold different chain types; all the lambda needs from a chain
    // is its LevelIcons.
    const auto addChains = [&](const auto& chains) {
        for (const auto& chain : chains) pictures.AddRange(chain.LevelIcons);
    };
    addChains(icons.ItemIcons);
    addChains(icons.SpawnerIcons);
    addChains(icons.BoxIcons);
    addChains(icons.ChestIcons);
    addChains(icons.IncomeBoosterIcons);
    for (const MergeOrderEconomy& order :
         EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent")->Orders)
        pictures.Add(IconOf(Get::Settings().IconSettings->QuestBookGuestIcons, order.GuestIcon));
    // Both checks are needed: a sprite may have an ordinary name and still lack its SVG under Art.
    for (const Sprite& picture : pictures) {
        EXPECT_FALSE(picture.IsEmoji()) << picture.Name;
        EXPECT_TRUE(Resources().ReadFile("Art/" + picture.Name + ".svg")) << picture.Name;
    }

    List<std::string> files = Resources().PathsIn("Merge");
    for (const std::string& path : Resources().PathsIn("Popups"))
        if (path.starts_with("Popups/Merge")) files.Add(path);
    // Guards the emoji search, which would pass without reading anything if the path lookups came
    // back empty.
    ASSERT_GT(files.Count(), 10);
    List<std::string> emoji;
    for (const std::string& path : files) FindEmoji(*Resources().LoadJson(path), path, emoji);
    EXPECT_TRUE(emoji.IsEmpty()) << Join(emoji, ", ");
}

// Starts from settings that load, then puts in one emoji at a time. The emoji piece is removed
// again before the energy icon is changed, so the second error can come from the energy icon
// alone.
TEST(MergeIconsTest, TheContentBuildRefusesAnEmojiPiece) {
    MergeIconsSettings icons;
    icons.MergeEnergyIcon = Sprite{.Name = "ui/energy"};
    icons.ItemIcons.Add({});
    icons.ItemIcons[0].ItemType = MergeItemType::Beer;
    icons.ItemIcons[0].LevelIcons = {Sprite{.Name = "merge/beer_1"}};
    EXPECT_NO_THROW(icons.OnLoaded());
    icons.ItemIcons[0].LevelIcons.Add(Sprite{.Name = "emoji:🍺"});
    EXPECT_THROW(icons.OnLoaded(), FormatError);
    icons.ItemIcons[0].LevelIcons.RemoveAt(1);
    icons.MergeEnergyIcon = Sprite{.Name = "emoji:⚡"};
    EXPECT_THROW(icons.OnLoaded(), FormatError);
}

TEST_F(MergeElementsPreviewTest, EveryChainGetsARowOfItsPictures) {
    const Handle<Node> sheet = Instantiate(Resources().LoadTemplate("Merge/IconsPreview"),
                                           &PopupManager::Instance()->ScreenCanvas->GetNode());
    RunFor(0.1f);
    // The screenshot is taken when the environment variable names a folder; the checks do not
    // depend on it.
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/MergeElementsPreview.png", shots));
    const Handle<Node> rows = sheet->Find("Rows/Items");
    const MergeIconsSettings& icons = *Get::Settings().MergeIconsSettings;
    List<std::string> titles;
    List<int> cells;
    for (int i = 0; i < rows->ChildCount(); ++i) {
        const Node& row = rows->Child(i);
        // Inactive children are passed over, so titles and cells describe the rows on show and
        // keep matching indexes.
        if (!row.IsActiveSelf()) continue;
        titles.Add(row.GetComponentBelow<Text>()->GetText());
        cells.Add(row.Find("Layout")->ChildCount());
    }
    // Stops the test before titles[0] and Last() are read from an empty list.
    ASSERT_FALSE(titles.IsEmpty());
    EXPECT_EQ(titles[0], NameOf(icons.ItemIcons[0].ItemType));
    EXPECT_EQ(cells[0], icons.ItemIcons[0].LevelIcons.Count());
    // Items come first and chests last. The kinds between them are covered by the total below, not
    // by their order.
    EXPECT_EQ(titles.Last(), NameOf(icons.ChestIcons.Last().ChestType));
    EXPECT_EQ(titles.Count(), icons.ItemIcons.Count() + icons.SpawnerIcons.Count() +
                                  icons.IncomeBoosterIcons.Count() + icons.BoxIcons.Count() +
                                  icons.ChestIcons.Count());
}

TEST(MergeIconsTest, AChainKeepsItsLastPictureForHigherLevels) {
    MergeElementsIcons chain;
    // Levels count from 1 and the list from 0, so level 8 takes index 7, and levels 9 and 12 stay
    // on that same index. The emoji names do no harm here, because OnLoaded is not called on this
    // chain.
    for (int i = 0; i < 8; ++i) chain.LevelIcons.Add(Sprite{.Name = Format("emoji:{0}", i)});
    for (const int level : {8, 9, 12}) EXPECT_EQ(chain.GetIconForLevel(level), chain.LevelIcons[7]);
    EXPECT_EQ(chain.GetIconForLevel(1), chain.LevelIcons[0]);
}

} // namespace Testing
