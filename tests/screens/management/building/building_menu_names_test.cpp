// Every name that a building menu shows fits it, in every language.
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/screen_test.h"
#include "ui/localization/lang.h"

namespace Testing {
namespace {

using BuildingMenuNames = ScreenTest;

// Every menu shares the plaque of its heading, so the room's menu stands for all of them: each
// building's name fits the heading, and each upgrade's the line above its figures, without a cut.
// The Italian Sandstone Oasis once had a "Camera della Palma da dattero" that ran over the plaque.
TEST_F(BuildingMenuNames, EveryBuildingAndUpgradeNameFitsInEveryLanguage) {
    StartGame();
    ViewEventBus::Publish(EventBuildingViewSelection{
        .View = Get::ViewVars().BuildingViews.At("Room1"), .ForceCamera = true});
    RunFor(1);
    ASSERT_TRUE(GameState::IsShown(PopupType::RoomBuildingMenu));
    const std::pair<const char*, const char*> places[] = {{"Title", "Buildings"},
                                                          {"UpgradeName", "BuildingUpgrades"}};
    int checked = 0;
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const auto& [path, sheet] : places) {
            Text& label = *PartOf(PopupType::RoomBuildingMenu, path)->GetComponent<Text>();
            for (const auto& [key, name] : Lang::CurrEntrySheets().At(sheet)) {
                if (key.ends_with(".Description")) continue;
                label.SetText(name);
                Step(1);
                ++checked;
                EXPECT_TRUE(label.Fits() && !label.Block().HasCutWord)
                    << NameOf(language) << ": " << sheet << "/" << key << " \"" << name
                    << "\" does not fit the menu's " << path;
            }
        }
    }
    EXPECT_GT(checked, 10 * 150);
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

} // namespace
} // namespace Testing
