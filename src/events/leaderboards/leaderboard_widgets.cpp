/*
 * Turns a leaderboard event's state into what its screens show. BuildLeaderboardPlaces merges the
 * saved board with the player's current points into a sorted list of places, and the list panel
 * puts one pooled row widget on each. The panel's Set starts two routines: one checks the board's
 * age, asks the server for a new one if needed and fills the rows, the other settles the layout a
 * frame later and decides whether the pinned copy of the player's row is needed. Scrolling repeats
 * that last decision. The rewards panel draws the same milestones as pooled widgets, each with a
 * pool of its own.
 */
#include "events/leaderboards/leaderboard_widgets.h"

#include "cards/card.h"
#include "core/scene/engine_object_extensions.h"
#include "core/text/string_utils.h"
#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/widgets/milestone_widget.h"
#include "online/api_event_leaderboard_service.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/localization_utils.h"

namespace Source {

using WizardryEvent::EventLeaderboardModel;
using WizardryEvent::LeaderboardPosition;

namespace {

// Names are what other players typed, passed on by the backend: shown on one line as they are
// written, with no tags, and cut short where they would run over the scores.
constexpr std::size_t MostNameCharacters = 16;

std::string ShownName(const std::string& name) {
    // Counted in code points rather than bytes, so an accented or non-Latin letter isn't cut in
    // half.
    std::u32string characters = ToUtf32(name);
    const bool isCut = characters.size() > MostNameCharacters;
    // One place is left for the ellipsis, so a cut name is again 16 characters long: 16 stay
    // whole, 17 become the first 15 and the ellipsis.
    if (isCut) characters.resize(MostNameCharacters - 1);
    for (char32_t& character : characters) {
        // Line breaks, tabs and other control characters become spaces, which holds the name to
        // one line.
        if (character < U' ' || character == U'\x7f') character = U' ';
    }
    return ToUtf8(characters) + (isCut ? "…" : "");
}

} // namespace

void PlaceSettings::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Place, PlaceImage); }

// The ranking.

List<LeaderboardPlaceParams> BuildLeaderboardPlaces(const LocationEventGoalStateViewOrigin& origin,
                                                    DateTime timestamp,
                                                    const std::string& emptyName) {
    struct Ranked {
        std::string Name;
        int Scores = 0;
        bool IsSelf = false;
    };
    const int own = origin.CurrentEventPoints.Value();
    List<Ranked> ranking;
    const Shared<EventLeaderboardModel>& model = origin.LeaderboardModel;
    if (!model || model->Leaderboard.IsEmpty()) {
        // Without a board, or with an empty one, the player is ranked alone with their current
        // points.
        ranking.Add({"", own, true});
    } else {
        for (const Shared<LeaderboardPosition>& entry : model->Leaderboard) {
            // The player's saved score is ignored in favour of the event's current points, which
            // can be ahead of the server's last answer. The others' scores are carried forward to
            // the timestamp.
            ranking.Add({entry->SchoolName.value_or(""),
                         entry->IsSelf
                             ? own
                             : EventLeaderboardModelExtensions::GetScoresWithOfflineCorrection(
                                   *entry, timestamp),
                         entry->IsSelf});
        }
    }
    // The sort keeps the stored order of equal scores.
    ranking.Sort([](const Ranked& a, const Ranked& b) { return a.Scores > b.Scores; });

    List<int> requirements;
    for (const auto& milestone : origin.Milestones.Value())
        requirements.Add(milestone->RewardData.Requirement);
    // Each requirement is the last place its reward covers, and after sorting the largest stands
    // at the end. Requirements of 1, 3 and 10 give ten places; with no milestones lastPlace is 0
    // and the list comes out empty.
    requirements.SortBy([](int requirement) { return requirement; });
    const int lastPlace = requirements.IsEmpty() ? 0 : requirements.Last();

    List<LeaderboardPlaceParams> places;
    const std::string eventId = model ? model->EventId : origin.EventId;
    for (int place = 1; place <= lastPlace; ++place) {
        LeaderboardPlaceParams params{.EventId = eventId, .Place = place};
        // A ranking of four entries fills places 1 to 4, and places 5 to 10 get the empty name
        // with a score of 0. Entries past the last rewarded place are dropped, the player's own
        // included, so the result may have no row marked as theirs.
        if (ranking.HasIndex(place - 1)) {
            const Ranked& entry = ranking[place - 1];
            params.SchoolName = entry.Name;
            params.Scores = entry.Scores;
            params.IsSelf = entry.IsSelf;
        } else {
            params.SchoolName = emptyName;
        }
        places.Add(params);
    }
    return places;
}

