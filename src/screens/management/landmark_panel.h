// The landmark tab: its steps stacked from the bottom beside a bar, each as tall as its share.
#pragma once

#include "core/pools/ui_pool.h"
#include "features/landmarks/landmark_upgrade.h"

namespace Source {

class LandmarkPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    // For developers: builds every step at once.
    void DebugFullUpgrade() { StartRoutine(BuildAllSteps()); }

private:
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void ValidateLandmarkView();
    float BuiltShare() const;
    void MatchEntriesToSteps();
    LandmarkUpgradeState StateOfStep(int index) const;
    void ShowSteps(bool isStarLocked) const;
    void ShowCurrentStep() const;
    void OnStepOrdered();
    Routine BuildAllSteps();

    Handle<Node> _compleatePanel;
    Handle<Node> _starLockPanel;
    Handle<RectTransform> _upgradePanel;
    Handle<Text> _starLockText;
    Handle<Text> _completeRewardText;
    Handle<Image> _progressFon;
    Handle<LandmarkUpgrade> _landmarkUpgradeTemplate;
    Handle<Node> _debugFullUpgradeButton;

    // The first step comes first.
    UIPool<LandmarkUpgrade> _upgrades;
    Shared<LandmarkBuildingViewOrigin> _landmarkViewOrigin;
};

} // namespace Source
