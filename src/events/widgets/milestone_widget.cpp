/*
 * Draws the parts of a milestone strip and sizes the strip to its number of tiers.
 * MilestoneStrip::Update returns the pooled widgets and takes one per milestone, and each widget
 * then follows its milestone's reward state through a listener until it is set again or goes back
 * to the pool. The reached flag in a widget outlives both, and only SetStateForFinalAnimation
 * clears it. The tip and the supervisor card stand apart from the pool and are filled by direct
 * calls.
 */
#include "events/widgets/milestone_widget.h"

#include "cards/card.h"
#include "cards/ui/card_item_widget.h"
#include "core/settings/event_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/localization/localization_utils.h"

namespace Source {

// One tier.

void MilestoneWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, ObjectWith, _tierIcon, _rewardIcon, _tierReachedEffect, _reachedColor,
                    _notReachedColor, _countText, _tierText, _goalText, _rewardTitleText,
                    _claimedMark, _counterRoot);
}

void MilestoneWidget::Set(const Shared<EventRewardMilestone>& milestone) {
    // The listener hangs on the old milestone, so it must come off before _milestone is replaced.
    StopListening();
    _milestone = milestone;
    if (!_milestone) return;
    _stateListener = _milestone->RewardItemState.AddListener(
        this, [this](Source::RewardItemState state) { OnStateChanged(state); }, true);

    const MilestoneRewardData& data = _milestone->RewardData;
    if (_goalText) _goalText->SetText(StringUtils::GetNumberWithCommas(data.Requirement));
    if (_tierText) _tierText->SetText(std::to_string(data.Milestone));

    // A milestone without a reward object is treated like one with an empty reward list: no
    // picture, no counter and no title.
    const auto rewards = data.Reward ? data.Reward->GetArray() : List<Shared<RewardDataEntity>>{};
    if (_rewardIcon) _rewardIcon->GetNode().SetActive(!rewards.IsEmpty());
    if (_counterRoot) _counterRoot->SetActive(false);
    if (rewards.IsEmpty()) {
        if (_rewardTitleText) {
            // A widget back from the pool may still follow the title of the tier it showed last.
            Get::LocalizationUtils().RemoveLocalizeText(_rewardTitleText);
            _rewardTitleText->SetText("");
        }
        return;
    }
    // Only the first reward of the list is drawn; further ones do not show on the strip.
    const Shared<RewardDataEntity>& first = rewards.First();
    const Shared<RewardItemData> item = first->GetRewardItemData();
    if (item && _rewardIcon) _rewardIcon->SetSprite(item->Icon);
    if (item && _rewardTitleText)
        Get::LocalizationUtils().SetLocalizeText(_rewardTitleText, item->Title);
    // An amount of 1 goes without a counter, so the number appears from 2 upwards.
    if (_counterRoot) _counterRoot->SetActive(first->Amount() > 1);
    if (_countText) _countText->SetText(StringUtils::GetNumberWithCommas(first->Amount()));
}

void MilestoneWidget::OnStateChanged(Source::RewardItemState state) {
    const bool isClaimed = state == Source::RewardItemState::IsClaimed;
    // A claimed tier counts as reached too, so it keeps the reached colour after its reward is
    // taken.
    const bool isReached = isClaimed || state == Source::RewardItemState::CanClaim;
    if (_rewardTitleText) _rewardTitleText->GetNode().SetActive(!isClaimed);
    if (_claimedMark) _claimedMark->SetActive(isClaimed);
    if (_tierIcon) _tierIcon->SetColor(isReached ? _reachedColor : _notReachedColor);
    // The effect plays on the step from not reached to reached. Going from CanClaim to IsClaimed
    // finds the flag already set and plays nothing.
    if (isReached && !_isReached) {
        _isReached = true;
        if (_tierReachedEffect) _tierReachedEffect->Play(true);
    }
}

void MilestoneWidget::SetStateForFinalAnimation(Source::RewardItemState state) {
    // Clearing the flag first lets one call serve both ends of the animation: NotClaimed leaves
    // the tier dark and ready, and a reached state then plays the effect. Only the look changes,
    // as the milestone's own state is not written.
    _isReached = false;
    OnStateChanged(state);
}

