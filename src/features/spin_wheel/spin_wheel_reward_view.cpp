/*
 * Fills one reward's icon, title and count from a reward entity, and hides the title or count node
 * when it has nothing to tell.
 */
#include "features/spin_wheel/spin_wheel_reward_view.h"

#include "core/text/string_utils.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"

namespace Source::SpinWheel::View {

void SpinWheelRewardView::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _titleText, _countText);
}

void SpinWheelRewardView::Set(const RewardDataEntity& item) {
    const Shared<RewardItemData> data = item.GetRewardItemData();
    // A reward without item data keeps the sprite that is already there.
    if (data) _icon->SetSprite(data->Icon);
    // Hours of income name their hours; every other prize is told by its picture.
    const bool hasTitle = item.GetRewardType() == RewardType::SoftCurrencyInH && data &&
                          !data->Title.SubArray.IsEmpty();
    _titleText->GetNode().SetActive(hasTitle);
    // hasTitle has already checked that the data exists and its list is not empty.
    if (hasTitle) _titleText->SetText(data->Title.SubArray[0]);
    // An amount of 1 shows no count.
    _countText->GetNode().SetActive(item.Amount() > 1);
    _countText->SetText("+" + StringUtils::GetNumberWithCommas(item.Amount()));
}

} // namespace Source::SpinWheel::View
