/*
 * Turns building upgrades into event tokens, tokens into opened puzzle cells, and spent tokens
 * into event points. The saved record is the lasting state; activation copies it into the view
 * origin, which the windows show and whose list of opened cells feeds the weights of the draw. A
 * purchase changes both, the record first. Spending comes back as a token change, which adds the
 * points and updates the milestones. The view logic answers window requests for its own event.
 * Parameters read when a location loads set how many tokens an upgrade earns.
 */
#include "events/token/token_event_special_logic.h"

#include "core/utilities/random_util.h"
#include "events/model/event_utils.h"
#include "events/model/live_events.h"
#include "events/special/special_event_reward_system.h"
#include "presentation/model/building_view_origin.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/currency_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/token_system.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/building.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

#include <cmath>

namespace Source {
namespace {

double ReadTokenParameter(const LocationEconomy& economy, std::string_view key) {
    const auto text = economy.GetLocationConstantValue(key);
    // A missing or unreadable constant throws instead of giving a default, which would quietly
    // change what upgrades earn.
    if (!text) throw FormatError(Format("The location has no constant {0}", key));
    const auto value = ParseDouble(*text);
    if (!value) throw FormatError(Format("The constant {0} is no number: {1}", key, *text));
    return *value;
}

} // namespace

// The view logic.

TokenEventViewLogic::TokenEventViewLogic(TokenEventSpecialLogic& specialLogic)
    : _specialLogic(specialLogic) {}

void TokenEventViewLogic::Init() { _popupQueueService = Get::Service<PopupQueueService>(); }

void TokenEventViewLogic::OnSubscribe() {
    SubscribeOnView(&TokenEventViewLogic::OnEventRequestShowEventTokenWindow);
    SubscribeOnView(&TokenEventViewLogic::OnShowProgressWindowRequested);
}

void TokenEventViewLogic::OnEventRequestShowEventTokenWindow(const EventRequestShowEventWindow& e) {
    if (e.EventId != _specialLogic.EventId()) return;
    ShowMainWindow(e.IsForce);
}

void TokenEventViewLogic::ShowMainWindow(bool isForce) {
    const PopupType window =
        EventUtils::GetTokenEventWindowPopupType(_specialLogic.SpecialEventType());
    const Shared<EventGoalStateViewOrigin> origin = _specialLogic.ViewOrigin();
    if (isForce) {
        PopupManager::Instance()->ShowPopup(window, origin);
    } else {
        _popupQueueService->RequestPopupShow(window, origin, {}, 0);
    }
}

void TokenEventViewLogic::OnShowProgressWindowRequested(
    const EventRequestShowMilestoneEventWindow& e) {
    if (e.EventId != _specialLogic.EventId()) return;
    const PopupType main =
        EventUtils::GetTokenEventWindowPopupType(_specialLogic.SpecialEventType());
    if (PopupManager::Instance()->IsPopupShowed(main)) return ShowMilestoneWindow();
    const PopupType milestones =
        EventUtils::GetTokenEventMilestoneWindowPopupType(_specialLogic.SpecialEventType());
    // The queue gets a callback instead of an origin, so the origin is fetched when the callback
    // runs.
    _popupQueueService->RequestPopupShow(milestones, {}, {this, [this] { ShowMilestoneWindow(); }},
                                         0);
}

void TokenEventViewLogic::ShowMilestoneWindow() {
    const PopupType milestones =
        EventUtils::GetTokenEventMilestoneWindowPopupType(_specialLogic.SpecialEventType());
    PopupManager& popups = *PopupManager::Instance();
    // The window may have been opened while the callback waited; a second one is not shown.
    if (popups.IsPopupShowed(milestones)) return;
    const Shared<EventGoalStateViewOrigin> origin = _specialLogic.ViewOrigin();
    popups.ShowPopup(milestones, origin);
}

// The special logic.

void TokenEventSpecialLogic::Init(const Shared<SpecialEventEconomy>& economy,
                                  const Shared<TimeLimitedEventSettingData>& data) {
    _settingData = data;
    _eventId = data->EventId;
    _economy = economy.As<TokenEventEconomy>();
    if (!_economy) throw StateError(Format("The event {0} has no token balance data", _eventId));
    _specialEventType = _economy->SpecialEventType;
    _tokenType = _economy->TokenType;
    // GetViewOrigin builds the origin from the id and the two types, so these are set before the
    // base class runs its Init.
    EventSpecialLogic::Init(economy, data);
    _tokenSystem = Get::Service<TokenSystem>();
    _specialEventRewardSystem = Get::Service<SpecialEventRewardSystem>();
}

bool TokenEventSpecialLogic::IsActive() const {
    return _viewOrigin && _viewOrigin->IsEventRunning.Value();
}

Shared<EventGoalStateViewOrigin> TokenEventSpecialLogic::GetViewOrigin() {
    // Until _viewOrigin is set, each call makes a new origin and does not keep it, so what is
    // written to one is not seen in the next.
    if (_viewOrigin) return _viewOrigin;
    auto origin = Make<TokenEventViewOrigin>();
    origin->SpecialEventType = _specialEventType;
    origin->TokenType = _tokenType;
    origin->EventId = _eventId;
    return origin;
}

Shared<TokenEventViewLogic> TokenEventSpecialLogic::GetViewLogic() {
    return Make<TokenEventViewLogic>(*this);
}

EventCalendarModel TokenEventSpecialLogic::GetEventCalendarModel(int /*time*/) {
    EventCalendarModel model;
    model.Id = _eventId;
    model.LocationType = LocationType::Regular;
    model.SpecialEventType = _specialEventType;
    model.StartAt = DateTimeUtils::UnixTimeToDateTime(_settingData->StartAt);
    model.Duration = _settingData->Duration;
    // It does not repeat.
    model.NextPeriodStart = model.StartAt;
    model.IsLocalTime = _settingData->IsLocalTime;
    model.IsActive = _settingData->IsActive;
    return model;
}

void TokenEventSpecialLogic::OnSubscribe() {
    Subscribe(&TokenEventSpecialLogic::OnEventTokenChanged);
    Subscribe(&TokenEventSpecialLogic::OnLocationLoaded);
    Subscribe(&TokenEventSpecialLogic::OnBuildingUpgraded);
    SubscribeOnView(&TokenEventSpecialLogic::OnTryBuyNextPiece);
    Subscribe(&TokenEventSpecialLogic::OnEventTokenApplied);
    ListenToUnlockedPieces();
}

void TokenEventSpecialLogic::ListenToUnlockedPieces() {
    _unlockedPiecesListener = _viewOrigin->UnlockedPieces.AddListener(
        this, [this](const List<int>&) { OnUnlockedPiecesChanged(); }, true);
}

void TokenEventSpecialLogic::OnUnsubscribe() {
    if (_unlockedPiecesListener)
        _viewOrigin->UnlockedPieces.RemoveListener(_unlockedPiecesListener);
    // DestroyModel reads this handle to learn whether the logic is still subscribed, so it is
    // cleared here.
    _unlockedPiecesListener = {};
}

Shared<TLEModel> TokenEventSpecialLogic::GetModel() {
    auto& records = Progress().TLEModels;
    // An existing record is returned as it is, so activating again after a load keeps points,
    // opened cells and claims.
    if (const Shared<TLEModel> record = records.GetOr(_eventId)) return record;
    auto record = Make<TLEModel>();
    record->EventPoints = 0;
    record->SpecialEventType = _economy->SpecialEventType;
    record->NumberOfWeek = DateTimeUtils::GetNumberOfWeek();
    record->StartEventTime = _settingData->StartAt;
    for (const auto& reward : _economy->MilestoneRewards())
        record->RewardItemStates.Set(reward->Milestone, RewardItemState::NotClaimed);
    records.Set(_eventId, record);
    return record;
}

void TokenEventSpecialLogic::ActivateEvent() {
    // The model comes first because InitViewOriginData reads it, and the flags last, so that their
    // listeners find the origin filled.
    _model = GetModel();
    InitViewOriginData();
    _viewOrigin->IsEventRunning.SetValue(true);
    _viewOrigin->IsEventVisible.SetValue(true);
}

void TokenEventSpecialLogic::InitViewOriginData() {
    EventSpecialLogic::InitViewOriginData();
    // The count of opened cells is the index of the next price: with prices 5, 8 and 12, two
    // opened cells give 12 and three give -1, for nothing left to buy.
    const int unlocked = _model->UnlockedPieces.Count();
    _viewOrigin->NextPiecePrice =
        unlocked < _economy->PiecePrices.Count() ? _economy->PiecePrices[unlocked] : -1;

    _viewOrigin->UnlockedPieces.Edit() = _model->UnlockedPieces;
    // Edit changes the list in place; ForceEvent runs the listeners, among them, while subscribed,
    // the one that rebuilds the draw weights.
    _viewOrigin->UnlockedPieces.ForceEvent();

    auto milestones = GetMilestones(*_economy);
    for (const auto& milestone : milestones) {
        // Saved states go in before UpdateGoalProgress, which then leaves claimed milestones alone
        // and opens those the points have reached.
        milestone->RewardItemState.SetValue(
            _model->RewardItemStates.GetOr(milestone->MilestoneId, RewardItemState::NotClaimed));
    }
    _viewOrigin->Milestones.SetValue(std::move(milestones));
    _specialEventRewardSystem->UpdateGoalProgress(*_viewOrigin,
                                                  static_cast<float>(_model->EventPoints));
}

void TokenEventSpecialLogic::OnUnlockedPiecesChanged() {
    // Rebuilt whole from the opened cells. The shorter of the grid's 56 cells and the weight list
    // bounds the draw: with 50 weights, cells 50 to 55 cannot come up.
    _lockedPiecesWeights.Clear();
    const auto& unlocked = _viewOrigin->UnlockedPieces.Value();
    const auto& weights = _economy->PieceWeight;
    for (int piece = 0; piece < TokenEventViewLogic::GridSize && piece < weights.Count(); ++piece) {
        if (!unlocked.Contains(piece)) _lockedPiecesWeights.Set(piece, weights[piece]);
    }
}

float TokenEventSpecialLogic::GetTokensAmount(float scAmount) const {
    // For example, a price of 100 with A = 0.5 and B = 2 gives 10 * 2 = 20 tokens. Before a
    // location has set them both are 0, and so is the result.
    return static_cast<float>(std::pow(static_cast<double>(scAmount), _paramA) * _paramB);
}

void TokenEventSpecialLogic::OnBuildingUpgraded(const EventBuildingUpgraded& e) {
    if (!_viewOrigin->IsEventRunning.Value()) return;
    // The cost is looked up one level below the event's: Level 3 reads the entry for level 2.
    const int cost =
        e.Building->GetViewOrigin()->GetBuildingUpgradeCostForLevel(e.UpgradeId, e.Level - 1);
    // The fraction is kept until the rounding below, where 2.5 gives 2 and 3.5 gives 4.
    const float tokens = GetTokensAmount(static_cast<float>(cost));
    // To the nearest whole token, a tie going to the even one.
    const auto amount = static_cast<int>(std::nearbyint(tokens));
    _tokenSystem->ModifyTokenItem(_tokenType, amount, true);
}

void TokenEventSpecialLogic::OnLocationLoaded(const EventLocationLoaded& e) {
    if (!e.Economy) return;
    // Both are read before either is stored, so a throw leaves the earlier pair whole.
    const double a = ReadTokenParameter(*e.Economy, ParamAKey);
    const double b = ReadTokenParameter(*e.Economy, ParamBKey);
    _paramA = a;
    _paramB = b;
}

void TokenEventSpecialLogic::OnEventTokenChanged(const EventTokenChanged& e) {
    if (e.Type != _tokenType) return;
    const Shared<TLEModel> record = Progress().TLEModels.GetOr(_eventId);
    // Earned tokens add no points: a rise from 4 to 10 is passed over, while a fall from 10 to 4
    // adds 6.
    if (!record || e.Delta() >= 0) return;
    record->EventPoints += static_cast<int>(std::abs(e.Delta()));
    _specialEventRewardSystem->UpdateGoalProgress(*_viewOrigin,
                                                  static_cast<float>(record->EventPoints));
}

void TokenEventSpecialLogic::OnEventTokenApplied(const EventTokenApplied& e) {
    if (e.Type != _economy->TokenType) return;
    PublishOnView(
        EventRequestShowEventWindow{.EventId = _eventId, .IsForce = true, .IsActive = true});
}

void TokenEventSpecialLogic::OnTryBuyNextPiece(const EventBuyNextPuzzlePieceRequest& e) {
    // _model is null before activation and after DestroyModel, so no purchase goes through then.
    if (e.EventId != _eventId || !_model) return;
    const int bought = _model->UnlockedPieces.Count();
    const auto& prices = _economy->PiecePrices;
    // Checked before any token is taken: there must be a price left and a locked cell with an
    // entry in the weights.
    if (bought >= prices.Count() || _lockedPiecesWeights.IsEmpty()) return;

    if (!_tokenSystem->TryWasteTokens(_tokenType, prices[bought])) return;

    // The tokens are spent, so a draw that lands on the very top still opens a cell: the last one
    // that has a chance.
    const List<int> pieces = _lockedPiecesWeights.Keys();
    // The picked index belongs to the weight list and is used on the keys, so both lists must keep
    // the same order.
    const int piece = pieces[RandomUtil::PickWeighted(_lockedPiecesWeights.Values())];

    _model->UnlockedPieces.Add(piece);
    _storageService->SaveProgress(false, false, "");
    PublishOnView(EventBuyPuzzlePiece{.Id = piece});

    int nextPrice = -1;
    // With three prices, the purchase made at bought = 2 is the last: it leaves the price at -1,
    // enters the event once in SpecialCards and asks for the milestone window.
    if (bought + 1 < prices.Count()) {
        nextPrice = prices[bought + 1];
    } else {
        auto& cards = Progress().SpecialCards;
        if (!cards.Contains(_eventId)) cards.Add(_eventId);
        PublishOnView(EventRequestShowMilestoneEventWindow{
            .EventId = _eventId, .IsForce = false, .IsEventExpired = false});
    }
    // The price is set before ForceEvent, so listeners of the opened cells read the new one.
    _viewOrigin->NextPiecePrice = nextPrice;
    _viewOrigin->UnlockedPieces.Edit().Add(piece);
    _viewOrigin->UnlockedPieces.ForceEvent();
}

void TokenEventSpecialLogic::UpdateExpiredEvent() {
    // The milestone window offers what is left; the event ends when it closes.
    EndAfterLastWindow(EventUtils::GetTokenEventWindowPopupType(_specialEventType),
                       EventUtils::GetTokenEventMilestoneWindowPopupType(_specialEventType), false);
}

void TokenEventSpecialLogic::DestroyModel() {
    // Without the record, the system's next tick no longer restores the event.
    Progress().TLEModels.Remove(_eventId);
    _model = nullptr;
    _viewOrigin->Dispose();
    // Disposing drops every listener of the origin; a later run draws its pieces by this one.
    if (_unlockedPiecesListener) ListenToUnlockedPieces();
    // The record is gone first, so the tokens taken count no points.
    _tokenSystem->TryWasteTokens(_tokenType, _tokenSystem->GetTokenAmount(_tokenType));
}

} // namespace Source