void MilestoneWidget::StopListening() {
    if (_milestone && _stateListener) _milestone->RewardItemState.RemoveListener(_stateListener);
    // The emptied handle makes a repeated call do nothing, which matters because both Set and
    // PoolReset come through here.
    _stateListener = {};
}

void MilestoneWidget::PoolReset() {
    // The reached flag stays, so that a window opened again does not replay the effect.
    StopListening();
    UIElement::PoolReset();
}

// The tip.

void EventProgressTipWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _pointsText, _milestoneImage, _eventType);
}

void EventProgressTipWidget::FillSprites() {
    // The optional tells "not built yet" from "built but empty", so the icon list is read once
    // even when it has no entries.
    if (_sprites) return;
    _sprites.emplace();
    for (const auto& entry :
         Get::Settings().EventSettings->EventMilestoneIcons.GetIconsList(_eventType))
        _sprites->Set(entry.Value, entry.Icon);
}

void EventProgressTipWidget::SetSales(int sales) {
    if (_pointsText) _pointsText->SetText(StringUtils::GetNumberWithCommas(sales));
}

void EventProgressTipWidget::SetMilestone(int milestone) {
    // Guards against a call that comes before OnEnable has built the map, which is dereferenced
    // below.
    FillSprites();
    if (milestone != _lastMilestone && _milestoneImage) {
        // A milestone with no icon of its own keeps the picture shown before it.
        if (const Sprite* sprite = _sprites->Find(milestone)) _milestoneImage->SetSprite(*sprite);
    }
    _lastMilestone = milestone;
}

// The supervisor.

void EventSupervisorWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _cardWidget, _nameText, _titleText, _descriptionText);
}

void EventSupervisorWidget::SetSupervisor(const Shared<Card>& card) {
    if (!card) return;
    const Shared<CardViewOrigin>& origin = card->GetPetViewOrigin();
    if (_cardWidget) {
        _cardWidget->Open(true);
        _cardWidget->SetOrigin(origin, CardCollectionWindowState::Supervisor, false);
    }
    auto& localization = Get::LocalizationUtils();
    if (_nameText) localization.SetLocalizeText(_nameText, origin->CardName);
    if (_titleText) localization.SetLocalizeText(_titleText, origin->CardTitle);
    if (_descriptionText && card->CardBonus.Value())
        _descriptionText->SetText(card->CardBonus.Value()->GetBonusDescription());
}

// The strip.

float MilestoneStrip::Length(int count, float width, float distance) {
    if (count <= 0) return 0;
    // The first tier counts for half its width and each further one for a full step of width plus
    // distance. Three tiers of width 250 at distance 75 give 125 + 2 * 325 = 775; a single tier
    // gives 125.
    return width * 0.5f + (width + distance) * static_cast<float>(count - 1);
}

void MilestoneStrip::Update(UIPool<MilestoneWidget>& pool,
                            const List<Shared<EventRewardMilestone>>& milestones,
                            const Handle<RectTransform>& content,
                            const Handle<RectTransform>& slider) const {
    const float width = pool.Template()->ObjectWith;
    const float length = Length(milestones.Count(), width, DistanceBetweenItems);
    // The content adds an indent at both ends while the slider keeps the bare length: for 775 and
    // an indent of 250, the content is 1275 wide.
    if (content) content->SetSize(Axis::Horizontal, length + 2 * SideIndent);
    if (slider) slider->SetSize(Axis::Horizontal, length);
    // Everything goes back first, so a shorter list leaves no widgets of the previous one in use.
    pool.PutAll();
    for (const auto& milestone : milestones) pool.Get(true, true)->Set(milestone);
}

std::string SupervisorMilestonesText(const std::string& caption, const std::string& separator,
                                     const std::string& colorTag, const List<int>& milestones) {
    List<std::string> numbers;
    for (const int number : milestones) numbers.Add(ToText(number));
    // The closing tag is added here, so colorTag must hold only the opening one. One pair wraps
    // the whole list, separators included.
    return Format(caption, colorTag + Join(numbers, separator) + "</color>");
}

} // namespace Source
