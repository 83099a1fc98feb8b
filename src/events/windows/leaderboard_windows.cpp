/*
 * Shows a leaderboard event while it runs and once it is over. The running window opens a ranking
 * panel and a rewards panel on the same view origin, picks the first tab by whether the player has
 * been in the location, and keeps a countdown; the fishing form adds the week's title and catches.
 * The finished window shows the player's place and the reward of one claimable milestone, then
 * offers either to claim or to leave. Both take their origin from the popup argument and throw
 * without it, and both report travel or claim clicks through ViewEventBus.
 */
#include "events/windows/leaderboard_windows.h"

#include "cards/card.h"
#include "cards/collectibles/collectible_service.h"
#include "cards/ui/card_item_widget.h"
#include "cards/ui/collectible_item_widget.h"
#include "core/events/buses.h"
#include "core/text/time_span_utils.h"
#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/model/live_events.h"
#include "events/windows/base_event_window.h"
#include "screens/widgets/grouped_toggle.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/localization/localization_utils.h"

namespace Source {

// The event window.

void LeaderboardLocationEventWindowBase::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    // The two panels are used without a null test when the window shows and hides, hence required;
    // the handles below are optional and tested before each use.
    HARTHOLD_FIELDS(fields.Required, _leaderboardPanel, _rewardsPanel);
    HARTHOLD_FIELDS(fields, _closeButton, _visitButton, _exitButton, _timerRoot, _timerText,
                    _leaderboardTab, _rewardsTab);
}

void LeaderboardLocationEventWindowBase::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = EventOriginOf<LocationEventGoalStateViewOrigin>(args);
    if (!_origin) throw ArgumentError("A leaderboard event's window needs its view origin");

    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    const Shared<LocationModel> location = progress->Locations.GetOr(_origin->EventId);
    // The ranking opens once the player has been in the location.
    _isLeaderboardTabLocked = location && location->LastUnixTime <= 0;
    if (_leaderboardTab) _leaderboardTab->UpdateLockState(_isLeaderboardTabLocked);
    // A positive LastUnixTime opens the window on the ranking; zero, or no model for the location,
    // opens it on the rewards.
    Run(this, SelectTabNextFrame(location && location->LastUnixTime > 0));

    // The listener also runs at once, so the timer has its text before the first change of the
    // time left.
    _leftSecondsListener = _origin->EventLeftSeconds.AddListener(
        Showing(), [this](float seconds) { OnLeftSecondsChanged(seconds); }, true);

    _leaderboardPanel->Open(true);
    _leaderboardPanel->Set(_origin);
    _rewardsPanel->Open(true);
    _rewardsPanel->SetEventRewardPanel(_origin);

    // The state is read once for each showing; timer and buttons keep this look until the window
    // is shown again.
    const LocationEventWindowState state = _origin->WindowState.Value();
    const bool isOn = state == LocationEventWindowState::EventStartedAndIsOn;
    const bool isOff = state == LocationEventWindowState::EventStartedAndIsOff;
    if (_timerRoot) _timerRoot->SetActive(isOn || isOff);
    if (_visitButton) {
        _visitButton->GetNode().SetActive(isOff);
        // A missing server connection does not hide the visit button; it is passed on as the
        // button's own state.
        _visitButton->SetState(_origin->HasServerConnection);
    }
    if (_exitButton) _exitButton->GetNode().SetActive(isOn);
}

// Waiting a frame lets OnShow finish opening and filling both panels before the tab is switched.
// The flag is taken by value, so the choice made in OnShow still holds when the routine resumes.
Routine LeaderboardLocationEventWindowBase::SelectTabNextFrame(bool isLeaderboard) {
    co_await NextFrame();
    const Handle<GroupedToggle>& tab = isLeaderboard ? _leaderboardTab : _rewardsTab;
    if (tab) tab->SwitchState(true, true);
}

// The running flag picks between the "ends" and "starts" texts, and a time below zero is shown as
// zero.
void LeaderboardLocationEventWindowBase::OnLeftSecondsChanged(float seconds) {
    if (!_timerText) return;
    const bool isRunning = _origin->IsEventRunning.Value();
    Get::LocalizationUtils().SetLocalizeText(
        _timerText,
        LocalizationPair(isRunning ? "Brewery.EventEnds" : "Brewery.EventStarts", ESheet::Interface,
                         TimeSpanUtils::TimeSpanToHhMmLocalized(
                             TimeSpan::FromSeconds(static_cast<double>(std::max(0.0f, seconds))))));
}

