// The parameters with which several analytics events describe a reward.
#pragma once

#include "services/analytics/analytics_events.h"

namespace Source {
namespace RewardParameters {

// "Type", "SubType" and "Amount", as the bridge takes them.
AnalyticsParameters ForBridge(const RewardDataEntity& reward);
// The same three, all as texts.
AnalyticsEvents::TextParameters AsTexts(const RewardDataEntity& reward);
// The same three for a whole bundle, each as a list.
AnalyticsEvents::TextParameters AsLists(const RewardArray& rewards);

} // namespace RewardParameters

// Joins groups of parameters in their order.
template <class Parameters, class... More>
Parameters Joined(Parameters first, const More&... more) {
    const auto append = [&first](const auto& group) {
        for (const auto& [key, value] : group) first.Add(key, value);
    };
    (append(more), ...);
    return first;
}

} // namespace Source