// A row.

void LeaderboardPlaceWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, _background, _placeImage, _scoreIcon, _placeText, _nameText, _scoreText,
                    _defaultColor, _selectedColor, _defaultPlaceSprite, _playerPlaceSprite,
                    _placeSettings);
    fields("_scoreIcons", static_cast<Map<std::string, Sprite>&>(_scoreIcons));
}

void LeaderboardPlaceWidget::SetPlace(const LeaderboardPlaceParams& params) {
    if (_background) _background->SetColor(params.IsSelf ? _selectedColor : _defaultColor);
    if (_placeImage) {
        // A place with its own badge shows it even in the player's row; the player's sprite comes
        // second and the default last.
        const PlaceSettings* special = _placeSettings.Find(
            [&](const PlaceSettings& settings) { return settings.Place == params.Place; });
        _placeImage->SetSprite(special         ? special->PlaceImage
                               : params.IsSelf ? _playerPlaceSprite
                                               : _defaultPlaceSprite);
    }
    if (_placeText) _placeText->SetText(std::to_string(params.Place));
    if (_nameText) {
        _nameText->SetRich(false);
        _nameText->SetText(ShownName(params.SchoolName));
    }
    if (_scoreText) _scoreText->SetText(StringUtils::GetNumberWithCommas(params.Scores));
    if (_scoreIcon) {
        // The icon is chosen by event id. The node is switched on as well as off, because a pooled
        // row may have been hidden by an earlier event without an icon.
        const Sprite* icon = _scoreIcons.Find(params.EventId);
        _scoreIcon->SetSprite(icon ? *icon : Sprite{});
        _scoreIcon->GetNode().SetActive(icon != nullptr);
    }
}

// The visit button.

void UILeaderboardButton::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Button, _available, _unavailable);
}

// Both looks are set on every call, so one is on whenever the other is off, whatever the state
// before.
void UILeaderboardButton::SetState(bool available) {
    if (_available) _available->SetActive(available);
    if (_unavailable) _unavailable->SetActive(!available);
}

// The rewards.

void EventRewardElement::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, _icon, _countText);
}

void EventRewardElement::SetRewardElement(const RewardDataEntity& reward) {
    const Shared<RewardItemData> item = reward.GetRewardItemData();
    if (_icon && item) _icon->SetSprite(item->Icon);
    if (_countText) _countText->SetText(StringUtils::GetNumberWithCommas(reward.Amount()));
}

void EventPlaceRewardWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields("_titleText", _titleText);
    HARTHOLD_FIELDS(fields.Required, _container, _template);
    fields("_topLocalizationKey", _topLocalizationKey);
}

UIPool<EventRewardElement>& EventPlaceRewardWidget::Pool() {
    // Built on first use, since the container and template are only known once the fields have
    // been filled in. PutAll doesn't come through here, so clearing a widget that was never used
    // builds nothing.
    if (!_pool) _pool.emplace(_container, _template);
    return *_pool;
}

void EventPlaceRewardWidget::SetReward(int requirementPlace,
                                       const Shared<RewardArray>& rewardArray) {
    // The old rewards go back before the check for null, so a missing reward array leaves the
    // title with no rewards under it.
    PutAll();
    if (_titleText) {
        Get::LocalizationUtils().SetLocalizeText(
            _titleText, LocalizationPair(_topLocalizationKey, ESheet::Interface, requirementPlace));
    }
    if (!rewardArray) return;
    for (const Shared<RewardDataEntity>& reward : rewardArray->GetArray()) {
        // Rewards with an amount of zero take no element.
        if (reward->Amount() == 0) continue;
        Pool().Get(true, true)->SetRewardElement(*reward);
    }
}