void LeaderboardLocationEventWindowBase::OnHide() {
    AbstractPopupBase::OnHide();
    // The origin is null if no showing has found one yet, and then no listener was added.
    if (_origin) _origin->EventLeftSeconds.RemoveListener(_leftSecondsListener);
    _rewardsPanel->PutAllRewards();
}

void LeaderboardLocationEventWindowBase::MapButtonClickCallbacks() {
    if (_closeButton) MapButton(_closeButton, {this, [this] { HandleCloseButton(); }});
    // The visit control is a widget around a button, so both the widget and its inner button must
    // be present. The callbacks read _origin when clicked, not when mapped, and so use the origin
    // of the current showing.
    if (_visitButton && _visitButton->Button) {
        MapButton(_visitButton->Button,
                  {this, [this] {
                       ViewEventBus::Publish(EventEventWindowTravelClicked{
                           .LocationId = _origin->EventId, .PopupType = Type()});
                   }});
    }
    if (_exitButton) {
        MapButton(_exitButton, {this, [this] {
                                    ViewEventBus::Publish(EventEventWindowTravelClicked{
                                        .LocationId = "", .PopupType = Type()});
                                }});
    }
}

void FishingLocationEventWindow::Describe(Fields& fields) {
    LeaderboardLocationEventWindowBase::Describe(fields);
    HARTHOLD_FIELDS(fields, _titleText, _collectibleWidgets);
}

void FishingLocationEventWindow::OnShow(const PopupArgument& args) {
    LeaderboardLocationEventWindowBase::OnShow(args);
    // Looked up at the first showing and kept for later ones.
    if (!_collectibleService) _collectibleService = Get::Service<CollectibleService>();
    // The contest of each week of the rotation has its own title and catches.
    const DateTime today = DateTime::Now();
    // Title and catches are both worked out from the same moment, so they cannot fall in different
    // weeks. A rotation index of 2 gives the key "Fishing.EventScoringTitle2".
    if (_titleText) {
        Get::LocalizationUtils().SetLocalizeText(
            _titleText, {Format("Fishing.EventScoringTitle{0}",
                                _collectibleService->GetRotationWeekIndex(today)),
                         ESheet::Interface});
    }
    const auto collectibles = _collectibleService->GetWeeklyUniqueCollectibles(today);
    // With five widgets and three catches, widgets 0 to 2 are filled and shown, and 3 and 4 are
    // hidden. Catches beyond the number of widgets are not shown.
    for (int i = 0; i < _collectibleWidgets.Count(); ++i) {
        const bool isUsed = i < collectibles.Count();
        if (isUsed) _collectibleWidgets[i]->InitOrigin(collectibles[i]);
        _collectibleWidgets[i]->GetNode().SetActive(isUsed);
    }
}

// The finished window.

void LeaderboardEventFinishedWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields, _exitButton, _claimAllButton);
    HARTHOLD_FIELDS(fields.Required, _rewardElementsContainer, _rewardElementTemplate);
    HARTHOLD_FIELDS(fields, _playerPlace, _supervisorRewardHolder, _supervisorAmountText,
                    _supervisorCard, _titleText);
    HARTHOLD_FIELDS(fields.Required, _eventOverTitle, _supervisorCardsAmount);
}

void LeaderboardEventFinishedWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = EventOriginOf<LocationEventGoalStateViewOrigin>(args);
    if (!_origin)
        throw ArgumentError("A leaderboard event's finished window needs its view origin");
    // Made once and reused; OnHide gives the elements back, so the next showing starts with an
    // empty list.
    if (!_pool) _pool.emplace(_rewardElementsContainer, _rewardElementTemplate);
    _state = _origin->WindowState.Value();

    // Cleared first, or a showing with nothing to claim would keep the reward of an earlier one.
    _rewardMilestone.reset();
    // The first claimable milestone in list order wins: if the second and third can both be
    // claimed, the window shows the reward of the second.
    for (const auto& milestone : _origin->Milestones.Value()) {
        if (milestone->RewardItemState.Value() != RewardItemState::CanClaim) continue;
        _rewardMilestone = milestone->RewardData;
        break;
    }

    // A place is shown only when the player has an entry and the leaderboard has its server
    // connection. The entry is dereferenced below only under this flag.
    const auto self = _origin->PlayerEventLeaderboardPosition();
    const bool hasPlace = self && EventLeaderboardModelExtensions::IsLeaderboardHasServerConnection(
                                      _origin->LeaderboardModel);
    if (_playerPlace) {
        _playerPlace->GetNode().SetActive(hasPlace);
        if (hasPlace) {
            _playerPlace->Open(true);
            _playerPlace->SetPlace({.EventId = _origin->LeaderboardModel->EventId,
                                    .Place = _origin->PlayerPosition.Value(),
                                    .SchoolName = self->SchoolName.value_or(""),
                                    .Scores = _origin->CurrentEventPoints.Value(),
                                    .IsSelf = true});
        }
    }

    // Null when no milestone can be claimed, so the uses below test it first.
    const Shared<RewardArray> rewards = _rewardMilestone ? _rewardMilestone->Reward : nullptr;
    if (_state != LocationEventWindowState::EventFinishedNoRewardsLeft && rewards) {
        for (const Shared<RewardDataEntity>& reward : rewards->GetArray()) {
            // Supervisor rewards have their own holder below and are left out of the list, as are
            // empty amounts. Amounts of 50 and 0 beside a supervisor reward give a single element.
            if (reward->GetRewardType() == RewardType::Supervisor || reward->Amount() == 0)
                continue;
            _pool->Get(true, true)->SetRewardElement(*reward);
        }
    }

    // True only if the reward exists and its supervisor list has an entry, which is what allows
    // First() to be read below. Only that first entry counts for the holder and the amount text.
    const bool hasSupervisor = rewards && !rewards->SupervisorRewards.IsEmpty();
    if (_supervisorRewardHolder) {
        _supervisorRewardHolder->SetActive(hasSupervisor &&
                                           rewards->SupervisorRewards.First()->Amount() > 0);
    }
    if (hasSupervisor) {
        const Shared<Card>& card = _origin->SupervisorReward.Value();
        // The card comes from the event's origin, not from the reward, and may be null even when
        // the reward lists a supervisor.
        if (_supervisorCard && card) {
            _supervisorCard->Open(true);
            _supervisorCard->SetOrigin(card->GetPetViewOrigin(),
                                       CardCollectionWindowState::Supervisor, false);
        }
        if (_supervisorAmountText) {
            Get::LocalizationUtils().SetLocalizeText(
                _supervisorAmountText,
                LocalizationPair(_supervisorCardsAmount, ESheet::Interface,
                                 rewards->SupervisorRewards.First()->Amount()));
        }
    }

    // Claim and exit belong to different states, so at most one of them shows; in a state other
    // than these two, neither does.
    if (_claimAllButton)
        _claimAllButton->GetNode().SetActive(
            _state == LocationEventWindowState::EventFinishedWithRewardsLeft);
    if (_exitButton)
        _exitButton->GetNode().SetActive(_state ==
                                         LocationEventWindowState::EventFinishedNoRewardsLeft);
    if (_titleText)
        Get::LocalizationUtils().SetLocalizeText(_titleText, {_eventOverTitle, ESheet::Interface});
}

void LeaderboardEventFinishedWindow::OnHide() {
    AbstractPopupBase::OnHide();
    if (_pool) _pool->PutAll();
}

void LeaderboardEventFinishedWindow::MapButtonClickCallbacks() {
    if (_claimAllButton)
        MapButton(_claimAllButton, {this, &LeaderboardEventFinishedWindow::OnClaimAllClicked});
    if (_exitButton) MapButton(_exitButton, {this, &LeaderboardEventFinishedWindow::OnExitClicked});
}

// Only publishes the claim; unlike the location event window, this one does not call Hide after
// it.
void LeaderboardEventFinishedWindow::OnClaimAllClicked() {
    ViewEventBus::Publish(EventCompleteEventClicked{
        .LocationId = _origin->EventId, .PopupType = Type(), .IsLeaderboardEvent = true});
}

void LeaderboardEventFinishedWindow::OnExitClicked() {
    ViewEventBus::Publish(EventEventWindowTravelClicked{.LocationId = "", .PopupType = Type()});
}

} // namespace Source
