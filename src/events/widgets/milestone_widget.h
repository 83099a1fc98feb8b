// The pieces of an event's milestone strip: one tier with its goal and reward, the tip that follows
// the player's points, and the supervisor card that some events hand out.
#pragma once

#include "core/pools/ui_pool.h"
#include "events/model/event_reward_milestone.h"
#include "events/model/tle_type.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class ParticleSystem;
class RectTransform;
class ScrollView;
class Slider;
class Text;
} // namespace Engine

namespace Source {

class Card;
class CardItemWidget;

class MilestoneWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<EventRewardMilestone>& milestone);
    void OnStateChanged(RewardItemState state);
    // Forgets that the tier was reached, so that reaching it again plays the effect once more.
    void SetStateForFinalAnimation(RewardItemState state);
    void PoolReset() override;

    int MilestoneId() const { return _milestone ? _milestone->MilestoneId : 0; }
    const Shared<EventRewardMilestone>& Milestone() const { return _milestone; }
    // The title of its reward, under the reward's picture.
    const Handle<Text>& RewardTitle() const { return _rewardTitleText; }
    // The width that the strip's layout counts for one tier.
    float ObjectWith = 250;

private:
    void StopListening();

    Handle<Engine::Image> _tierIcon, _rewardIcon;
    Handle<Engine::ParticleSystem> _tierReachedEffect;
    Color _reachedColor = Color::White();
    Color _notReachedColor = Color::White();
    Handle<Text> _countText, _tierText, _goalText, _rewardTitleText;
    Handle<Node> _claimedMark, _counterRoot;
    Shared<EventRewardMilestone> _milestone;
    Action<Source::RewardItemState> _stateListener;
    bool _isReached = false;
};

// The points the player has, with the picture of the milestone they stand at.
class EventProgressTipWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSales(int sales);
    void SetMilestone(int milestone);

protected:
    void OnEnable() override { FillSprites(); }

private:
    void FillSprites();

    Handle<Text> _pointsText;
    Handle<Engine::Image> _milestoneImage;
    TLEType _eventType{};
    std::optional<Map<int, Sprite>> _sprites;
    int _lastMilestone = -1;
};

class EventSupervisorWidget : public Component {
public:
    void Describe(Fields& fields) override;

    // Nothing changes for an absent card.
    void SetSupervisor(const Shared<Card>& card);

private:
    Handle<CardItemWidget> _cardWidget;
    Handle<Text> _nameText, _titleText, _descriptionText;
};

// Lays a strip of milestone widgets out from one template: its length follows the count, and the
// content and the slider under it grow to match.
struct MilestoneStrip {
    float SideIndent = 250;
    float DistanceBetweenItems = 75;

    static float Length(int count, float width, float distance);
    void Update(UIPool<MilestoneWidget>& pool, const List<Shared<EventRewardMilestone>>& milestones,
                const Handle<Engine::RectTransform>& content,
                const Handle<Engine::RectTransform>& slider) const;
};

// The caption of the milestones that pay the supervisor, with their numbers in colour where the
// caption puts them and parted as the language lists things: after it in English ("3, 6, 9"),
// before the verb in Japanese ("目標3、6、9で…").
std::string SupervisorMilestonesText(const std::string& caption, const std::string& separator,
                                     const std::string& colorTag, const List<int>& milestones);

} // namespace Source
