// The two windows that present an amount of currency with a line of explanation.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class CurrencyRewardDisplayWidget;
class RewardDataEntity;

class CurrencyRewardWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    bool IsTopMost() const override { return true; }

protected:
    // `Data` is the window's argument record. Without one, the window hides again.
    template <class Data> void Present(const PopupArgument& args);
    void MapButtonClickCallbacks() override;
    virtual void Claim() { Hide(); }

    Shared<RewardDataEntity> _reward;

private:
    Handle<CurrencyRewardDisplayWidget> _rewardWidget;
    Handle<Text> _description;
    Handle<Button> _claimButton;
};

// The refund was paid before this opens; claiming only acknowledges it.
class RefundCurrencyWindow : public CurrencyRewardWindow {
public:
    PopupType Type() const override { return PopupType::RefundCurrencyWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
};

// Pays a free item of the shop when the player claims it.
class ThankYouRewardWindow : public CurrencyRewardWindow {
public:
    PopupType Type() const override { return PopupType::ThankYouRewardWindow; }

protected:
    void OnShow(const PopupArgument& args) override;
    void Claim() override;

private:
    std::string _claim;
};

} // namespace Source
