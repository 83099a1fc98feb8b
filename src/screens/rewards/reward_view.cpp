/*
 * Fills the view from the reward's item data; the same view can be set again for another reward,
 * since each call overwrites the picture, title and count.
 */
#include "screens/rewards/reward_view.h"

#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void RewardView::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rewardIconImage, _rewardTitleText, _countText, _counterRoot);
}

void RewardView::Set(const RewardDataEntity& item) {
    const Shared<RewardItemData> data = item.GetRewardItemData();
    _rewardIconImage->SetSprite(data->Icon);
    Get::LocalizationUtils().SetLocalizeText(_rewardTitleText, data->Title);
    // An amount of 1 or less hides the counter, so the text set below is visible only from 2
    // upwards.
    _counterRoot->SetActive(item.Amount() > 1);
    _countText->SetText(StringUtils::GetNumberWithCommas(item.Amount()));
}

} // namespace Source
