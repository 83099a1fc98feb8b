/*
 * Turns a reward, or a bundle of rewards, into the parameters "Type", "SubType" and "Amount", so
 * that events describe rewards under the same keys.
 */
#include "services/analytics/reward_parameters.h"

#include "state/model/rewards/reward_array.h"

namespace Source::RewardParameters {

// The amount stays a number here, as a float, while AsTexts writes it out as text.
AnalyticsParameters ForBridge(const RewardDataEntity& reward) {
    return {{"Type", NameOf(reward.GetRewardType())},
            {"SubType", reward.GetRewardSubType()},
            {"Amount", static_cast<float>(reward.Amount())}};
}

AnalyticsEvents::TextParameters AsTexts(const RewardDataEntity& reward) {
    return {{"Type", NameOf(reward.GetRewardType())},
            {"SubType", reward.GetRewardSubType()},
            {"Amount", ToText(reward.Amount())}};
}

// A bundle still gives three parameters, however many rewards it holds, because each value is a
// joined list.
AnalyticsEvents::TextParameters AsLists(const RewardArray& rewards) {
    const RewardLists lists = AnalyticsEvents::ConvertRewardArrayToString(rewards);
    return {{"Type", lists.Types}, {"SubType", lists.SubTypes}, {"Amount", lists.Amounts}};
}

} // namespace Source::RewardParameters
