/*
 * Checks the spin wheel in a started game, from its saved spins to the text on its button. The
 * helpers reach into the live SpinWheelModel and economy, so a test sets spins, times and limits
 * there and then asks the services or the window what they make of it. Most prizes are won by
 * publishing the reward event without turning the wheel, which lets a test choose the slot. One
 * test plays a whole spin in the window, where the slot is not chosen, and the last ones read the
 * waiting text in several languages.
 */
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/button.h"
#include "features/model/feature_save_records.h"
#include "features/spin_wheel/spin_wheel_buttons_service.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "features/spin_wheel/spin_wheel_service.h"
#include "features/spin_wheel/spin_wheel_window.h"
#include "screens/screen_test.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/rewards/reward_array.h"
#include "support/window_samples.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using GameState::IsShown;
using SpinWheel::Data::SpinType;
using State = SpinWheelButtonsService::SpinState;
constexpr PopupType Wheel = PopupType::SpinWheelWindow;

// These helpers return references into the running game, so a write through them changes what the
// services work with. They look their object up at every call, which keeps them usable after a
// restart.
SpinWheelModel& Model() { return *GameState::Progress().SpinWheelModel; }
SpinWheelEconomy& Economy() { return *EconomyUtils::GetEconomy<SpinWheelEconomy>(); }
SpinWheelProgressService& Progress() { return *Get::Service<SpinWheelProgressService>(); }
SpinWheelService& Service() { return *Get::Service<SpinWheelService>(); }

void RequestWindow() { ViewEventBus::Publish(EventRequestShowPopup{.PopupType = Wheel}); }

// The free spin counts as used while its next time lies ahead, here by ten hours.
void UseFreeSpin() { Model().NextFreeSpinTime = DateTime::UtcNow().AddMinutes(600); }

// The arguments are read off the wheel's window, so it has to be requested first. Whatever the
// window should show must be set before this call.
PopupArgument Shown() {
    RequestWindow();
    return WindowOf<SpinWheelWindow>(Wheel)->WheelArgs();
}

const WindowSample FreeSpin(Wheel, [] { return Shown(); });
// The pool is filled again: every face opens in one game, and the empty pool's face comes before.
const WindowSample Video(Wheel, "Video", [] {
    UseFreeSpin();
    Model().AdsSpinLeft = Economy().MaxSpinCount;
    return Shown();
});
const WindowSample NoSpins(Wheel, "NoSpins", [] {
    // With the free spin used and the pool empty, the wait of 95 minutes is all the window has
    // left to tell.
    UseFreeSpin();
    Model().AdsSpinLeft = 0;
    Model().NextAdsSpinTime = DateTime::UtcNow().AddMinutes(95);
    return Shown();
});

class SpinWheelTest : public ScreenTest {
protected:
    void SetUp() override { StartGame(); }

    // Announces a prize as won without turning the wheel. The index picks the reward straight from
    // the current list, so it has to be one of its slots.
    static void Win(int index, SpinType type = SpinType::Free) {
        ViewEventBus::Publish(EventSpinRewardSelected{
            .RewardIndex = index, .Reward = Service().GetRewards()[index], .SpinType = type});
    }
    // Finds the first slot paying this type, so tests need not know how the balance lays out the
    // wheel. The result goes on to Win, so ask for a type the wheel holds.
    static int SlotOf(RewardType type) {
        return Service().GetRewards().FindIndex(
            [&](const auto& reward) { return reward->GetRewardType() == type; });
    }
    static State ButtonState() { return Get::Service<SpinWheelButtonsService>()->State(); }
    // A notification without an entry reads as no badge.
    static bool HasBadge() {
        return Get::ViewVars().UINotifications.Value().GetOr(UINotificationType::FreeSpinAvailable);
    }
};

TEST_F(SpinWheelTest, ANewSaveHasItsFreeSpinAndAFullPool) {
    EXPECT_TRUE(Progress().IsFreeSpinAvailable());
    EXPECT_EQ(Model().AdsSpinLeft, Economy().MaxSpinCount);
    EXPECT_TRUE(HasBadge());
    // The window has a fixed number of slots, and the balance has to supply one reward for each.
    EXPECT_EQ(Service().GetRewards().Count(), SpinWheelWindow::SlotCount);
}

