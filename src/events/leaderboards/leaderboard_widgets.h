// The pieces of the leaderboard events' screens: a row of the ranking, the list of rows with the
// player's own row kept in sight, the rewards by place range, and the visit button's two looks.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/pools/ui_pool.h"
#include "engine/data/media.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class ScrollView;
class Text;
} // namespace Engine

namespace Source {

class EventSupervisorWidget;
class LocationEventGoalStateViewOrigin;
class RewardDataEntity;
struct RewardArray;

// What one row of a ranking shows.
struct LeaderboardPlaceParams {
    std::string EventId;
    // 1 for the top row.
    int Place = 0;
    std::string SchoolName;
    int Scores = 0;
    bool IsSelf = false;
};

// A badge of its own for a chosen place.
struct PlaceSettings {
    int Place = 0;
    Sprite PlaceImage;

    void Describe(Fields& fields);
};

using LeaderboardScoreIconDictionary = SerializableDictionary<std::string, Sprite>;

// The rows of the rewarded places: place p shows the p-th of the ranking, or an empty row. The
// player's own entry counts their current points, the others what they will have earned offline
// by `timestamp`; equal scores keep the stored order.
List<LeaderboardPlaceParams> BuildLeaderboardPlaces(const LocationEventGoalStateViewOrigin& origin,
                                                    DateTime timestamp,
                                                    const std::string& emptyName);

class LeaderboardPlaceWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetPlace(const LeaderboardPlaceParams& params);

private:
    Handle<Engine::Image> _background, _placeImage, _scoreIcon;
    Handle<Text> _placeText, _nameText, _scoreText;
    Color _defaultColor = Color::White();
    Color _selectedColor = Color::White();
    Sprite _defaultPlaceSprite, _playerPlaceSprite;
    List<PlaceSettings> _placeSettings;
    LeaderboardScoreIconDictionary _scoreIcons;
};

// Shows exactly one of its two looks; it can be pressed in either.
class UILeaderboardButton : public Component {
public:
    void Describe(Fields& fields) override;

    void SetState(bool available);

    Handle<Engine::Button> Button;

private:
    Handle<Node> _available, _unavailable;
};

class EventRewardElement : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetRewardElement(const RewardDataEntity& reward);

private:
    Handle<Engine::Image> _icon;
    Handle<Text> _countText;
};

// The rewards of one range of places.
class EventPlaceRewardWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetReward(int requirementPlace, const Shared<RewardArray>& rewardArray);
    void PutAll();
    void PoolReset() override;

private:
    UIPool<EventRewardElement>& Pool();

    Handle<Text> _titleText;
    Handle<Node> _container;
    Handle<EventRewardElement> _template;
    std::string _topLocalizationKey = "Event.Top";
    std::optional<UIPool<EventRewardElement>> _pool;
};

class EventRewardsPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetEventRewardPanel(const Shared<LocationEventGoalStateViewOrigin>& origin);
    void PutAllRewards();

private:
    Handle<Node> _container;
    Handle<EventPlaceRewardWidget> _template;
    Handle<EventSupervisorWidget> _supervisorWidget;
    Handle<Text> _supervisorServiceText;
    std::string _supervisorServiceLocalizationKey = "Event.SupervisorService";
    std::optional<UIPool<EventPlaceRewardWidget>> _pool;
    Shared<LocationEventGoalStateViewOrigin> _origin;
};

// The ranking down to the last rewarded place. When the board is stale it is first asked for
// anew; the player's own row is pinned to the top or bottom edge while it is scrolled away.
class LeaderboardPanelBase : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<LocationEventGoalStateViewOrigin>& origin);
    void OnScroll(Vec2 position);

    List<Handle<LeaderboardPlaceWidget>> Rows() const;
    bool IsUnableToUpdateShown() const;
    bool IsPinnedRowShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine RebuildRows(Shared<LocationEventGoalStateViewOrigin> origin);
    Routine UpdatePinnedRowNextFrame();
    void UpdatePinnedRow();
    void ShowUnableToUpdate(bool isShown);

    Handle<Node> _container, _unableToUpdate, _topAnchor, _bottomAnchor;
    Handle<LeaderboardPlaceWidget> _template, _pinnedRow;
    Handle<RectTransform> _scrollRect;
    Handle<Engine::ScrollView> _scrollView;
    std::optional<UIPool<LeaderboardPlaceWidget>> _pool;
    Shared<LocationEventGoalStateViewOrigin> _origin;
    Handle<LeaderboardPlaceWidget> _playerRow;
    LeaderboardPlaceParams _playerParams;
    RoutineHandle _rebuild;
};

} // namespace Source
