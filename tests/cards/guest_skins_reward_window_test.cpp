/*
 * Shows the skin reward window once for a duplicate and once for a new skin, and checks what is
 * paid and which parts appear. Payments are observed from outside, through the reward effect
 * events on the view bus, and the parts by the active flag of their nodes. Two samples register
 * the same two cases.
 */
#include "cards/skins/guest_skins_reward_window.h"
#include "engine/widgets/controls/button.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

GuestSkinsRewardWindowArgs Skin(bool isNew, int gems) {
    return {.IsNewSkin = isNew, .GemsCompensationAmount = gems, .Icon = Sprite{"emoji:🎩"}};
}

class GuestSkinsRewardWindowTest : public GameTest {};

} // namespace

TEST_F(GuestSkinsRewardWindowTest, ADuplicatePaysItsGemsThroughTheEffectBeforeContinueShows) {
    StartGame();
    const auto window = PopupManager::Instance()->GetPopupByType<GuestSkinsRewardWindow>(
        PopupType::GuestSkinsRewardWindow);
    ASSERT_TRUE(window);
    int continued = 0;
    window->ContinueClicked.Add(this, [&] { ++continued; });
    List<int> paid;
    // Only hard currency is gathered, amount by amount, so a second payment would show up as a
    // second entry.
    const SubscriptionToken token = ViewEventBus::Subscribe(
        Action<EventViewRewardClaimEffect>(this, [&](const EventViewRewardClaimEffect& e) {
            if (e.RewardDataEntity.As<HardCurrencyRewardEntity>())
                paid.Add(static_cast<int>(e.RewardDataEntity->Amount()));
        }));
    const Handle<Node> root = &window->GetNode();
    const auto shown = [&](const char* path) { return root->Find(path)->IsActiveSelf(); };

    for (const auto& [isNew, gems] : {std::pair{false, 25}, std::pair{true, 0}}) {
        // Each case starts with an empty list, so the gems of the duplicate are not counted for
        // the new skin.
        paid.Clear();
        window->Show(Skin(isNew, gems));
        RunFor(0.1f);
        // Just after opening, neither the button nor the new mark may be visible; they come in
        // later in the sequence.
        EXPECT_FALSE(shown("Panel/Content/Continue"));
        EXPECT_FALSE(shown("Panel/Content/Showcase/Card/New"));
        ASSERT_TRUE(RunUntil([&] { return shown("Panel/Content/Continue"); }, 3));
        EXPECT_EQ(shown("Panel/Content/Showcase/Card/New"), isNew);
        EXPECT_EQ(shown("Panel/Content/Showcase/Card/Duplicate"), !isNew);
        // The payment must already be there when the button appears: 25 gems give a list with one
        // entry, and 0 gems give no event at all, not one with the amount 0.
        EXPECT_EQ(paid, gems ? List<int>{gems} : List<int>{});
        root->Find("Panel/Content/Continue")->GetComponent<Button>()->Click();
        window->Hide();
        RunFor(0.5f);
    }
    // One click for each of the two cases; neither hiding nor showing the window counts as a
    // continue.
    EXPECT_EQ(continued, 2);
    // The handler refers to locals of this test, so it must not outlive them.
    ViewEventBus::Unsubscribe(token);
}

const WindowSample NewSkinSample(PopupType::GuestSkinsRewardWindow,
                                 [] { return PopupArgument(Skin(true, 0)); });
const WindowSample DuplicateSkinSample(PopupType::GuestSkinsRewardWindow, "Duplicate",
                                       [] { return PopupArgument(Skin(false, 25)); });

} // namespace Testing
