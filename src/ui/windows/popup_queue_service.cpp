#include "ui/windows/popup_queue_service.h"

#include "engine/widgets/input/input.h"
#include "screens/rewards/reward_claim_effects_overlay.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// These never block a release.
List<PopupType> ExceptionPopups() { return PopupManager::OverTheScreen(); }

// Holds a flag up for the life of a scope, whatever ends it.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : _flag(flag) { _flag = true; }
    ~RaisedFlag() { _flag = false; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

private:
    bool& _flag;
};

} // namespace

void PopupQueueService::Init() {
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(this, &PopupQueueService::TryReleaseNext);
    Subscribe<EventLocationLoaded>(&PopupQueueService::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&PopupQueueService::OnLocationUnloaded);
}

void PopupQueueService::Update(float, float) {
    if (!_waitsForLift || Engine::Input::IsPointerHeld()) return;
    _waitsForLift = false;
    TryReleaseNext();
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
    if (_isReleasing || IsQueueEmpty() || IsScreenTakenForRelease()) return;
    if (_effectPopup && _effectPopup->ActionsQueueCount() > 0) return;
    if (Engine::Input::IsPointerHeld()) {
        _waitsForLift = true;
        return;
    }
    const RaisedFlag releasing(_isReleasing);
    PopupManager& windows = *PopupManager::Instance();
    // The hand would point at what the window covers, and the tap it waits for would not come.
    if (windows.IsPopupShowed(PopupType::HintClickWindow))
        windows.HidePopupByType(PopupType::HintClickWindow);
    const PopupQueueRequestData request = _popupQueue.TakeAt(NextIndex());
    // A request that waited pops up by itself, even when a tap closed what held it back; one that
    // the player's own tap asked for and that goes out at once does not.
    std::optional<OpeningByItself> byItself;
    if (request.PopupType != _requestedNow) byItself.emplace();
    if (request.ShowCallback) return (*request.ShowCallback)();
    windows.ShowPopup(request.PopupType, request.PopupArgs);
}

// What the player's own tap asks for goes out ahead of what only waited for the finger to lift.
int PopupQueueService::NextIndex() const {
    if (_requestedNow == PopupType::None || OpeningByItself::IsActive()) return 0;
    const int asked = _popupQueue.FindIndex([this](const PopupQueueRequestData& waiting) {
        return waiting.PopupType == _requestedNow;
    });
    return std::max(asked, 0);
}

bool PopupQueueService::IsScreenTaken() { return PopupManager::Instance()->IsScreenTaken(); }

bool PopupQueueService::IsScreenTakenForRelease() {
    List<PopupType> givingWay = ExceptionPopups();
    givingWay.Add(PopupType::HintClickWindow);
    return PopupManager::Instance()->IsAnyPopupShowed(givingWay);
}

} // namespace Source
