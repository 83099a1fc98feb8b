// The identity of every window. A name is also that of the window's template, and reaches the
// analytics as text.
#pragma once

#include "core/prelude.h"

namespace PopupSystem {

// Numbers run on from None at 0, as in a plain enum, up to the next explicit value.
// RoomChestWindow is 74, so the 76 after it leaves 75 unused, and CardsOrderingWindow follows as
// 77. A name added before SpeechBubbleInfoWindow shifts those behind it: one more moves
// RoomChestWindow to 75, and a second would give it 76 as well, the same value as
// SpeechBubbleInfoWindow. A name added at the end shifts nothing. A value-initialised PopupType,
// such as the default in EventRequestShowPopup, is None. Renaming an entry means renaming the
// window's template too.
ENGINE_ENUM(PopupType, None, IngameHud, ServiceBuildingMenu, RoomBuildingMenu, ParkingBuildingMenu,
            EnergyBuildingMenu, OfflineIncomeWindow, TutorialWindow, TutorialAskClickWindow,
            WatchAdsForRichGuyWindow, ManagementWindow, DebugMenu, QuestLogWindow,
            QuestClaimRewardWindow, MentorWindow, WatchAdsForSpawnGuestsWindow,
            WatchAdsForCleanRoomsWindow, WatchAdsForSkipNightWindow, ShopWindow, VipCampaignWindow,
            LocationsWindow, SettingsWindow, PaidOfferWindow_AdsOff, PaidOfferWindow_DoubleProfit,
            PaidOfferWindow_ExtendedOfflineIncome, RewardClaimEffectsOverlay, IapConnectionPopup,
            OperationFailedPopup, IapItemPurchasedPopup, GenericLoadingPopup, CardsCollectionWindow,
            CardsRewardWindow, CardChestWindow, CardWindow, SpeedUpWindow, LoadingScreenWindow,
            FBAnalyticsWindow, StampCardWindow, InfoWindow, RateWindow, ThankYouRewardWindow,
            GDPRWindow, FacebookLogoutWindow, ErrorWindow, NewVersionWindow, InventoryWindow,
            ConfirmWindow, InventoryItemWindow, NewBundlesWindow, RefundCurrencyWindow,
            ChooseSaveWindow, OneTimeBundleConfirmWindow, AccountChangedWindow,
            ProductionBuildingMenu, StorageBuildingMenu, EggWindow, WatchAdsForImportResourceWindow,
            BreweryLocationEventWindow, BreweryOfflineIncomeWindow, WatchAdsForSpawnCartsWindow,
            GuestSkinsRewardWindow, NotUseCloudSaveWindow, HintClickWindow, NewStarWindow,
            IDFAWindow, TripleRewardsCardWindow, CollectiblesWindow, TooltipWindow,
            FishingOfflineIncomeWindow, FishingLocationEventWindow, PiggyBankWindow, PrestigeWindow,
            NotEnoughCoinsPopup, RedeemWindow, RoomChestWindow, SpeechBubbleInfoWindow = 76,
            CardsOrderingWindow, SolvendayWindow, SolvendayEventWindow, SpecialCardPreviewWindow,
            MergeWindow, MergeEnergyWindow, MergeOrdersWindow, MergeChainWindow,
            MergeTutorialWindow, MergeChestWindow, SpinWheelWindow, ChocolateLocationEventWindow,
            ChocolateOfflineIncomeWindow, QuestCompletionNotificationPopup, SelectSupervisorWindow,
            SwapSupervisorsPopup, ChocolateEventFinishedWindow, BreweryEventFinishedWindow,
            FishingEventFinishedWindow, ChristmasPuzzleEventWindow, ChristmasPuzzleMilestoneWindow,
            MergeShopWindow, MergeShopRefreshWindow, MergeEventMilestonePopup, MergeInventoryWindow,
            MergeEventFinishedWindow, ValentineDayWindow, ValentineDayMilestoneWindow,
            SettingsWindowWithBackend, EventCalendarWindow, WizardrySchoolNameWindow,
            WizardryOfflineIncomeWindow, WizardryLocationEventWindow, WizardryEventFinishedWindow,
            SwapSupervisorLocationWindow, CrossPromoWindow, FishingResortNameWindow,
            HalloweenEventWindow, HalloweenEventMilestoneWindow, AllHartholdPassWindow,
            AllHartholdPassBuyWindow);

} // namespace PopupSystem

namespace Source {
using ::PopupSystem::PopupType;
}
