#include "support/game_test.h"

#include <algorithm>
#include <map>

namespace Testing {
namespace {

constexpr std::string_view DrawnFolders[] = {"ui/",        "merge/", "portraits/", "events/",
                                             "furniture/", "cards/", "inn_icons/"};

class HudPicturesTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Every emoji a file names, and every drawn picture it names that has no SVG, with the path.
    void Check(const Json& json, const std::string& path) {
        if (json.IsString()) {
            const std::string& text = json.AsString();
            if (text.starts_with("emoji:")) emoji.Add(path + " " + text);
            const bool picture = std::ranges::any_of(
                DrawnFolders, [&](std::string_view folder) { return text.starts_with(folder); });
            if (picture && text.find_first_of(" .:$") == std::string::npos &&
                !Resources().ReadFile("Art/" + text + ".svg"))
                missing.Add(path + " " + text);
        }
        if (json.IsArray()) {
            for (int i = 0; i < json.Items().Count(); ++i)
                Check(json.Items()[i], Format("{0}[{1}]", path, i));
        }
        if (json.IsObject()) {
            for (const auto& [key, value] : json.GetMembers())
                Check(value, Format("{0}.{1}", path, key));
        }
    }

    List<std::string> emoji;
    List<std::string> missing;
};

} // namespace

// The buttons that stay on screen while the inn is played, and the settings' switches, are drawn
// like the rest of the game; emoji belong only inside texts.
TEST_F(HudPicturesTest, TheHudAndTheSettingsSwitchesShowPicturesNotEmoji) {
    for (const std::string path : {"Popups/IngameHud", "Hud/TopHud", "Hud/EventMilestonePanel"})
        Check(*Resources().LoadJson(path), path);

    const Json& settings = *Resources().LoadJson("Frames/Settings");
    int rows = 0;
    const auto findRows = [&](const auto& self, const Json& json) -> void {
        if (json.IsObject()) {
            for (const auto& [key, value] : json.GetMembers()) {
                if (key == "Name" && value.IsString() && value.AsString().ends_with("Row") &&
                    value.AsString() != "Row") {
                    ++rows;
                    Check(json, "Frames/Settings." + value.AsString());
                }
                self(self, value);
            }
        }
        if (json.IsArray())
            for (const Json& item : json.Items()) self(self, item);
    };
    findRows(findRows, settings);

    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(emoji.IsEmpty()) << Join(emoji, ", ");
    EXPECT_TRUE(missing.IsEmpty()) << Join(missing, ", ");
}

// Each rare visitor's card shows the visitor as the inn draws them, from the head and shoulders of
// their look; so does the guest list.
TEST_F(HudPicturesTest, TheRareVisitorsAndTheCardChestsAreDrawn) {
    const Json& icons = *Resources().LoadJson("Settings/Icons");
    int visitors = 0;
    for (const Json& pair : icons.At("PetIcons").Items()) {
        if (!pair.At("Type").AsString().starts_with("RareVisitor_")) continue;
        ++visitors;
        EXPECT_TRUE(pair.At("Icon").AsString().starts_with("portraits/visitor_"))
            << pair.At("Type").AsString();
        Check(pair, "PetIcons." + pair.At("Type").AsString());
    }
    for (const Json& pair : icons.At("GuestIcons").Items())
        if (pair.At("Icon").AsString().starts_with("portraits/"))
            Check(pair, "GuestIcons." + pair.At("Type").AsString());
    // The card chests, as the shop sells them and as a reward shows them.
    for (const Json& pair : icons.At("PetChestIcons").Items())
        if (pair.At("Type").AsString() == "Common" || pair.At("Type").AsString() == "Rare" ||
            pair.At("Type").AsString() == "Epic" || pair.At("Type").AsString() == "Legendary")
            Check(pair, "PetChestIcons." + pair.At("Type").AsString());
    // The managers, as their rewards and offers show them.
    for (const Json& pair : icons.At("ShopIcons").Items()) {
        const std::string& id = pair.At("Id").AsString();
        if (id.starts_with("DoubleProfit") || id.starts_with("ExtendedOfflineIncome") ||
            id == "AdsOff")
            Check(pair, "ShopIcons." + id);
    }
    EXPECT_EQ(visitors, 28);
    EXPECT_TRUE(emoji.IsEmpty()) << Join(emoji, ", ");
    EXPECT_TRUE(missing.IsEmpty()) << Join(missing, ", ");
}

// The shop, the cards, the settings, the accounts, the building menus, the signs over the inn and
// the guests' bubbles are drawn too: no window, template or list of icons shows an emoji as a
// picture. The inline table puts emoji inside texts, where they belong.
TEST_F(HudPicturesTest, EveryWindowAndListShowsPicturesNotEmoji) {
    int files = 0;
    for (const std::string& path : Resources().PathsIn("")) {
        if (path == "InlineSprites") continue;
        ++files;
        Check(*Resources().LoadJson(path), path);
    }
    EXPECT_GT(files, 400);
    EXPECT_TRUE(emoji.IsEmpty()) << Join(emoji, ", ");
    EXPECT_TRUE(missing.IsEmpty()) << Join(missing, ", ");
}

