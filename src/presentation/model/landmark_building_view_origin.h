// The observable state of a location's landmark. The landmark service makes and writes it.
#pragma once

#include "core/observables/event_variable.h"
#include "core/observables/observable_dictionary.h"
#include "engine/data/media.h"
#include "presentation/model/view_origin.h"
#include "world/model/landmark_economy_data.h"

namespace Source {

class LandmarkBuildingViewOrigin : public ViewOrigin {
public:
    std::string ID;
    EventVariable<bool> IsBildInProgress;
    // The number of finished steps.
    EventVariable<int> CurrentLevel;
    // By step index, from 0.
    ObservableDictionary<int, LandmarkUpgradeEconomy> Upgrades;
    // UTC.
    DateTime EndUpgradeTime;
    Sprite FinalSprite;
    Sprite Sketch;
    Sprite RewardIcon;
    int RequiredStars = 0;
    int SkipPrice = 0;
    FeatureChecker::FeatureType RewardBonus{};
    bool IsLocationContainLandmark = false;
};

} // namespace Source
