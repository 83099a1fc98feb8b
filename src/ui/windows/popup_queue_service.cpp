#include "ui/windows/popup_queue_service.h"

#include "screens/rewards/reward_claim_effects_overlay.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

void PopupQueueService::Init() {
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(this, &PopupQueueService::TryReleaseNext);
    Subscribe<EventLocationLoaded>(&PopupQueueService::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&PopupQueueService::OnLocationUnloaded);
}

void PopupQueueService::RequestPopupShow(PopupType type, PopupArgument args, Action<> callback,
                                         int priority) {
    if (IsPopupInQueue(type)) return;
    _popupQueue.Add({.PopupType = type,
                     .PopupArgs = std::move(args),
                     .ShowCallback = callback ? std::optional(callback) : std::nullopt,
                     .Priority = priority});
    _popupQueue.Sort([](const auto& a, const auto& b) { return a.Priority > b.Priority; });
    _requestedNow = type;
    TryReleaseNext();
    _requestedNow = PopupType::None;
}

void PopupQueueService::RemoveFromQueue(PopupType type) {
    _popupQueue.RemoveAll([type](const auto& request) { return request.PopupType == type; });
}

bool PopupQueueService::CanShowNewPopup() const { return IsQueueEmpty() && !IsScreenTaken(); }

bool PopupQueueService::IsPopupInQueue(PopupType type) const {
    return _popupQueue.Any([type](const auto& request) { return request.PopupType == type; });
}

void PopupQueueService::OnLocationLoaded() {
    const Handle<PopupManager> windows = PopupManager::Instance();
    windows->OnClosePopup.Add(this, &PopupQueueService::TryReleaseNext);
    _effectPopup =
        windows->GetPopupByType<RewardClaimEffectsOverlay>(PopupType::RewardClaimEffectsOverlay);
}

void PopupQueueService::OnLocationUnloaded() {
    PopupManager::Instance()->OnClosePopup.Remove(this, &PopupQueueService::TryReleaseNext);
}

void PopupQueueService::TryReleaseNext() {
    if (IsQueueEmpty() || IsScreenTaken()) return;
    if (_effectPopup && _effectPopup->ActionsQueueCount() > 0) return;
    const PopupQueueRequestData request = _popupQueue.TakeAt(0);
    // A request that waited pops up by itself, even when a tap closed what held it back; one that
    // the player's own tap asked for and that goes out at once does not.
    std::optional<OpeningByItself> byItself;
    if (request.PopupType != _requestedNow) byItself.emplace();
    if (request.ShowCallback) return (*request.ShowCallback)();
    PopupManager::Instance()->ShowPopup(request.PopupType, request.PopupArgs);
}

bool PopupQueueService::IsScreenTaken() { return PopupManager::Instance()->IsScreenTaken(); }

} // namespace Source
