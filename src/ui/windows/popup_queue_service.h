// Holds back the windows that features open on their own initiative, and lets them out one at a
// time, by priority, whenever the screen is free. A pointing hand does not hold the screen: it
// gives way to the window. Nothing goes out while a finger is down, so that the window never
// takes a tap that was meant for what lay under the finger; it goes out once the finger is lifted.
#pragma once

#include "core/services/service.h"
#include "ui/model/popup_argument.h"
#include "ui/model/popup_type.h"

namespace Source {

class RewardClaimEffectsOverlay;

struct PopupQueueRequestData {
    Source::PopupType PopupType = Source::PopupType::None;
    PopupArgument PopupArgs;
    // When given, it is called in place of opening the window.
    std::optional<Action<>> ShowCallback;
    int Priority = 0;
};

class PopupQueueService : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // Ignored while a request for that type waits. With a free screen, the head goes out at once.
    void RequestPopupShow(PopupType type, PopupArgument args = {}, Action<> callback = {},
                          int priority = 0);
    void RemoveFromQueue(PopupType type);
    void ClearQueue() { _popupQueue.Clear(); }

    // True when nothing waits and nothing on screen blocks.
    bool CanShowNewPopup() const;
    bool IsQueueEmpty() const { return _popupQueue.IsEmpty(); }
    bool IsPopupInQueue(PopupType type) const;

private:
    void OnLocationLoaded();
    void OnLocationUnloaded();
    void TryReleaseNext();
    int NextIndex() const;
    static bool IsScreenTaken();
    static bool IsScreenTakenForRelease();

    List<PopupQueueRequestData> _popupQueue;
    // The type whose request is being made, while it is released at once.
    PopupType _requestedNow = PopupType::None;
    // Set while a request goes out, so that the close of a hand that gives way lets out no other.
    bool _isReleasing = false;
    // A request was ready while a finger was down, and goes out once it is lifted.
    bool _waitsForLift = false;
    Handle<RewardClaimEffectsOverlay> _effectPopup;
};

} // namespace Source
