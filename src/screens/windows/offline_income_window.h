// Reports what the inn earned and spent while the player was away, and offers to multiply a gain
// or to cancel a loss. The result is in the wallet already: closing only plays its effect.
#pragma once

#include "state/model/service_type_resign_info.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Source {

class OfflineIncomeWindowEmployeesPanel;
class ShopManagerView;
class UIPurchaseButton;

class OfflineIncomeWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::OfflineIncomeWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }
    void HandleCloseButton() override;

    // Called right after `Show`. `time` is the whole absence, in real seconds.
    void Set(float income, float spending, float result, float time,
             const ResignLookup& resignLookup);

    // Tells the player that the video failed.
    void ShowError();
    // The same on whichever of the regular and the event windows is showing.
    // The video offers to double the income or to cancel the loss call this when a video fails.
    static void ShowErrorOnShownWindow();

    // Raised with the income and the time when a manager is bought here. `Set` empties it.
    Signal<float, float> CompensateAfterIap;

protected:
    bool IsGain() const { return _result > 0; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnLanguageSwitched() override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void Report() const;
    void ShowResult();
    void ShowOffers();
    // How long the inn runs alone, in the language shown.
    void ShowLimit(TimeSpan window);
    void ShowManagerPromo(TimeSpan window, bool hasManager);
    static bool HasNightManager();

    void RequestDouble();
    void RequestTriple();
    void RequestRemoveLoss();
    void OnManagerBought();

    Handle<Text> _title;
    Handle<Text> _titlePositive, _titleNegative;
    Handle<Text> _resultAmountText;
    List<Handle<RectTransform>> _balanceLayoutGroupRects;
    Handle<Image> _profitBack;
    List<Handle<Node>> _positiveSceneObjects, _negativeSceneObjects;
    Handle<OfflineIncomeWindowEmployeesPanel> _employeesPanel;
    Handle<Node> _managerPanel;
    List<Handle<ShopManagerView>> _managersViews;
    Handle<Text> _managerPromoText;
    Handle<Node> _buttonsPanel;
    // The offers for a gain, and for a loss.
    Handle<Node> _buttonsPack1, _buttonsPack2;
    Handle<Button> _accept, _adsButton, _tripleButton, _ignoreButton;
    Handle<UIPurchaseButton> _tripleUIPurchaseButton;
    Handle<Node> _errorMessage;
    Color _greenColorText = Color::White(), _redColorText{1, 0, 0, 1};
    Color _greenManagerColorText = Color::White(), _redManagerColorText{1, 0, 0, 1};
    Color _positiveBackColor = Color::White(), _negativeBackColor{1, 0, 0, 1};

    float _income = 0, _spending = 0, _result = 0, _time = 0;
};

// Texts that take one colour for a gain and another for a loss.
struct IncomeDependentTexts {
    List<Handle<Text>> Texts;
    Color PositiveIncomeColor, NegativeIncomeColor;

    void Describe(Fields& fields);
};

// The report of an event location, which adds the amount of the event's resource.
class BaseEventOfflineIncomeWindow : public OfflineIncomeWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }

    void Set(int resources, float income, float spending, float result, float time,
             const ResignLookup& resignLookup);

private:
    PopupType _popupType = PopupType::BreweryOfflineIncomeWindow;
    Handle<Text> _resourcesAmountText;
    List<IncomeDependentTexts> _incomeDependentTextsList;
};

} // namespace Source
