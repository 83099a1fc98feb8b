// The base of the windows that unroll like a scroll, and roll up again before they close.
#pragma once

#include "engine/tween/tween.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class RectTransform;
}

namespace Source::UI {

class BaseScrollWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }
    void HandleCloseButton() override;

    void OpenScroll();
    void CloseScroll(Action<> callback = {});
    // `height` is that of the content; the rollers are added to it.
    void SetOpenedHeight(float height);

protected:
    void OnShowLate() override { OpenScroll(); }
    void MapButtonClickCallbacks() override;

    Handle<RectTransform> _animatedRectTransform;
    Handle<Button> _closeButton;

private:
    Tween Roll(float from, float to, Ease ease);
    void SetUnrolled(float fraction);

    PopupType _popupType = PopupType::None;
    float _duration = 0.5f;
    float _closedHeight = 150;
    float _openedHeight = 930;
    Ease _closingEase = Ease::InBack;
    Ease _openingEase = Ease::OutBack;
    Tween _rolling;
};

} // namespace Source::UI

namespace Source {
using UI::BaseScrollWindow;
}
