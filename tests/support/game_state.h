// Short ways into the running game's records and its publisher's kit.
#pragma once

#include "engine/platform/kits/stand_ins.h"
#include "engine/widgets/input/tap_guard.h"
#include "presentation/model/view_common_vars.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/currency_system.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"

namespace Testing::GameState {

inline PlayerProgressData& Progress() {
    return *Get::Service<ProgressStorageService>()->ProgressData();
}

inline GeneralStatistic& Statistic() {
    return *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
}

inline SessionStatistic& Session() {
    return *Get::Service<Data::GameStatisticService>()->GetSessionStatistic();
}

inline InstallationDataModel& Installation() {
    return *Get::Service<Data::InstallationDataStorageService>()->Model();
}

inline PublisherKitStandIn& Kit() { return Outside<PublisherKitStandIn>(); }

inline float Held(CurrencyType type) { return Get::Service<CurrencySystem>()->GetCurrency(type); }

inline void Hold(CurrencyType type, float amount) {
    const auto operation =
        amount < Held(type) ? CoinsOperationType::Spend : CoinsOperationType::Earn;
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(type, amount, operation, "Test", false,
                                                         true);
}

inline bool IsShown(PopupType window) { return PopupManager::Instance()->IsPopupShowed(window); }

// Shown, and past the moment in which a window that popped up by itself ignores taps.
inline bool TakesTaps(PopupType window) {
    if (!IsShown(window)) return false;
    return !TapGuard::IsGuarded(PopupManager::Instance()->GetPopupByType(window)->Root());
}

// The drive command that closes a window that a live event opened by itself when it started, or
// none when no such window is shown. A test that wants the HUD plays it first.
// The windows with which events announce themselves, through the queue of windows.
inline const List<PopupType>& EventWindows() {
    static const List<PopupType> windows{PopupType::SolvendayWindow,
                                         PopupType::MergeEventMilestonePopup,
                                         PopupType::BreweryLocationEventWindow,
                                         PopupType::ChocolateLocationEventWindow,
                                         PopupType::FishingLocationEventWindow,
                                         PopupType::WizardryLocationEventWindow};
    return windows;
}

inline std::string CloseEventWindowCommand() {
    if (IsShown(PopupType::SolvendayWindow)) return "back \n wait 0.5";
    for (const PopupType type : EventWindows())
        if (type != PopupType::SolvendayWindow && IsShown(type))
            return Format("until-window {0} \n tap {0}/Close \n wait 0.5", type);
    return {};
}

// Whether an event's window waits in the queue, which lets it out at the next game minute.
inline bool IsEventWindowQueued() {
    const auto& queue = *Get::Service<PopupQueueService>();
    return EventWindows().Any([&](PopupType type) { return queue.IsPopupInQueue(type); });
}

} // namespace Testing::GameState