TEST_F(SpinWheelTest, ThePoolRefillsOneSpinAtATime) {
    // A small pool and a full hour per spin keep the cases below easy to count by hand.
    Economy().MaxSpinCount = 3;
    Economy().SpinTimeoutMinutes = 60;
    // The same moment goes into the cases and into the call, so the times can be compared for
    // equality.
    const DateTime now = DateTime::UtcNow();
    struct Case {
        int Left;
        DateTime Next;
        int Spins;
        DateTime ComesBack;
    };
    // An unset time or a full pool gives three spins and a fresh hour. One spin left and a refill
    // due 150 minutes ago means refills at -150, -90 and -30, capped at three. Due 30 minutes ago,
    // it gains one, and the next comes in 30. An empty pool due 60 minutes ago gains two, since a
    // refill falling exactly on now counts.
    const Case cases[] = {
        {1, DateTime::MinValue(), 3, now.AddMinutes(60)},
        {3, now.AddMinutes(-500), 3, now.AddMinutes(60)},
        {1, now.AddMinutes(-150), 3, now.AddMinutes(60)},
        {1, now.AddMinutes(-30), 2, now.AddMinutes(30)},
        {0, now.AddMinutes(20), 0, now.AddMinutes(20)},
        {0, now.AddMinutes(-60), 2, now.AddMinutes(60)},
    };
    for (const Case& c : cases) {
        Model().AdsSpinLeft = c.Left;
        Model().NextAdsSpinTime = c.Next;
        const auto [spins, next] = Progress().GetCurrentAdsSpinsBalance(now);
        EXPECT_EQ(spins, c.Spins) << c.Left << " " << (now - c.Next).TotalMinutes();
        EXPECT_EQ(next, c.ComesBack) << c.Left << " " << (now - c.Next).TotalMinutes();
    }
}

TEST_F(SpinWheelTest, APrizeWonTooOftenIsLeftOutUntilTheOlderWinIsOld) {
    Economy().MaxRewardWinCount = 2;
    Economy().RewardTimeoutMinutes = 1440;
    // A free win and a video win two hours apart: both kinds count towards the same limit of two.
    Win(5);
    Pass(TimeSpan::FromHours(2));
    Win(5, SpinType::Ads);
    EXPECT_EQ(Progress().ForbiddenIndexes(), List<int>{5});
    EXPECT_FALSE(Service().Candidates().Contains(5));
    EXPECT_EQ(Service().Candidates().Count(), SpinWheelWindow::SlotCount - 1);

    // The first win is now 25 hours old and the second 23. The limit of 1440 minutes is 24 hours,
    // so one win still counts and the slot is open again.
    Pass(TimeSpan::FromHours(23));
    EXPECT_TRUE(Progress().ForbiddenIndexes().IsEmpty());

    // With every slot won up to the limit, all of them are barred. The candidates then fall back
    // to the whole wheel, so that a spin still has something to land on.
    Economy().MaxRewardWinCount = 1;
    for (int i = 0; i < SpinWheelWindow::SlotCount; ++i) Win(i, SpinType::Ads);
    EXPECT_EQ(Progress().ForbiddenIndexes().Count(), SpinWheelWindow::SlotCount);
    EXPECT_EQ(Service().Candidates().Count(), SpinWheelWindow::SlotCount);
}

TEST_F(SpinWheelTest, APrizeIsRecordedThenPaidOrKept) {
    const float gems = GameState::Held(CurrencyType::Hard);
    const int index = SlotOf(RewardType::HardCurrency);
    Win(index);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems + Service().GetRewards()[index]->Amount());
    EXPECT_FALSE(Progress().IsFreeSpinAvailable());
    EXPECT_FALSE(HasBadge());
    EXPECT_EQ(Model().Spins.Count(), 1);
    // Gems show on the HUD at once; a kept prize is told, with the way to the inventory.
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));

    // Coins counted in hours are kept rather than paid. The inventory holds exactly one item
    // afterwards, which also shows that the gems won before put nothing there.
    const int hours = SlotOf(RewardType::SoftCurrencyInH);
    Win(hours, SpinType::Ads);
    EXPECT_EQ(GameState::Progress().InventoryItems.Count(), 1);
    Play("until-window ConfirmWindow \n expect-text " +
         Lang::Get("Inventory.Won.Description", ESheet::Interface));
    Play("tap ConfirmWindow/Yes \n until-window InventoryWindow");
}

