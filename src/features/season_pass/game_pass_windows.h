// The windows of the season pass: the ladder with its progress bar, and the window that lists the
// whole paid track and sells it.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/data/media.h"
#include "engine/tween/tween.h"
#include "ui/elements/ui_element.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Image;
class RectTransform;
class ScrollView;
class Slider;
class Text;
} // namespace Engine

namespace Source {

class GamePassLevelWidget;
class GamePassViewOrigin;

// Its argument is the `Shared<GamePassViewOrigin>` of the pass.
class BaseGamePassWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    // Read from a field rather than fixed, so one class can serve more than one popup type; the
    // buy window below returns a constant.
    PopupType Type() const override { return _type; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

private:
    void OnBoughtChanged(bool isBought);
    void OnBuyPressed();
    void CenterOn(Handle<GamePassLevelWidget> widget);

    // These defaults pair the two windows of this header: _buyPopupType starts as the same value
    // that GamePassBuyWindow::Type returns. Changing one without the other breaks that match.
    PopupType _type = PopupType::AllHartholdPassWindow;
    PopupType _buyPopupType = PopupType::AllHartholdPassBuyWindow;
    Handle<GamePassLevelWidget> _gamePassWidget;
    Handle<Node> _gamePassWidgetsRoot;
    Handle<Button> _buyButton;
    Handle<RectTransform> _progressContentRect;
    Handle<RectTransform> _progressSliderRect;
    Handle<Slider> _progressSlider;
    Handle<ScrollView> _scrollRect;
    Handle<RectTransform> _scrollMaskRect;

    // Shared ownership, so the pass data stays alive for as long as the window holds this.
    Shared<GamePassViewOrigin> _origin;
    UI::UIPool<GamePassLevelWidget> _pool;
    Tween _centering;
};

// One icon with its text. Both parts are private and filled together through Set, so a caller
// never reaches the image or the text directly.
class GamePassRewardInfoItemWidget : public UIElement {
public:
    void Describe(Fields& fields) override;
    void Set(Sprite icon, const std::string& text);

private:
    Handle<Image> _image;
    Handle<Text> _text;
};

// Its argument is the `Shared<GamePassViewOrigin>` of the pass.
class GamePassBuyWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    // Must stay equal to the default of _buyPopupType in BaseGamePassWindow.
    PopupType Type() const override { return PopupType::AllHartholdPassBuyWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;

private:
    void OnBuyPressed();

    Handle<Node> _rewardInfoRoot;
    Handle<GamePassRewardInfoItemWidget> _infoItemWidget;
    Handle<Button> _buyButton;
    Handle<Text> _priceText;

    Shared<GamePassViewOrigin> _origin;
    // The pool is typed on the widget class itself, which is why GamePassRewardInfoItemWidget is
    // defined above this window and not only declared.
    UI::UIPool<GamePassRewardInfoItemWidget> _pool;
};

} // namespace Source
