/*
 * Checks the signs that stand over buildings and the tips chest at the reception, by what they
 * show and by what a tap on them sends. The signs live in the object pool, so they are found there
 * through the building view that their hitbox refers to. Taps go through the camera: the test
 * looks at a point first and then taps where it appears on the screen. The answer is read from
 * recorded view events, so a recorder has to be in place before the tap.
 */
#include "core/pools/object_pool_extensions.h"
#include "engine/stage/material.h"
#include "engine/stage/renderer.h"
#include "engine/widgets/text.h"
#include "presentation/input/clickable_view.h"
#include "presentation/map_test.h"
#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_events.h"
#include "presentation/signs/building_employee_sign.h"
#include "presentation/signs/icon_service.h"
#include "presentation/signs/service_building_signs_service.h"
#include "screens/model/screen_events.h"
#include "world/buildings/service_building.h"

namespace Testing {

class Signs : public MapTest {
protected:
    // Gives an empty handle when the building has no sign, so tests can use the result as a yes or
    // no. The helpers below follow the handle unchecked and need a sign to be there.
    static Handle<BuildingEmployeeSignHitbox> SignOver(const std::string& buildingId) {
        return ObjectPoolExtensions::ReadyPool()
            ->GetNode()
            .GetComponentsBelow<BuildingEmployeeSignHitbox>()
            .FirstOrDefault(
                [&](const auto& sign) { return sign->BuildingView == ViewOf(buildingId); });
    }
    static Handle<SpriteRenderer> PartOfSign(const std::string& buildingId, std::string_view name) {
        // The pictures lie beside the hitbox and not under it, so the search starts from its
        // parent.
        return SignOver(buildingId)->GetNode().Parent()->Find(name)->GetComponent<SpriteRenderer>();
    }
    // Where the player sees it, not where its box is.
    void TapPicture(Vec3 point) {
        LookAt(point);
        // The screen point is worked out only after the camera has moved, since moving changes
        // where the point appears.
        TapAt(OnScreen(point));
    }
    void TapSign(const std::string& buildingId) {
        TapPicture(SignOver(buildingId)->GetNode().Position() + Vec3{0, 1.25f, 0});
    }
};

TEST_F(Signs, OnlyTheNextBuildingOfEachKindIsOffered) {
    EXPECT_FALSE(SignOver("Room1"));
    EXPECT_TRUE(SignOver("Room2"));
    EXPECT_FALSE(SignOver("Room3"));
    EXPECT_TRUE(SignOver("Suite1"));

    auto& signs = *Get::Service<ServiceBuildingSignsService>();
    // The block hides every offer, even the suite's, which has nothing to do with the purchase.
    // The room bought meanwhile must be taken into account once the block ends, so the offer
    // passes from Room2 to Room3.
    signs.BlockSignsDisplay(this);
    Buy("Room2");
    EXPECT_FALSE(SignOver("Room3"));
    EXPECT_FALSE(SignOver("Suite1"));
    signs.UnblockSignsDisplay(this);
    EXPECT_FALSE(SignOver("Room2"));
    EXPECT_TRUE(SignOver("Room3"));

    // Buildings in another inn carry the same ids, so Room2 is on offer again there and nothing of
    // the first inn's purchase may remain.
    TravelTo("Location1");
    Step(2);
    EXPECT_TRUE(SignOver("Room2"));
    EXPECT_FALSE(SignOver("Room3"));
}

TEST_F(Signs, AnOfferIsGreenWithEnoughCoinsAndEnergyAndLeadsToItsBuyButton) {
    // Looks the sign up at each call, so every check sees its present material. Green means here
    // that the tint has more green than red.
    const auto isGreen = [] {
        const Color tint = PartOfSign("Room2", "Border")->SharedMaterial->Tint();
        return tint.g > tint.r;
    };
    const float price = BuildingNamed("Room2")->PurchasePrice();
    // One coin short and the exact price mark the two sides of the limit, so having just enough
    // counts as enough.
    SetCoins(price - 1);
    EXPECT_FALSE(isGreen());
    SetCoins(price);
    EXPECT_TRUE(isGreen());
    // Making the energy equal to the consumption leaves none free. The coins still suffice, so the
    // energy alone turns the sign back.
    Get::ViewVars().TotalEnergy.SetValue(Get::ViewVars().TotalConsumption);
    EXPECT_FALSE(isGreen());

    const auto hints = RecordOnView<EventRequestShowHintOnBuildingUpgrade>();
    // The tap on the sign must bring its hint even while the input is locked.
    MapInput().LockInput(this);
    TapSign("Room2");
    ASSERT_EQ(hints->Count(), 1);
    EXPECT_EQ(hints->First().HintElementType, HintClickElementType::BuyRoom);
    EXPECT_EQ(hints->First().HintElementPostfix, "Room");
}

TEST_F(Signs, AServiceShowsThatItsStaffAreAwayOrMissing) {
    const auto laundry = BuildingNamed<ServiceBuilding>("Laundry");
    laundry->SetIsWorking(true);
    EXPECT_FALSE(SignOver("Laundry"));
    laundry->SetIsWorking(false);
    EXPECT_EQ(PartOfSign("Laundry", "Icon")->Picture.Name, "ui/zzz");
    // The laundry is still not working, so both reasons for a sign hold at once, and missing staff
    // must win over staff who are away.
    laundry->SetTargetEmployeesCount(0, true);
    EXPECT_EQ(PartOfSign("Laundry", "Icon")->Picture.Name, "ui/help_wanted");

    const auto selections = RecordOnView<EventBuildingViewEmployeeSelection>();
    TapSign("Laundry");
    ASSERT_EQ(selections->Count(), 1);
    EXPECT_EQ(selections->First().View, ViewOf("Laundry"));
}

TEST_F(Signs, AMissingIconIsReportedAndEmpty) {
    // An unknown id must give an empty result together with one report, so the caller can go on
    // without a picture.
    EXPECT_FALSE(Get::Service<IconService>()->GetBuildingIcon("Moat"));
    EXPECT_EQ(Logged.Count("Building icon with id Moat was not found."), 1);
}

TEST_F(Signs, TheTipsChestOfEachInnPaysOnceForATap) {
    const auto flights = RecordOnView<EventRequestIncomeWorldAnimation>();
    for (const std::string inn : {"Location0", "Location1"}) {
        // Travels only when the game is not already in that inn, so the first round uses the place
        // where it starts.
        if (Get::ViewVars().CurrentLocationId.Value() != inn) TravelTo(inn);
        Step(2);
        const Handle<Node> chest = ViewOf("Reception")->GetNode().Find("TipsChest");
        // The flag is kept for each inn under its id with "Default" added, such as
        // "Location0Default". Setting it must show the chest at once, as no time runs before the
        // check.
        Get::ViewVars().IsPeriodicExtraTipsChestState.At(inn + "Default")->SetValue(true);
        ASSERT_TRUE(chest->Find("Picture")->IsActiveSelf()) << inn;
        // Nothing keeps its tips over a restart, and the chest says so.
        const Handle<Node> expires = chest->Find("Picture/Expires/Text");
        ASSERT_TRUE(expires && expires->IsActiveInHierarchy()) << inn;
        EXPECT_EQ(expires->GetComponent<Text>()->PlainText(), "Gone when the game closes");

        flights->Clear();
        TapPicture(chest->Position() + Vec3{0, 0.4f, 0});
        EXPECT_FALSE(chest->Find("Picture")->IsActiveSelf());
        // Clicks the emptied chest directly, past the hidden picture, to show that a second click
        // pays nothing.
        chest->GetComponent<IClickableView>()->ProcessClick();
        RunFor(0.3f);
        // Other income may fly in the same moment, so only what starts at the chest is counted.
        const auto tips = flights->Where(
            [&](const auto& flight) { return flight.Position == chest->Position(); });
        ASSERT_EQ(tips.Count(), 1);
        EXPECT_GT(tips.First().Amount, 0);
    }
    // One sound for each of the two inns, so neither the tap nor the extra click played it again.
    EXPECT_EQ(TimesPlayed("chest_appear"), 2);
}

TEST_F(Signs, AnEmptyTipsChestDoesNotHideTheFloorBehindIt) {
    const auto selections = RecordOnView<EventBuildingViewSelection>();
    // Here the chest was never filled. The tap lands where its picture would be and must reach the
    // building behind it.
    TapPicture(ViewOf("Reception")->GetNode().Find("TipsChest")->Position() + Vec3{0, 0.4f, 0});
    EXPECT_EQ(selections->Count(), 1);
}

} // namespace Testing