TEST_F(SpinWheelTest, AVideoSpinIsChargedOnlyWhenItsPrizeIsShown) {
    // An unused free spin would come first on the button, so it is taken away before the video
    // spin is looked at.
    UseFreeSpin();
    RequestWindow();
    EXPECT_EQ(ButtonState(), State::AdsSpin);
    // The video has not been watched to its end yet, so nothing is paid.
    ViewEventBus::Publish(EventAdsButtonPressed{});
    EXPECT_FALSE(Model().HasExtraSpin);

    // The finished video grants the extra spin but leaves the pool alone; the win below takes one
    // from the pool and clears the grant together. Charging at the video's end would cost a spin
    // before any prize was seen.
    const int left = Model().AdsSpinLeft;
    ServiceEventBus::Publish(EventRewardedVideoCompleted{});
    EXPECT_TRUE(Model().HasExtraSpin);
    EXPECT_EQ(Model().AdsSpinLeft, left);
    EXPECT_EQ(ButtonState(), State::ExtraSpin);

    Win(0, SpinType::Ads);
    EXPECT_FALSE(Model().HasExtraSpin);
    EXPECT_EQ(Model().AdsSpinLeft, left - 1);
    // The pool was full until now, so this win starts the refill clock. The equality needs the
    // game's clock to stand still between the win and this line.
    EXPECT_EQ(Model().NextAdsSpinTime, DateTime::UtcNow().AddMinutes(Economy().SpinTimeoutMinutes));
    EXPECT_EQ(ButtonState(), State::AdsSpin);
}

TEST_F(SpinWheelTest, ARichGuestSlotPaysHisOfferInCoins) {
    const auto slot = Make<RewardArray>();
    slot->VipPatronRewards.Add(Make<VipPatronRewardEntity>(50));
    // The slot goes in at the front, so it can be read back as the first reward, and before the
    // window is requested.
    Economy().Rewards.Insert(0, slot);
    Get::ViewVars().RichGuyRewardAmount.SetValue(1234);
    RequestWindow();
    const Shared<RewardDataEntity> coins = Service().GetRewards()[0];
    EXPECT_EQ(coins->GetRewardType(), RewardType::SoftCurrency);
    // The slot's 50 works as a percentage of the guest's offer: 1234 * 50 / 100 = 617.
    EXPECT_EQ(coins->Amount(), 617);
}

TEST_F(SpinWheelTest, TheHudButtonWaitsForTheStars) {
    // One star short and then exactly enough: the required number itself already opens the wheel.
    Get::ViewVars().GlobalLocationStars.SetValue(Economy().MinRequiredStars - 1);
    EXPECT_FALSE(Get::ViewVars().IsSpinWheelAvailable);
    EXPECT_FALSE(PartOf(PopupType::IngameHud, "SpinWheelButton")->IsActiveSelf());
    Get::ViewVars().GlobalLocationStars.SetValue(Economy().MinRequiredStars);
    EXPECT_TRUE(Get::ViewVars().IsSpinWheelAvailable);
    Play("wait 0.5 \n tap SpinWheelButton \n until-window SpinWheelWindow");
    EXPECT_EQ(ButtonState(), State::FreeSpin);
}

TEST_F(SpinWheelTest, TheWheelStopsOnTheChosenSlot) {
    // Five whole turns and the middle of slot 3: 5 * 360 + 22.5 + 3 * 45 = 1957.5.
    EXPECT_FLOAT_EQ(SpinWheelWindow::WheelAngle(5, 3), 1957.5f);
    // The results fit the first number divided by twice the second, with the fraction dropped: 2 /
    // 0.1 = 20, while 0.5 / 0.2 and 1 / 0.4 are both 2.5 and give 2.
    EXPECT_EQ(SpinWheelWindow::PointerSwings(2, 0.05f), 20);
    EXPECT_EQ(SpinWheelWindow::PointerSwings(0.5f, 0.1f), 2);
    EXPECT_EQ(SpinWheelWindow::PointerSwings(1, 0.2f), 2);
}

