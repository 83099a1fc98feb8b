// The shop's bars of daily boosts: a title that counts down after a purchase, and a container for
// each boost of the group, with its picture, its name and its price.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/scene/component.h"

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace Source {

class TimeLimitedBoosterWidget;
class UIPurchaseButton;
struct DailyIncomeBoostEconomyData;
struct ShopArgs;

class BaseBoostContainer : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void SetData(const Shared<DailyIncomeBoostEconomyData>& data);
    // True while the group can be bought.
    void SetState(bool state);
    void SetTitle(const std::string& title);
    void OnBuyPressed();

protected:
    void OnDisable() override;
    // A new picture when `original` is given; the picture then shows the minutes.
    void SetIcon(const Handle<Node>& original, int minutes);

    Handle<RectTransform> _iconPanel;
    Handle<Text> _titleText;
    Handle<UIPurchaseButton> _uiPurchaseButton;
    Handle<TimeLimitedBoosterWidget> _iconInstance;
    Shared<DailyIncomeBoostEconomyData> _data;
};

class DailyIncomeBoostContainer : public BaseBoostContainer {
public:
    void SetData(const Shared<DailyIncomeBoostEconomyData>& data) override;
};

class ResourceBoostContainer : public BaseBoostContainer {
public:
    void SetData(const Shared<DailyIncomeBoostEconomyData>& data) override;
};

class BaseBoostBar : public Component {
public:
    void Describe(Fields& fields) override;

    virtual Shared<EventVariable<std::string>> _boostTimeLeft() const = 0;
    virtual std::string _boostDisabledKeyString() const = 0;
    virtual void SetData(const ShopArgs& args);

    void SetState(bool state);
    bool CurrentState = false;

protected:
    void OnDisable() override;
    void UpdateTimer(const std::string& time);

    Handle<Text> _title;
    List<Handle<BaseBoostContainer>> _containers;

private:
    Shared<EventVariable<std::string>> _listened;
};

class DailyIncomeBoostBar : public BaseBoostBar {
public:
    Shared<EventVariable<std::string>> _boostTimeLeft() const override;
    std::string _boostDisabledKeyString() const override { return "Shop.IncomeBoost.Disable"; }
    void SetData(const ShopArgs& args) override;
};

// Shows the first group whose boosts are all for the kind of inn the player is in, and hides
// itself where there is none.
class ResourceBoostBar : public BaseBoostBar {
public:
    Shared<EventVariable<std::string>> _boostTimeLeft() const override;
    std::string _boostDisabledKeyString() const override { return "Shop.ResourceBoost.Disable"; }
    void SetData(const ShopArgs& args) override;

private:
    std::string _groupId;
};

} // namespace Source
