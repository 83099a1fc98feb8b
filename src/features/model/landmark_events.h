// Facts and requests about building a landmark.
#pragma once

#include "core/events/event_base.h"
#include "features/model/feature_type.h"

namespace Source {

struct EventUpgradeLandmark : EventBase {};

struct EventLandmarkStartBuild : EventBase {
    std::string LocationId;
    DateTime EndBuildTime;
};

struct EventLandmarkBuildEnded : EventBase {
    std::string LocationId;
    bool IsLasTierComplete = false;
    FeatureChecker::FeatureType LandmarkBonusType{};
};

// Paid with hard currency, or else with a video.
struct EventLandmarkTimeSkip : EventBase {
    bool IsHard = false;
    std::string LocationId;
};

struct EventLandmarkHardCurrencyTimeSkip : EventBase {};

struct EventLandmarkFullUpgradeDebug : EventBase {};

} // namespace Source