TEST_F(SpinWheelTest, AFreeSpinTurnsRevealsAndPays) {
    Get::ViewVars().GlobalLocationStars.SetValue(Economy().MinRequiredStars);
    Play("wait 0.5 \n tap SpinWheelButton \n until-window SpinWheelWindow");
    EXPECT_EQ(Reading(Wheel, "Spin"), "FREE SPIN");
    EXPECT_FALSE(IsVisible(Wheel, "AdsHolder"));
    // Both are noted before the spin because the slot is not chosen here: the prize may be paid in
    // gems or kept in the inventory, and either rise will do.
    const int inventory = GameState::Progress().InventoryItems.Count();
    const float gems = GameState::Held(CurrencyType::Hard);

    Play("tap Spin \n wait 1");
    EXPECT_EQ(ButtonState(), State::Spinning);
    EXPECT_FALSE(PartOf(Wheel, "Close")->GetComponent<Button>()->IsInteractable());
    // What lies below the wheel stays in sight, dimmed and deaf: the window is never half empty.
    const Handle<AlphaGroup> controls = PartOf(Wheel, "Controls")->GetComponent<AlphaGroup>();
    EXPECT_GE(controls->Alpha(), 0.4f);
    EXPECT_FALSE(controls->IsInteractable());
    EXPECT_EQ(Reading(Wheel, "Spin"), "NOT READY");
    // At most five seconds of turning, and four of showing the prize.
    ASSERT_TRUE(RunUntil([] { return !Model().Spins.IsEmpty(); }, 9));
    // The recorded win names the slot, and the wheel's resting angle is then checked against it.
    const int index = Model().Spins[0].RewardIndex;
    const float angle = PartOf(Wheel, "Wheel")->LocalEulerAngles().z;
    // The remainder keeps the sign of its input, so two turns are added first to bring a negative
    // angle above zero: -337.5 becomes 382.5 and then 22.5, the middle of slot 0. The half degree
    // allows for rounding.
    EXPECT_NEAR(std::fmod(angle + 720, 360), 22.5f + 45 * index, 0.5f);
    EXPECT_TRUE(GameState::Progress().InventoryItems.Count() > inventory ||
                GameState::Held(CurrencyType::Hard) > gems);

    // The win is recorded before the wheel is free again, so the button state gets up to two more
    // seconds to leave Spinning.
    ASSERT_TRUE(RunUntil([] { return ButtonState() != State::Spinning; }, 2));
    EXPECT_EQ(ButtonState(), State::AdsSpin);
    EXPECT_TRUE(PartOf(Wheel, "Close")->GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(IsVisible(Wheel, "Spin"));
    EXPECT_TRUE(IsVisible(Wheel, "AdsHolder"));
    // The video offer that follows the free spin must be reported once, not again with every
    // refresh of the button.
    EXPECT_EQ(GameState::Kit().CallsOf("TrackRewardedOffer").Count(), 1);
    // The used free spin has to come back from the save, or a restart would hand out another.
    Restart();
    EXPECT_FALSE(Progress().IsFreeSpinAvailable());
}

TEST_F(SpinWheelTest, WithNoSpinsLeftTheButtonIsGreyAndTellsTheWait) {
    UseFreeSpin();
    Model().AdsSpinLeft = 0;
    Model().NextAdsSpinTime = DateTime::UtcNow().AddMinutes(95);
    RequestWindow();
    RunFor(1);
    EXPECT_EQ(ButtonState(), State::NoSpins);
    EXPECT_EQ(Reading(Wheel, "Spin"), "NOT READY");
    EXPECT_FALSE(PartOf(Wheel, "Spin")->GetComponent<Button>()->IsInteractable());
    // A second has run since the time was set, so slightly less than 95 minutes remain; the text
    // must still say 35 minutes and not drop to 34.
    EXPECT_EQ(Reading(Wheel, "SpinCount"),
              Format("Spins: 0/{0}|(Next spin in 1h\u00A035m)", Economy().MaxSpinCount));
}

// The counts and the wait read as each language writes them: no colon between "in" and its time,
// the French colon after a no-break space, Japanese brackets and colon of their own, and the
// wait's hours joined to its minutes so that the time is never parted over two lines.
TEST_F(SpinWheelTest, TheSpinsLeftAndTheWaitReadAsTheLanguageWritesThem) {
    UseFreeSpin();
    Model().AdsSpinLeft = 0;
    // The placeholder stands for the pool's size and is filled in at the comparison, so the texts
    // hold for any balance.
    const std::pair<LanguageCode, const char*> languages[] = {
        {LanguageCode::FR, "Tours\u00A0: 0/{0}|(Prochain tour dans 1\u00A0h\u00A035\u00A0min)"},
        {LanguageCode::RU, "Вращения: 0/{0}|(Следующее вращение через 1\u00A0ч\u00A035\u00A0мин)"},
        {LanguageCode::JA, "回数：0/{0}|（次のスピンまで1時間35分）"}};
    for (const auto& [language, expected] : languages) {
        // The language is set before the window is requested, so its texts are read in that
        // language from the start.
        Get::LocalizationUtils().SetLanguage(language);
        // Set anew in every round, because the running between the rounds would eat into the 95
        // minutes.
        Model().NextAdsSpinTime = DateTime::UtcNow().AddMinutes(95);
        RequestWindow();
        RunFor(1);
        EXPECT_EQ(Reading(Wheel, "SpinCount"), Format(expected, Economy().MaxSpinCount))
            << NameOf(language);
        // Closed and given a second to go, so that the next round opens the window afresh.
        PopupManager::Instance()->HidePopupByType(Wheel);
        RunFor(1);
    }
    // Leaves the game in English, the language in which the other tests here expect their button
    // texts.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

} // namespace
} // namespace Testing
