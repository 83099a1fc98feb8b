// One step of a landmark in the management window: its price, its time, and the ways to hurry it.
#pragma once

#include "presentation/model/landmark_building_view_origin.h"
#include "state/model/currency_type.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class UIPurchaseButton;

ENGINE_ENUM(LandmarkUpgradeState, Locked, InProgress, NextStep, Purchased);

// None for a location without a landmark.
Shared<LandmarkBuildingViewOrigin> CurrentLandmarkOrigin();

class LandmarkUpgrade : public UIElement {
public:
    void Describe(Fields& fields) override;

    // `sprite` is the reward, or empty.
    void SetupState(int cost, LandmarkUpgradeState state, const Sprite& sprite);
    void SetupTimeValues(std::string totalTime, std::string processTime, float progress);
    void SetupSkipValues(int freeCount, float hardPrice);
    void SetHeight(float rectHeight);
    LandmarkUpgradeState StepState() const { return _stepState; }

    // A player who cannot pay is led to more currency instead.
    void TryUpgrade();
    void TryWatchRv() { OnTryWatchRv(); }
    void TryPayCrystal();

    CurrencyType CostCurrency = CurrencyType::Soft;
    Signal<> OnLandmarkUpgraded;
    Signal<> OnTryWatchRv;
    Signal<> OnTryPayCrystal;

private:
    void OnEnable() override;
    void UpdateCost();

    Handle<Node> _bottomLine;
    Handle<Text> _costText;
    Handle<Text> _timeText;
    Handle<Text> _processTime;
    Handle<Text> _freeCap;
    Handle<Text> _hardPrice;
    Handle<Image> _reward;
    Handle<Node> _rewardText;
    Handle<Image> _progress;
    Handle<Node> _inProgressPanel;
    Handle<Node> _upgradeButton;
    Handle<Node> _timePanel;
    Handle<Node> _costPanel;
    Handle<Node> _adsSkipButton;
    Handle<UIPurchaseButton> _uiPurchaseButtonHard;
    Color _costRedColor{1, 0, 0, 1};
    Color _costDefaultColor;

    LandmarkUpgradeState _stepState = LandmarkUpgradeState::Locked;
    int _cost = 0;
};

} // namespace Source