// The live events are drawn like the inns they run in: their windows, the event inns' top strip
// and toasts, the egg, the sweets of the chocolate week, and the tokens, goods, catches and chests
// that their rewards show.
TEST_F(HudPicturesTest, TheEventsShowPicturesNotEmoji) {
    for (const std::string path : {"Events/EventFinishedWindow",
                                   "Events/LeaderboardEventWindow",
                                   "Events/LeaderboardRow",
                                   "Events/ProgressStrip",
                                   "Events/TokenEventPuzzle",
                                   "Events/TokenEventWindow",
                                   "Events/LocationEventWindow",
                                   "Events/LeaderboardFinishedWindow",
                                   "Events/MilestoneWidget",
                                   "Events/PlaceReward",
                                   "Events/PuzzlePieceFlyIn",
                                   "Events/RewardElement",
                                   "Hud/EventTopHud",
                                   "Hud/TopHud_Brewery",
                                   "Hud/TopHud_Chocolate",
                                   "Hud/TopHud_Fishing",
                                   "Hud/TopHud_Wizardry",
                                   "Hud/Toasts/Base",
                                   "Hud/Toasts/Beer",
                                   "Hud/Toasts/Bread",
                                   "Hud/Toasts/Income",
                                   "Hud/Toasts/Spending",
                                   "Popups/EggWindow",
                                   "Other/EggView",
                                   "Settings/Events"})
        Check(*Resources().LoadJson(path), path);
    const Json& icons = *Resources().LoadJson("Settings/Icons");
    for (const std::string list :
         {"EventIcons", "TokenIcons", "ResourceInHIcons", "ResourcesTypeIcons", "CollectiblesIcons",
          "PetChestIcons", "BundleHudButtonIconsList"})
        Check(icons.At(list), list);
    EXPECT_TRUE(emoji.IsEmpty()) << Join(emoji, ", ");
    EXPECT_TRUE(missing.IsEmpty()) << Join(missing, ", ");
}

// A pet's, guest's or worker's picture shows the character that walks in the inn, cut from its
// look: a pet from the look its view walks with, a worker from the look of the staff who run that
// service, a guest from its skin; supervisors, who have no look, wear their building's staff coat.
// Every other card is drawn as well: no card shows an emoji.
TEST_F(HudPicturesTest, EveryCardAndThePetsGuestsAndStaffShowTheirPictures) {
    const Json& icons = *Resources().LoadJson("Settings/Icons");
    const Json& prefabs = *Resources().LoadJson("Settings/Prefabs");
    const auto lookOf = [&](const Json& prefab) {
        const std::string path = prefab.AsString().substr(1);
        return Resources().LoadJson(path)->At("Args").At("Look").AsString();
    };

    std::map<std::string, std::string> petLooks;
    for (const Json& pair : prefabs.At("Gameplay").At("PetCharacterViews").Items())
        petLooks[pair.At("PetType").AsString()] = lookOf(pair.At("Prefab"));
    int pets = 0, supervisors = 0;
    for (const Json& pair : icons.At("PetIcons").Items()) {
        const std::string& type = pair.At("Type").AsString();
        const std::string& icon = pair.At("Icon").AsString();
        if (type.starts_with("Pet_")) {
            ++pets;
            ASSERT_TRUE(petLooks.contains(type)) << type;
            EXPECT_EQ(icon, "portraits/" + petLooks[type]) << type;
        } else if (type.starts_with("Supervisor_")) {
            ++supervisors;
            EXPECT_TRUE(icon.starts_with("portraits/supervisor_")) << type;
        }
        // The items' and the sea's cards are drawn too.
        Check(pair, "PetIcons." + type);
    }

    for (const Json& pair : icons.At("GuestIcons").Items()) {
        EXPECT_TRUE(pair.At("Icon").AsString().starts_with("portraits/"))
            << pair.At("Type").AsString();
        Check(pair, "GuestIcons." + pair.At("Type").AsString());
    }
    for (const Json& pair : prefabs.At("Visual").At("GuestCharacterSkinsRegular").Items()) {
        const std::string& type = pair.At("Type").AsString();
        const Json* icon = nullptr;
        for (const Json& entry : icons.At("GuestIcons").Items())
            if (entry.At("Type").AsString() == type) icon = &entry.At("Icon");
        ASSERT_NE(icon, nullptr) << type;
        EXPECT_EQ(icon->AsString(), "portraits/" + lookOf(pair.At("Prefab"))) << type;
    }

    const Json& staff = prefabs.At("Gameplay").At("EmployeeCharacterViews");
    int services = 0;
    for (const auto& [service, icon] : icons.At("EmployeeIcons").GetMembers()) {
        ++services;
        ASSERT_NE(staff.Find(service), nullptr) << service;
        EXPECT_EQ(icon.AsString(), "portraits/" + lookOf(staff.At(service).At("DefaultPrefab")))
            << service;
        Check(icon, "EmployeeIcons." + service);
    }

    EXPECT_EQ(pets, 23);
    EXPECT_EQ(supervisors, 18);
    EXPECT_EQ(services, 28);
    EXPECT_TRUE(emoji.IsEmpty()) << Join(emoji, ", ");
    EXPECT_TRUE(missing.IsEmpty()) << Join(missing, ", ");
}

} // namespace Testing
