// The token and puzzle event. While it runs, every building upgrade earns event tokens by its
// price; the player spends them on the cells of a picture of 8 by 7, each purchase opening one
// locked cell drawn by weight. Tokens spent are the event's points. The last priced cell completes
// the picture. At the end the unclaimed rewards are offered once more, then the event's record and
// its leftover tokens go.
#pragma once

#include "events/model/special_event_view_origin.h"
#include "events/special/event_special_logic.h"
#include "ui/windows/popup.h"

namespace Source {

class PopupQueueService;
class SpecialEventRewardSystem;
class TokenEventEconomy;
class TokenEventSpecialLogic;
class TokenSystem;
struct EventBuildingUpgraded;
struct EventBuyNextPuzzlePieceRequest;
struct EventLocationLoaded;
struct EventRequestShowEventWindow;
struct EventRequestShowMilestoneEventWindow;
struct EventTokenApplied;
struct EventTokenChanged;

// Opens the windows of a token event. They are given the event's view origin, as a
// `Shared<EventGoalStateViewOrigin>`.
class TokenEventViewLogic : public EventSpecialViewLogic {
public:
    static constexpr int Width = 8;
    static constexpr int Height = 7;
    static constexpr int GridSize = Width * Height;

    explicit TokenEventViewLogic(TokenEventSpecialLogic& specialLogic);

    void Init() override;
    void ShowMainWindow(bool isForce);

protected:
    void OnSubscribe() override;
    void OnUnsubscribe() override {}

private:
    void OnEventRequestShowEventTokenWindow(const EventRequestShowEventWindow& e);
    void OnShowProgressWindowRequested(const EventRequestShowMilestoneEventWindow& e);
    void ShowMilestoneWindow();

    TokenEventSpecialLogic& _specialLogic;
    Handle<PopupQueueService> _popupQueueService;
};

class TokenEventSpecialLogic : public EventSpecialLogic<TokenEventViewOrigin, TokenEventViewLogic> {
public:
    static constexpr std::string_view ParamAKey = "EagleTokensParamA";
    static constexpr std::string_view ParamBKey = "EagleTokensParamB";

    std::string EventId() const override { return _eventId; }
    bool IsActive() const override;
    Source::SpecialEventType SpecialEventType() const { return _specialEventType; }
    Source::TokenType TokenType() const { return _tokenType; }
    const Shared<TokenEventEconomy>& Economy() const { return _economy; }

    void Init(const Shared<SpecialEventEconomy>& economy,
              const Shared<TimeLimitedEventSettingData>& data) override;
    Shared<EventGoalStateViewOrigin> GetViewOrigin() override;
    EventCalendarModel GetEventCalendarModel(int time) override;
    void ActivateEvent() override;

    float GetTokensAmount(float scAmount) const;
    // The pieces still locked, by index, with their weight in the draw.
    const Map<int, float>& LockedPiecesWeights() const { return _lockedPiecesWeights; }

protected:
    Shared<TokenEventViewLogic> GetViewLogic() override;
    void OnSubscribe() override;
    void OnUnsubscribe() override;
    void InitViewOriginData() override;
    void UpdateExpiredEvent() override;
    void DestroyModel() override;

private:
    Shared<TLEModel> GetModel();
    void OnUnlockedPiecesChanged();
    void ListenToUnlockedPieces();
    void OnBuildingUpgraded(const EventBuildingUpgraded& e);
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnEventTokenChanged(const EventTokenChanged& e);
    void OnEventTokenApplied(const EventTokenApplied& e);
    void OnTryBuyNextPiece(const EventBuyNextPuzzlePieceRequest& e);

    Handle<TokenSystem> _tokenSystem;
    Handle<SpecialEventRewardSystem> _specialEventRewardSystem;
    Source::SpecialEventType _specialEventType{};
    Source::TokenType _tokenType{};
    std::string _eventId;
    double _paramA = 0;
    double _paramB = 0;
    Shared<TokenEventEconomy> _economy;
    Map<int, float> _lockedPiecesWeights;
    Shared<TimeLimitedEventSettingData> _settingData;
    Action<List<int>> _unlockedPiecesListener;
};

} // namespace Source
