/*
 * Checks two widgets that show the progress of a landmark. The upgrade step is created from its
 * template below the popup canvas and put into its states directly, without a landmark behind it.
 * The entry in the locations window is bound to the current landmark instead, and has to follow
 * when the level in that data changes.
 */
#include "engine/assets/asset_library.h"
#include "engine/widgets/image.h"
#include "features/landmarks/landmark_location_window_widget.h"
#include "features/landmarks/landmark_upgrade.h"
#include "presentation/model/location_item_view_origin.h"
#include "screens/screen_test.h"

namespace Testing {
namespace {

class LandmarkWidgets : public ScreenTest {
protected:
    LandmarkWidgets() { StartGame(); }

    static Handle<LandmarkUpgrade> PlaceStep() {
        const auto step =
            Instantiate(Resources().LoadTemplate<LandmarkUpgrade>("Management/LandmarkStep"),
                        &PopupManager::Instance()->GetCanvas()->GetNode());
        step->Open(true);
        return step;
    }
    // The path has to lead to a node that carries a T, since the result is dereferenced at once.
    template <class T> static T& Below(const Component& widget, std::string_view path) {
        return *widget.GetNode().Find(path)->GetComponent<T>();
    }
};

TEST_F(LandmarkWidgets, AStepRedsItsPriceUntilTheCoinsCoverIt) {
    const Handle<LandmarkUpgrade> step = PlaceStep();
    const Text& price = Below<Text>(*step, "Price");
    SetCoins(12000);
    step->SetupState(12500, LandmarkUpgradeState::NextStep, {});
    EXPECT_EQ(price.GetText(), "<sprite=1> 12,500");
    // The colour for too few coins is remembered from the widget, so the test does not depend on
    // which shade it is.
    const Color shortColor = price.GetColor();

    // Having exactly the price is enough. The step is not set up again, so it has to follow the
    // balance by itself, in both directions.
    SetCoins(12500);
    EXPECT_NE(price.GetColor(), shortColor);
    SetCoins(100);
    EXPECT_EQ(price.GetColor(), shortColor);
}

TEST_F(LandmarkWidgets, AStepShowsWhatItsStateAllows) {
    const Handle<LandmarkUpgrade> step = PlaceStep();
    // Taken from the step before the loop, so that the states are shown with a real picture;
    // without one the reward is hidden, as checked further down.
    const Sprite gift = Below<Image>(*step, "Reward").GetSprite();
    const auto isShown = [&](std::string_view part) {
        return step->GetNode().Find(part)->IsActiveSelf();
    };
    using enum LandmarkUpgradeState;
    // The columns are state, opacity of the reward, build button, cost and running sign. Just the
    // purchased step shows its reward in full, and just the next one can be built.
    for (const auto& [state, alpha, build, cost, running] :
         {std::tuple{Purchased, 1.f, false, false, false},
          {Locked, 0.5f, false, true, false},
          {NextStep, 0.5f, true, true, false},
          {InProgress, 0.5f, false, true, true}}) {
        step->SetupState(100, state, gift);
        EXPECT_EQ(Below<Image>(*step, "Reward").GetColor().a, alpha) << NameOf(state);
        EXPECT_EQ(isShown("Build"), build) << NameOf(state);
        EXPECT_EQ(isShown("Time"), build) << NameOf(state);
        EXPECT_EQ(isShown("Cost"), cost) << NameOf(state);
        EXPECT_EQ(isShown("Running"), running) << NameOf(state);
    }
    step->SetupState(100, Locked, {});
    EXPECT_FALSE(isShown("Reward"));

    // The advert is offered while free skips are left: 2 shows it, 0 hides it.
    for (const int freeCount : {2, 0}) {
        step->SetupSkipValues(freeCount, 25);
        EXPECT_EQ(isShown("WatchAd"), freeCount > 0);
    }
}

TEST_F(LandmarkWidgets, TheSketchFillsIntoThePictureStepByStep) {
    Open(PopupType::LocationsWindow);
    const Shared<LandmarkBuildingViewOrigin> landmark = CurrentLandmarkOrigin();
    // The fractions below rest on four upgrades: level 2 fills the sketch to 2 / 4 = 0.5.
    ASSERT_EQ(landmark->Upgrades.Count(), 4);
    landmark->CurrentLevel.SetValue(2);
    RunFor(0.1f);
    const auto widget = PartOf(PopupType::LocationsWindow, "Items")
                            ->GetComponentBelow<LandmarkLocationWindowWidget>();
    EXPECT_FLOAT_EQ(Below<Image>(*widget, "Sketch").FillAmount(), 0.5f);
    // Dividing by 3.99 puts the picture slightly ahead of the sketch, about 0.501 here, and at
    // level 4 the quotient passes 1.
    EXPECT_FLOAT_EQ(Below<Image>(*widget, "Final").FillAmount(), 2 / 3.99f);
    EXPECT_FALSE(widget->GetNode().Find("Lock")->IsActiveSelf());

    // A regular location is no landmark, so the widget switches itself off when it is given one.
    widget->Set(Make<RegularLocationItemViewOrigin>("Nowhere"));
    EXPECT_FALSE(widget->GetNode().IsActiveSelf());
}

} // namespace
} // namespace Testing
