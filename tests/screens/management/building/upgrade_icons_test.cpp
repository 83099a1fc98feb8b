// The icons of a building menu's upgrades picture the level that each has reached.
#include "engine/widgets/image.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/screen_test.h"

#include <filesystem>

namespace Testing {
namespace {

// ShownMenu searches these in order. A building whose menu is not listed here cannot be used with
// the helpers below.
constexpr PopupType Menus[] = {PopupType::RoomBuildingMenu, PopupType::ServiceBuildingMenu,
                               PopupType::EnergyBuildingMenu, PopupType::ParkingBuildingMenu};

// Opens building menus and reads the sprite names of their icons. The helpers look up the menu on
// show at each call, so a test need not know which of the four a building uses.
class UpgradeIcons : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartGame();
        // Ample coins for the buildings that OpenMenu buys and for the upgrades bought by tapping.
        SetCoins(1e9f);
        RunFor(1);
    }

    static PopupType ShownMenu() {
        for (const PopupType menu : Menus) {
            if (GameState::IsShown(menu)) return menu;
        }
        // Fails with a plain reason when a menu did not open, instead of looking for icons in a
        // wrong one.
        throw StateError("No building menu is shown");
    }
    static std::string IconAt(std::string_view path) {
        return PartOf(ShownMenu(), path)->GetComponent<Image>()->GetSprite().Name;
    }
    static std::string EntryIcon(const std::string& upgrade) {
        return IconAt("Upgrades/" + upgrade + "/Icon");
    }
    static std::string SelectedIcon() { return IconAt("Picture/Icon"); }

    void OpenMenu(const std::string& building) {
        // An inn starts with some buildings still closed. Those are bought first, and an open one
        // is not bought twice.
        if (!BuildingNamed(building)->IsOpen()) {
            Buildings().BuyBuilding(BuildingNamed(building)->EconomyId());
        }
        ViewEventBus::Publish(EventBuildingViewSelection{
            .View = Get::ViewVars().BuildingViews.At(building), .ForceCamera = true});
        RunFor(1);
    }
    void CloseMenu() { Play("back \n wait 1"); }
    void Choose(const std::string& upgrade) { Play("tap Upgrades/" + upgrade + " \n wait 1"); }

    // Does nothing unless the environment variable names a folder, so ordinary runs write no
    // files. The extra second lets the menu settle before the picture is taken.
    void TakePictureWhenAsked(const std::string& name) {
        const char* folder = std::getenv("HARTHOLD_SHOTS");
        if (!folder) return;
        std::filesystem::create_directories(folder);
        Play(Format("wait 1 \n screenshot {0}/{1}.png", folder, name));
    }
};

// The picture of the selection shows the level that its badge names, as the room does.
TEST_F(UpgradeIcons, AnEntryAndTheSelectionShowTheLevelReached) {
    OpenMenu("Room1");
    // The pictures count from 1, and an upgrade not yet bought already shows the first: level 0
    // and level 1 share the same icon.
    EXPECT_EQ(EntryIcon("Armchair"), "upgrade_icons/armchair_1");
    EXPECT_EQ(EntryIcon("Bed"), "upgrade_icons/bed_1");

    // The level is set on the building while its menu is open, so the entry has to follow without
    // being opened again.
    BuildingNamed("Room1")->SetUpgradesFullById("Armchair", 2);
    RunFor(0.5f);
    EXPECT_EQ(EntryIcon("Armchair"), "upgrade_icons/armchair_2");
    Choose("Armchair");
    EXPECT_EQ(SelectedIcon(), "upgrade_icons/armchair_2");
    EXPECT_EQ(Reading(ShownMenu(), "Picture/UpgradeLevel/Number"), "2");

    // One purchase raises the level from 2 to 3, and both the entry and the selection must move
    // with it.
    Play("tap Purchase \n wait 1");
    EXPECT_EQ(EntryIcon("Armchair"), "upgrade_icons/armchair_3");
    EXPECT_EQ(SelectedIcon(), "upgrade_icons/armchair_3");

    // Choosing to buy up to the top does not change what the room has; a complete upgrade shows
    // its top level.
    Get::ViewVars().IsMaxUpgradeSelected.SetValue(true);
    RunFor(0.5f);
    EXPECT_EQ(SelectedIcon(), "upgrade_icons/armchair_3");
    Get::ViewVars().IsMaxUpgradeSelected.SetValue(false);
    // Without a level the upgrade goes to its top, which for the armchair is 5.
    BuildingNamed("Room1")->SetUpgradesFullById("Armchair");
    RunFor(0.5f);
    EXPECT_EQ(SelectedIcon(), "upgrade_icons/armchair_5");
}

// Pictured for the inns' menus when HARTHOLD_SHOTS names a folder.
TEST_F(UpgradeIcons, EveryInnsMenusPictureTheirLevels) {
    struct Shown {
        const char* Inn;
        const char* Building;
        const char* Upgrade;
        int Level;
        const char* Icon;
    };
    // Rows of the same inn stand together, because the loop travels whenever the inn changes. The
    // icon is spelled out since it does not always follow the upgrade's id: Bays is drawn by
    // parking_bay and Mill by windmill.
    const Shown shown[] = {
        {"Location0", "Laundry", "Washer", 2, "washer_2"},
        {"Location0", "Reception", "Sofa", 0, "sofa_1"},
        {"Location0", "Room1", "Armchair", 3, "armchair_3"},
        {"Location0", "Suite1", "TwinBeds", 2, "twin_beds_2"},
        {"Location0", "Windmill", "Mill", 3, "windmill_3"},
        {"Location2", "Service_Kitchen", "Stove", 1, "stove_1"},
        {"Location3", "Parking", "Bays", 2, "parking_bay_2"},
        {"Location4", "Bath", "Tubs", 1, "tub_1"},
        {"Location5", "Reception", "Clock", 4, "clock_4"},
        {"Location6", "Laundry", "Clothesline", 1, "clothesline_1"},
    };
    for (const Shown& menu : shown) {
        SCOPED_TRACE(Format("{0} {1}", menu.Inn, menu.Building));
        if (Get::ViewVars().CurrentLocationId.Value() != menu.Inn) {
            TravelTo(menu.Inn);
            // Coins are filled up again after each journey, before the next building may have to
            // be bought.
            SetCoins(1e9f);
        }
        OpenMenu(menu.Building);
        BuildingNamed(menu.Building)->SetUpgradesFullById(menu.Upgrade, menu.Level);
        Choose(menu.Upgrade);
        EXPECT_EQ(SelectedIcon(), Format("upgrade_icons/{0}", menu.Icon));
        TakePictureWhenAsked(Format("{0}_{1}_{2}", menu.Inn, menu.Building, menu.Upgrade));
        // Closed before the next row, since ShownMenu returns the first menu it finds on show and
        // could otherwise pick the old one.
        CloseMenu();
    }
}

} // namespace
} // namespace Testing