void EventPlaceRewardWidget::PutAll() {
    if (_pool) _pool->PutAll();
}

void EventPlaceRewardWidget::PoolReset() {
    // The reward elements return to this widget's pool before the widget itself is reset, so it
    // doesn't carry them into its next use.
    PutAll();
    UIElement::PoolReset();
}

void EventRewardsPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _container, _template);
    HARTHOLD_FIELDS(fields, _supervisorWidget, _supervisorServiceText,
                    _supervisorServiceLocalizationKey);
}

void EventRewardsPanel::SetEventRewardPanel(
    const Shared<LocationEventGoalStateViewOrigin>& origin) {
    _origin = origin;
    if (!_pool) _pool.emplace(_container, _template);
    const Shared<Card>& card = _origin->SupervisorReward.Value();
    if (_supervisorWidget) _supervisorWidget->SetSupervisor(card);
    if (card && _supervisorServiceText) {
        // The service's name is looked up by the card's building type, then put into the localized
        // sentence as its argument.
        const std::string service =
            Lang::Get("ServiceType_" + NameOf(card->BuildingType()), ESheet::Cards);
        Get::LocalizationUtils().SetLocalizeText(
            _supervisorServiceText,
            LocalizationPair(_supervisorServiceLocalizationKey, ESheet::Interface, service));
    }
    // Widgets of an earlier call go back first; then each milestone gets one, in the origin's
    // order, titled with its requirement.
    PutAllRewards();
    for (const auto& milestone : _origin->Milestones.Value())
        _pool->Get(true, true)
            ->SetReward(milestone->RewardData.Requirement, milestone->RewardData.Reward);
}

void EventRewardsPanel::PutAllRewards() {
    if (_pool) _pool->PutAll();
}

// The list.

void LeaderboardPanelBase::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _container, _template);
    HARTHOLD_FIELDS(fields, _unableToUpdate, _pinnedRow, _scrollRect, _scrollView, _topAnchor,
                    _bottomAnchor);
}

void LeaderboardPanelBase::OnEnable() {
    UIElement::OnEnable();
    // Registered under this panel as owner, which lets OnDisable remove exactly its own handlers.
    // The two must stay paired, or each enabling would add another handler.
    if (_scrollView) _scrollView->Scrolled.Add(this, [this](Vec2 position) { OnScroll(position); });
}

void LeaderboardPanelBase::OnDisable() {
    if (_scrollView) _scrollView->Scrolled.RemoveAllOf(this);
    UIElement::OnDisable();
}

void LeaderboardPanelBase::Set(const Shared<LocationEventGoalStateViewOrigin>& origin) {
    // The origin and the pool must be in place before the routines start, as both routines rely on
    // them.
    _origin = origin;
    if (!_pool) _pool.emplace(_container, _template);
    // An earlier rebuild may still be waiting for the server. Left running, it would add its rows
    // to those of the new one.
    _rebuild.Stop();
    _rebuild = Run(this, RebuildRows(origin));
    Run(this, UpdatePinnedRowNextFrame());
}

