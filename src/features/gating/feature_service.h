// The gate of the bonus features that landmarks unlock. Nothing here is saved: the landmarks set
// the progress flags again after every load.
#pragma once

#include "core/services/service.h"
#include "features/model/feature_status.h"

namespace Source::FeatureChecker {

class FeatureService : public Service {
public:
    void Init() override;

    bool IsFeatureEnable(FeatureType featureType) const;
    // `action` hears the status at once, and again whenever the status or the progress flag
    // changes. A new subscription repeats the status to all of the feature's listeners.
    void SubscribeOnFeature(FeatureType featureType, const Action<FeatureStatusType>& action);
    void UnSubscribeOnFeature(FeatureType featureType, const Action<FeatureStatusType>& action);
    void SetFeatureStatusByProgress(FeatureType featureType, FeatureStatusType status);
    void SetFeatureStatusByCdn(const FeatureStatus& status);

private:
    // The listener of a progress flag that was added for one subscriber.
    struct Relay {
        FeatureType Feature;
        Action<FeatureStatusType> Subscriber;
        Action<bool> Listener;
    };

    void Load();
    void ClearProgress();
    EventVariable<FeatureStatusType>& StatusOf(FeatureType featureType);
    EventVariable<bool>& ProgressOf(FeatureType featureType);

    Map<FeatureType, Shared<EventVariable<FeatureStatusType>>> _statuses;
    Map<FeatureType, Shared<EventVariable<bool>>> _progress;
    List<Relay> _relays;
};

} // namespace Source::FeatureChecker

namespace Source {
using FeatureChecker::FeatureService;
} // namespace Source