// The origin is taken by value, so the routine holds its own reference across the wait even if Set
// replaces the member.
Routine LeaderboardPanelBase::RebuildRows(Shared<LocationEventGoalStateViewOrigin> origin) {
    _pool->PutAll();
    // Cleared together with the rows: the old handle points to a row now back in the pool, and
    // UpdatePinnedRow does nothing until a new one is set.
    _playerRow = nullptr;
    if (_pinnedRow) _pinnedRow->GetNode().SetActive(false);

    if (!EventLeaderboardModelExtensions::IsLeaderboardHasServerConnection(
            origin->LeaderboardModel)) {
        ShowUnableToUpdate(true);
        co_return;
    }
    // A fresh board goes straight on to the rows without waiting.
    if (!EventLeaderboardModelExtensions::IsLeaderboardUpToDate(*origin->LeaderboardModel)) {
        co_await Get::Service<ApiEventLeaderboardService>()->UpdateLeaderboardAsync(origin->EventId,
                                                                                    false);
        // The board's age is what tells whether the request worked: UpdateLeaderboard stamps a new
        // time only when it stores an answer, so a failed request leaves the board stale and the
        // notice is shown.
        if (!_origin || !_origin->LeaderboardModel ||
            !EventLeaderboardModelExtensions::IsLeaderboardUpToDate(*_origin->LeaderboardModel)) {
            ShowUnableToUpdate(true);
            co_return;
        }
    }
    ShowUnableToUpdate(false);

    // The others' offline points stop counting at the event's end.
    DateTime timestamp = DateTime::UtcNow();
    const DateTime end = DateTimeUtils::UnixTimeToDateTime(_origin->LeaderboardModel->EndDate);
    // For an event that ended at 12:00 and is viewed at 15:00, a player last updated at 11:00 with
    // 60 points an hour gains 60 and not 240.
    if (timestamp > end) timestamp = end;
    const std::string emptyName = Lang::Get("EventLeaderboard.EmptyPosition", ESheet::Interface);
    for (const LeaderboardPlaceParams& params :
         BuildLeaderboardPlaces(*_origin, timestamp, emptyName)) {
        const Handle<LeaderboardPlaceWidget> row = _pool->Get(true, true);
        row->SetPlace(params);
        // The row is kept to test whether it is in sight, its values to fill the pinned copy.
        // Neither is set when the player ranks below the last rewarded place.
        if (params.IsSelf) {
            _playerRow = row;
            _playerParams = params;
        }
    }
}

Routine LeaderboardPanelBase::UpdatePinnedRowNextFrame() {
    co_await NextFrame();
    // The rows were laid out at most once since they came; their places must be final here.
    if (_scrollRect) _scrollRect->RebuildLayout();
    UpdatePinnedRow();
}

void LeaderboardPanelBase::OnScroll(Vec2 /*position*/) { UpdatePinnedRow(); }

void LeaderboardPanelBase::UpdatePinnedRow() {
    // There is no player row while a rebuild waits for the server, nor when the list doesn't reach
    // the player's place.
    if (!_playerRow || !_pinnedRow || !_scrollRect) return;
    const bool isInSight =
        RectTransformExtensions::IsOverlapOther(_playerRow->GetRectTransform(), *_scrollRect);
    const bool isShown = !isInSight && _origin &&
                         EventLeaderboardModelExtensions::IsLeaderboardHasServerConnection(
                             _origin->LeaderboardModel);
    _pinnedRow->GetNode().SetActive(isShown);
    if (!isShown) return;
    // Larger y is higher up: with the top anchor at 700, a row at 900 is pinned to the top and one
    // at -200 to the bottom. Without a top anchor the bottom one is used.
    const Handle<Node>& anchor =
        _topAnchor && _playerRow->GetNode().Position().y > _topAnchor->Position().y ? _topAnchor
                                                                                    : _bottomAnchor;
    if (anchor) {
        _pinnedRow->GetNode().SetParent(anchor);
        // Changing the parent can leave an offset from the old anchor, so the row is set back onto
        // the new one.
        _pinnedRow->GetRectTransform().SetAnchoredPosition({0, 0});
    }
    _pinnedRow->Open(true);
    // The pinned row is a widget of its own outside the pool, so it has to be given the player's
    // values separately.
    _pinnedRow->SetPlace(_playerParams);
}

void LeaderboardPanelBase::ShowUnableToUpdate(bool isShown) {
    if (_unableToUpdate) _unableToUpdate->SetActive(isShown);
}

List<Handle<LeaderboardPlaceWidget>> LeaderboardPanelBase::Rows() const {
    // Before the first Set there is no pool, and the list is empty.
    return _pool ? _pool->SpawnedList() : List<Handle<LeaderboardPlaceWidget>>{};
}

bool LeaderboardPanelBase::IsUnableToUpdateShown() const {
    return _unableToUpdate && _unableToUpdate->IsActiveSelf();
}

bool LeaderboardPanelBase::IsPinnedRowShown() const {
    // Reads the node's own switch, not whether its parents are active too.
    return _pinnedRow && _pinnedRow->GetNode().IsActiveSelf();
}

} // namespace Source
